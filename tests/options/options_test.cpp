// options_test.cpp — the shell around the game through the headless commands:
// the option panel and the back key, volumes, the item book, the review
// request, and the shop's offer list (the exchange and an install offer).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "automation/automation.h"
#include "battle/game_manager.h"
#include "content/content_reader.h"
#include "engine/context.h"
#include "engine/media/audio.h"
#include "engine/ui/ui.h"
#include "shop/inapp.h"
#include "shop/shop_manager.h"
#include "support/headless_host.h"
#include "ui/sound_manager.h"
#include "ui/ui_statics.h"

namespace df {
namespace {

class Options : public testing::HeadlessHostTest {
 protected:
  std::map<std::string, std::string> Texts(const std::string& panel) {
    std::map<std::string, std::string> m;
    const Json answer = Ok("panel " + panel);
    for (const auto& t : answer["texts"]) m[t["name"]] = t["text"];
    return m;
  }
  std::vector<std::string> Sounds() { return Ok("sounds")["sounds"]; }
  Context& ctx() { return host_->game().ctx(); }
  GameManager& game() { return *host_->game().scene().FindComponent<GameManager>(); }
};

TEST_F(Options, BackKeyOpensClosesAndStaysOutOfTheWay) {
  Ok("frames 2");
  Ok("sounds");
  Json s = Ok("key esc");
  EXPECT_TRUE(s["optionPanel"]);
  EXPECT_EQ(s["timeScale"], 0.0);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"ClickSound"});
  // The book opens over the option panel and takes no pause of its own: the
  // back key closes the book first, then the option panel, which gives the time back.
  EXPECT_TRUE(Ok("press BookButton")["pressed"]);
  EXPECT_TRUE(Ok("book")["open"]);
  s = Ok("key esc");
  EXPECT_FALSE(s["bookPanel"]);
  EXPECT_TRUE(s["optionPanel"]);
  EXPECT_EQ(s["timeScale"], 0.0);
  s = Ok("key esc");
  EXPECT_FALSE(s["optionPanel"]);
  EXPECT_EQ(s["timeScale"], 1.0);

  // Double speed comes back after the panel.
  ctx().Get<UiStatics>().doubleSpeed = true;
  Ok("set Time.timeScale 2");
  Ok("key esc");
  EXPECT_EQ(Ok("key esc")["timeScale"], 2.0);

  // Another pause holds the game, or the tutorial still runs: the key does nothing.
  Ok("pause");
  EXPECT_FALSE(Ok("key esc")["optionPanel"]);
  Ok("unpause");
  Ok("set DataManager.tutorialOrder 5");
  EXPECT_FALSE(Ok("key esc")["optionPanel"]);
  Ok("set DataManager.tutorialOrder 11");
  // Opening twice holds one pause, closing twice gives back one.
  Ok("call OptionManager.OpenOptionPanel");
  Ok("call OptionManager.OpenOptionPanel");
  EXPECT_EQ(Ok("pause")["timeScaleZeroNumber"], 2);
  Ok("unpause");
  Ok("call OptionManager.CloseOptionPanel");
  Ok("call OptionManager.CloseOptionPanel");
  EXPECT_EQ(Ok("pause")["timeScaleZeroNumber"], 1);
  Ok("unpause");

  // The game services' screens lie above every panel: the key closes them first.
  Ok("rank");
  Ok("rank");  // the first signs in, the second shows the leaderboard
  EXPECT_TRUE(Ok("panel LeaderboardPanel")["shown"]);
  EXPECT_FALSE(Ok("key esc")["optionPanel"]);
  EXPECT_FALSE(Ok("panel LeaderboardPanel")["shown"]);
}

