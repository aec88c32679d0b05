// board_fixture.h — a whole game on a fresh data directory for the board's
// tests: frames by hand, the headless commands in-process, direct placement
// of items (keeping the counters right) and the board invariant.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/items.h"
#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui.h"
#include "automation/automation.h"
#include "shop/shop_manager.h"
#include "shop/upgrade.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df::test {

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot("ko"); }
  void TearDown() override {
    host_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void Boot(const std::string& language) {
    host_.reset();
    if (dir_.empty()) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      dir_ = ::testing::TempDir() + "board_" + info->test_suite_name() + "_" + info->name() + "_" +
             std::to_string(::getpid());  // per process: other checkouts may test at once
    }
    std::filesystem::remove_all(dir_);  // every boot is a first run
    GameOptions o;
    o.headless = true;
    o.dataDir = dir_;
    o.skipTutorial = true;
    o.seed = 1;
    o.language = language;
    host_ = std::make_unique<GameHost>(o);
    Frames(1);
    SoundManager::TakeCalled(ctx());
  }

  Game& game() { return host_->game(); }
  Context& ctx() { return game().ctx(); }
  Scene& scene() { return game().scene(); }
  DataManager& dm() { return *DataManager::Instance(ctx()); }
  ShopManager& shop() { return *scene().FindAny("ShopManager")->GetComponent<ShopManager>(); }
  OptionManager& options() { return *scene().FindAny("OptionManager")->GetComponent<OptionManager>(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) game().Frame(1.f / 60.f);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

  nlohmann::json Run(const std::string& line) { return nlohmann::json::parse(automation_.Execute(*host_, line)); }
  std::vector<std::string> Sounds() { return SoundManager::TakeCalled(ctx()); }
  static bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }

  // Items lying on a board (shown or not), in sibling order.
  std::vector<Items*> Board(int category) {
    std::vector<Items*> out;
    for (const auto& c : shop().makingPanels[category]->children())
      if (!c->destroyed())
        if (auto* it = c->GetComponent<Items>()) out.push_back(it);
    return out;
  }
  std::vector<int> Levels(int category) {
    std::vector<int> v;
    for (Items* it : Board(category)) v.push_back(it->itemLevel);
    std::sort(v.begin(), v.end());
    return v;
  }

  // An item at an exact spot, counted as production would count it.
  Items* Put(int category, int level, Vec2 at) {
    Items* it = shop().CreateItem(category, level, at);
    (*dm().LevelCounters(category))[level] += 1;
    dm().currentBeMadeItemNumber[category] += 1;
    return it;
  }

  // Counters = board: per level, and in total.
  void ExpectInvariant(const std::string& where = "") {
    for (int c = 0; c < 3; ++c) {
      std::map<int, int> onBoard;
      for (Items* it : Board(c)) ++onBoard[it->itemLevel];
      int sum = 0;
      const auto& counters = *dm().LevelCounters(c);
      for (int l = 0; l < kItemLevelSlots; ++l) {
        sum += counters[l];
        const int seen = onBoard.count(l) ? onBoard[l] : 0;
        ASSERT_EQ(counters[l], seen) << where << " category " << c << " level " << l;
      }
      ASSERT_EQ(sum, dm().currentBeMadeItemNumber[c]) << where << " category " << c;
    }
  }

  std::string dir_;
  std::unique_ptr<GameHost> host_;
  Automation automation_;
};

}  // namespace df::test
