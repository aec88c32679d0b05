// battle_fixture.h — a whole game on a fresh data directory for the battle's
// tests: frames by hand, the headless commands in-process, and short ways to
// reach the battle's components and to stage a moment of the fight.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_content.h"
#include "battle/enemy_spawner.h"
#include "battle/game_manager.h"
#include "battle/melee_enemy.h"
#include "core/data_manager.h"
#include "core/object_pooler.h"
#include "engine/context.h"
#include "engine/scene/scene.h"
#include "automation/automation.h"
#include "ui/sound_manager.h"

namespace df::test {

class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot(); }
  void TearDown() override {
    host_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A first run; `prepare` may change the state record before the first frame
  // (after the creation hooks, before any component has started).
  template <class F>
  void Boot(F prepare) {
    host_.reset();
    if (dir_.empty()) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      dir_ = ::testing::TempDir() + "battle_" + info->test_suite_name() + "_" + info->name() + "_" +
             std::to_string(::getpid());  // per process: other checkouts may test at once
    }
    std::filesystem::remove_all(dir_);
    GameOptions o;
    o.headless = true;
    o.dataDir = dir_;
    o.skipTutorial = true;
    o.seed = 1;
    o.language = "zh";
    host_ = std::make_unique<GameHost>(o);
    prepare(dm());
    Frames(1);
    SoundManager::TakeCalled(ctx());
  }
  // By default the tutorial is over, so the waves start by themselves.
  void Boot() {
    Boot([](DataManager& d) { d.tutorialOrder = 11; });
  }

  Game& game() { return host_->game(); }
  Context& ctx() { return game().ctx(); }
  Scene& scene() { return game().scene(); }
  DataManager& dm() { return *DataManager::Instance(ctx()); }
  GameManager& gm() { return *GameManager::Find(scene()); }
  EnemySpawner& spawner() { return *scene().FindComponent<EnemySpawner>(); }
  ObjectPooler& pool(const char* name) { return *scene().FindAny(name)->GetComponent<ObjectPooler>(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) game().Frame(1.f / 60.f);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }
  // Frames until the test holds (true) or the time is up (false).
  template <class F>
  bool Until(F test, float maxSeconds) {
    const int n = static_cast<int>(maxSeconds * 60.f);
    for (int i = 0; i < n; ++i) {
      if (test()) return true;
      Frames(1);
    }
    return test();
  }

  nlohmann::json Run(const std::string& line) { return nlohmann::json::parse(automation_.Execute(*host_, line)); }
  std::vector<std::string> Sounds() { return SoundManager::TakeCalled(ctx()); }
  static int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }

  std::vector<EnemyController*> Live() {
    std::vector<EnemyController*> out;
    for (Component* c : scene().components())
      if (auto* e = dynamic_cast<EnemyController*>(c); e && e->gameObject().activeInHierarchy()) out.push_back(e);
    return out;
  }
  // Stops the spawner and hands out one enemy of `tag` on lane 1, as a wave would.
  EnemyController* SpawnOne(const std::string& tag) {
    spawner().StopAllCoroutineInSpawner();
    GameObject* o = pool("EnemyObjectPooler").GetPooledObject(tag, spawner().spawnPos[1]->position(), 0.f);
    return o ? o->GetComponent<EnemyController>() : nullptr;
  }
  // Objects in the scene, the landscape copy excepted (it is rebuilt with the theme).
  int ObjectCount() {
    int n = 0;
    std::function<void(GameObject*)> walk = [&](GameObject* o) {
      if (o == gm().currentBackgroundSet) return;
      ++n;
      for (auto& c : o->children()) walk(c.get());
    };
    for (auto& r : scene().roots()) walk(r.get());
    return n;
  }

  std::string dir_;
  std::unique_ptr<GameHost> host_;
  Automation automation_;
};

}  // namespace df::test