TEST_F(Options, MenuLabelsInBothLanguages) {
  Ok("frames 1");
  auto ko = Texts("OptionPanel");
  EXPECT_EQ(ko["Label"], "종료");  // the last of the five labels by that name
  const Json texts = Ok("get OptionManager.optionMenuTexts")["value"];
  const char* korean[] = {"업적", "랭킹", "도감", "클라우드 세이브", "종료"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(texts[i]["text"], korean[i]);
  EXPECT_EQ(Ok("get OptionManager.achievementTitleText")["value"]["text"], "업적");

  host_.reset();
  GameOptions o;
  o.dataDir = dir_;
  o.skipTutorial = true;
  o.language = "zh";
  host_ = std::make_unique<GameHost>(o);
  Ok("frames 1");
  const Json zh = Ok("get OptionManager.optionMenuTexts")["value"];
  const char* other[] = {"成就", "排行", "收藏品", "云储存", "退出"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(zh[i]["text"], other[i]);
  Ok("call OptionManager.OpenReviewPanel");
  auto review = Texts("ReviewPanel");
  EXPECT_EQ(review["ReviewTitleText"], "评分!");
  EXPECT_EQ(review["ReviewExplanationText"], "喜欢游戏吗?\n\n请评分!");
}

TEST_F(Options, VolumesApplyAtOnceAndAreKept) {
  Ok("frames 1");
  SoundManager* sound = SoundManager::Instance(ctx());
  ASSERT_TRUE(sound && sound->BGMSource && sound->SFXSource);
  EXPECT_FLOAT_EQ(sound->BGMSource->volume(), 0.7f);
  // The sliders drive the handlers, as a drag would.
  host_->game().scene().FindAny("BgmSlider")->GetComponent<Slider>()->SetValue(0.25f);
  host_->game().scene().FindAny("SfxSlider")->GetComponent<Slider>()->SetValue(0.5f);
  EXPECT_FLOAT_EQ(sound->BGMSource->volume(), 0.25f);
  EXPECT_FLOAT_EQ(sound->SFXSource->volume(), 0.5f);
  EXPECT_FLOAT_EQ(Ok("get DataManager.bgmVolumeScale")["value"], 0.25f);
  Ok("call OptionManager.ChangeSFX 7");  // out of range: held to the slider's end
  EXPECT_FLOAT_EQ(Ok("get DataManager.sfxVolumeScale")["value"], 1.f);
  Ok("call OptionManager.ChangeSFX 0.5");
  Ok("relaunch");
  Ok("frames 1");
  EXPECT_FLOAT_EQ(host_->game().scene().FindAny("BgmSlider")->GetComponent<Slider>()->value, 0.25f);
  EXPECT_FLOAT_EQ(host_->game().scene().FindAny("SfxSlider")->GetComponent<Slider>()->value, 0.5f);
  EXPECT_FLOAT_EQ(SoundManager::Instance(ctx())->BGMSource->volume(), 0.25f);
}

TEST_F(Options, BatterySaverHoldsTheFrameRateAndIsKeptOutsideTheSave) {
  Ok("frames 1");
  Json s = Ok("battery-saver");
  EXPECT_FALSE(s["batterySaver"]);
  EXPECT_EQ(s["targetFrameRate"], 60);
  EXPECT_EQ(s["label"], "배터리 절약 (30fps)");
  EXPECT_FALSE(s["checked"]);
  const std::string save = Ok("savestring")["value"];

  Ok("press OptionButton");
  EXPECT_TRUE(Ok("press BatterySaverButton")["pressed"]);
  s = Ok("battery-saver");
  EXPECT_TRUE(s["batterySaver"]);
  EXPECT_EQ(s["targetFrameRate"], 30);
  EXPECT_TRUE(s["checked"]);
  EXPECT_EQ(Ok("savestring")["value"], save);  // a device setting, not progress
  EXPECT_EQ(Json::parse(automation_.Execute(*host_, "battery-saver maybe"))["ok"], false);

  Ok("relaunch");
  Ok("frames 1");
  EXPECT_TRUE(Ok("battery-saver")["batterySaver"]);
  EXPECT_EQ(host_->game().ctx().time.targetFrameRate, 30);
  EXPECT_EQ(Ok("battery-saver off")["targetFrameRate"], 60);

  host_.reset();
  GameOptions o;
  o.dataDir = dir_;
  o.skipTutorial = true;
  o.language = "zh";
  host_ = std::make_unique<GameHost>(o);
  Ok("frames 1");
  s = Ok("battery-saver");
  EXPECT_FALSE(s["batterySaver"]);
  EXPECT_EQ(s["label"], "省电模式 (30fps)");
}

TEST_F(Options, BookShowsLevelsReachedAndOpensThem) {
  Ok("set DataManager.currentEquippedItemNumber [3,0,35]");
  Ok("frames 1");
  Ok("press OptionButton");
  Ok("press BookButton");
  Json book = Ok("book");
  ASSERT_EQ(book["cells"].size(), 32u);
  EXPECT_EQ(book["category"], 0);
  for (int i = 0; i < 32; ++i) {
    const Json& c = book["cells"][i];
    EXPECT_EQ(c["shown"], i <= 3) << i;
    EXPECT_EQ(c["grey"], i > 3) << i;
    EXPECT_EQ(c["interactable"], i <= 3) << i;
  }
  EXPECT_EQ(book["cells"][3]["sprite"], "weapon_03");
  // A grey cell cannot be opened; the highest level reached can.
  EXPECT_FALSE(Ok("press BookCell04")["pressed"]);
  Ok("call OptionManager.OpenItemInfo 4");
  EXPECT_FALSE(Ok("panel ItemInfoPanel")["shown"]);
  EXPECT_TRUE(Ok("press BookCell03")["pressed"]);
  auto info = Texts("ItemInfoPanel");
  EXPECT_TRUE(Ok("panel ItemInfoPanel")["shown"]);
  EXPECT_EQ(info["InfoTitleText"], "아이템 정보");
  EXPECT_EQ(host_->game().scene().FindComponent<ShopManager>()->infoItemImage->sprite, "weapon_03");
  Ok("key esc");  // the information closes first, the book stays
  EXPECT_TRUE(Ok("book")["open"]);

  // Potions went past the last catalogued level: its cell shows the level reached.
  book = Ok("book 2");
  EXPECT_EQ(book["cells"][31]["shown"], true);
  Ok("press BookCell31");
  EXPECT_EQ(Texts("ItemInfoPanel")["InfoItemLevelText"], "LV.4");
  Ok("key esc");
  EXPECT_EQ(Ok("book 1")["cells"][1]["grey"], true);
}

TEST_F(Options, ReviewOpensTheStorePageWithoutPausing) {
  Ok("frames 1");
  Ok("call OptionManager.OpenReviewPanel");
  EXPECT_TRUE(Ok("panel ReviewPanel")["shown"]);
  EXPECT_EQ(ctx().time.timeScale, 1.f);
  Ok("sounds");
  EXPECT_TRUE(Ok("press ReviewYesButton")["pressed"]);
  EXPECT_FALSE(Ok("panel ReviewPanel")["shown"]);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"ClickSound"});
  EXPECT_EQ(Ok("offers")["opened"], Json::array({"https://store.example.org/apps/demon-forge"}));
}

TEST_F(Options, ExchangeAndInstallOffer) {
  Ok("frames 1");
  Ok("side upgrade");
  EXPECT_TRUE(Ok("press UpgradeCategory3")["pressed"]);
  game().standardRewardGold = Money(2.0);
  Ok("call ShopManager.SetInappListText");
  const Money base = game().standardRewardGold;  // as the stage sets it
  const std::string amount = Money(base.value * 15000, base.unit).ToString("0.###", true);
  Json offers = Ok("offers");
  ASSERT_EQ(offers["rows"].size(), 5u);
  EXPECT_EQ(offers["rows"][0]["explanation"], amount + " 골드를 받습니다");
  EXPECT_EQ(offers["rows"][0]["price"], "10");
  EXPECT_EQ(offers["rows"][1]["price"], "50 받기");

  // Nine gems do not buy a ten-gem exchange; ten do, for 15000 times the reward base.
  Ok("set DataManager.currentGem 9");
  Ok("sounds");
  Ok("press OfferBuy1");
  EXPECT_EQ(Sounds(), std::vector<std::string>{"ErrorSound"});
  EXPECT_EQ(Ok("get DataManager.currentGem")["value"], 9);
  EXPECT_EQ(Ok("get DataManager.currentGold")["value"]["text"], "0");
  Ok("set DataManager.currentGem 10");
  Ok("press OfferBuy1");
  EXPECT_EQ(Sounds(), std::vector<std::string>{"BuySound"});
  EXPECT_EQ(Ok("get DataManager.currentGem")["value"], 0);
  EXPECT_EQ(Ok("get DataManager.currentGold")["value"]["text"], Money(base.value * 15000, base.unit).ToString());

  // The install offer: absent opens its store page and pays nothing; once
  // installed it pays once and is gone for good, across a relaunch too.
  const std::string apps = dir_ + "/applications";
  std::filesystem::create_directories(apps);
  Ok("installed-apps " + apps);
  Ok("press OfferBuy7");
  offers = Ok("offers");
  EXPECT_EQ(offers["opened"], Json::array({"https://store.example.org/apps/slime-farm"}));
  EXPECT_EQ(offers["gems"], 0);
  EXPECT_TRUE(offers["rows"][2]["button"]["available"]);
  std::ofstream(apps + "/org.example.slimefarm.desktop") << "[Desktop Entry]\nType=Application\nName=Slime Farm\n";
  Ok("sounds");
  Ok("press OfferBuy7");
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"ClickSound", "SuccessSound"}));
  offers = Ok("offers");
  EXPECT_EQ(offers["gems"], 50);
  EXPECT_EQ(offers["inhouseInstalled"], Json::array({false, true, false, false}));
  EXPECT_FALSE(offers["rows"][2]["button"]["available"]);
  EXPECT_FALSE(Ok("press OfferBuy7")["pressed"]);
  Ok("call InhouseManager.ClickInhouseButton 1");  // even called directly it pays no more
  EXPECT_EQ(Ok("offers")["gems"], 50);
  Ok("relaunch");
  Ok("frames 1");
  offers = Ok("offers");
  EXPECT_EQ(offers["gems"], 50);
  EXPECT_FALSE(offers["rows"][2]["button"]["available"]);
  EXPECT_TRUE(offers["rows"][1]["button"]["available"]);
}

TEST_F(Options, AStageClearRaisesTheExchangeAndFountainTexts) {
  host_.reset();
  GameOptions o;
  o.dataDir = dir_;
  o.skipTutorial = true;
  o.language = "zh";
  o.seed = 1;
  host_ = std::make_unique<GameHost>(o);
  Ok("set DataManager.skillUpgradeLevel[8] 0");  // the money fountain, learned
  Ok("frames 2");
  Ok("call ShopManager.SetSkillUpgradeProperty");
  auto fountain = [this] {
    return Ok("get ShopManager.skillUpgradeList[8].upgradeExplanationText")["value"]["text"].get<std::string>();
  };
  const std::string fountainBefore = fountain();
  const std::string before = Ok("offers")["rows"][0]["explanation"];
  EXPECT_EQ(before.rfind("获取", 0), 0u) << before;  // start-up puts it in front
  const Money baseBefore = game().standardRewardGold;

  EXPECT_TRUE(Ok("battle-until stage 1 300")["reached"]);
  const Money base = game().standardRewardGold;
  EXPECT_GT(static_cast<double>(base), static_cast<double>(baseBefore));
  // Rewritten with the new reward base: amount, a space, the explanation.
  EXPECT_EQ(Ok("offers")["rows"][0]["explanation"],
            Money(base.value * 15000, base.unit).ToString("0.###", true) + " 金币");
  EXPECT_NE(fountain(), fountainBefore);
}

TEST(InappContent, APriceLabelThatMustCountIsAWholeNumber) {
  const std::string root = ::testing::TempDir() + "df_inapp_content";
  std::filesystem::create_directories(root + "/content");
  auto load = [&](const std::string& exchangePrice, int extraRow) {
    std::string offers;
    for (int r : {1, 6, 7, 8, 9, extraRow}) {
      if (r < 0) continue;
      if (!offers.empty()) offers += ",";
      offers += "{\"row\":" + std::to_string(r) +
                ",\"engTitle\":\"t\",\"korTitle\":\"t\",\"engExplanation\":\"e\",\"korExplanation\":\"e\","
                "\"sprite\":\"s\",\"korPrice\":\"p\",\"engPrice\":\"" +
                (r == 1 ? exchangePrice : std::string("50")) + "\"}";
    }
    std::ofstream(root + "/content/inapps.json") << "{\"offers\":[" << offers << "]}";
    InappContent c;
    LoadInappContent(c, root);
    return c;
  };
  EXPECT_EQ(load("10", -1).offers.size(), 5u);
  EXPECT_EQ(load("10", 0).offers.size(), 6u);  // a row the code does not count may say anything
  for (const char* bad : {"5.5", "", "-3", "1e3", " 10", "10 gems", "9999999999"}) {
    try {
      load(bad, -1);
      ADD_FAILURE() << "accepted \"" << bad << "\"";
    } catch (const ContentError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("content/inapps.json: offers[0].engPrice: must be a plain whole number", 0),
                0u)
          << e.what();
    }
  }
  EXPECT_THROW(load("10", 6), ContentError);  // a row given twice
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace df
