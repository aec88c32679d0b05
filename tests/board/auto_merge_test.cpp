// auto_merge_test.cpp — the auto-merge button and its recharge offer: when it
// shows, what a press does in each state, the gem price, the pace and reach
// of the scan, pause behaviour of the two timers and the time texts.
#include "board_fixture.h"
#include "persistence/save_and_load.h"

namespace df::test {
namespace {

class AutoMerge : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    dm().tutorialOrder = 11;
    shop().SetAutoMergeButton();
  }
  float timer() { return dm().autoMergeTimer; }
  float cool() { return dm().currentAutoMergeCoolTime; }
};

TEST_F(AutoMerge, ButtonShowsOnlyAfterTheTutorial) {
  for (auto [order, shown] : {std::pair{10, false}, std::pair{11, true}, std::pair{0, false}}) {
    dm().tutorialOrder = order;
    shop().SetAutoMergeButton();
    EXPECT_EQ(shop().autoMergeButton->activeSelf(), shown) << order;
  }
}

TEST_F(AutoMerge, PressStartsOnceAndShowsTheTimeInItsColour) {
  const auto r = Run("automerge");
  EXPECT_TRUE(r["pressed"]);
  EXPECT_TRUE(Has(Sounds(), "ActivateSound"));
  EXPECT_FLOAT_EQ(cool(), 3600.f);
  EXPECT_EQ(shop().autoMergeTimeText->text, "1:40");
  EXPECT_TRUE(shop().autoMergeTimeText->gameObject().activeSelf());
  EXPECT_EQ(shop().autoMergeTimeText->color, shop().autoMergeColor);
  EXPECT_TRUE(shop().autoMergeButtonAnimator->GetBool("Activate"));
  Seconds(3.f);
  const float left = timer();
  EXPECT_NEAR(left, 97.f, 1.f);
  Run("automerge");  // during a run: nothing
  EXPECT_EQ(timer(), left);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(AutoMerge, TheActivateSoundComesBeforeTheFirstMerge) {
  // Two items on one spot: the scan's first step merges them at once.
  Put(0, 0, {0, -2});
  Put(0, 0, {0, -2});
  Sounds();
  shop().ActivateAutoMerge();
  const auto sounds = Sounds();
  const auto activate = std::find(sounds.begin(), sounds.end(), "ActivateSound");
  const auto merge = std::find(sounds.begin(), sounds.end(), "MergeSound");
  ASSERT_NE(merge, sounds.end());
  EXPECT_LT(activate, merge);
}

TEST_F(AutoMerge, AtTheEndTheRechargeShowsInWhite) {
  Run("automerge");
  Seconds(100.4f);
  EXPECT_LE(timer(), 0.f);
  EXPECT_TRUE(shop().autoMergeCoolTimeLeftOnly);
  EXPECT_EQ(shop().autoMergeTimeText->text, "58:20");
  EXPECT_EQ(shop().autoMergeTimeText->color, (Color{1, 1, 1, 1}));
  EXPECT_FALSE(shop().autoMergeButtonAnimator->GetBool("Activate"));
  EXPECT_NEAR(shop().autoMergeCooltimeImage->fillAmount, 3500.f / 3600.f, 0.001f);
}

TEST_F(AutoMerge, DuringTheRechargeThePressOffersItForGems) {
  struct Case {
    int gems;
    bool accepted;
  } cases[] = {{5, false}, {6, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gems);
    dm().autoMergeTimer = 0;
    dm().currentAutoMergeCoolTime = 1000;
    dm().currentGem = c.gems;
    Sounds();
    Run("automerge");
    EXPECT_TRUE(Has(Sounds(), "ClickSound"));
    auto panel = Run("panel AutoMergeReloadPanel");
    ASSERT_TRUE(panel["shown"]);
    std::map<std::string, std::string> texts;
    for (const auto& t : panel["texts"]) texts[t["name"]] = t["text"];
    EXPECT_EQ(texts["AutoMergeReloadTitleText"], "자동 제작!");
    EXPECT_EQ(texts["AutoMergeReloadContentText"], "자동 제작을 즉시 활성화 하시겠습니까?");
    EXPECT_EQ(texts["AutoMergeReloadYesText"], "x5");
    EXPECT_EQ(texts["AutoMergeReloadNoText"], "아니오");
    EXPECT_EQ(ctx().time.timeScale, 0.f);
    Run("press AutoMergeReloadYesButton");
    EXPECT_EQ(Has(Sounds(), c.accepted ? "BuySound" : "ErrorSound"), true);
    EXPECT_EQ(Run("panel AutoMergeReloadPanel")["shown"], !c.accepted);
    EXPECT_EQ(dm().currentGem, c.accepted ? 1 : 5);
    EXPECT_EQ(cool(), c.accepted ? 0.f : 1000.f);
    EXPECT_EQ(timer(), 0.f);  // paying does not start it
    if (!c.accepted) Run("press AutoMergeReloadNoButton");
    EXPECT_FALSE(Run("panel AutoMergeReloadPanel")["shown"]);
    EXPECT_EQ(ctx().time.timeScale, 1.f);
  }
}

TEST_F(AutoMerge, OfferSpeaksTheOtherTextSet) {
  Boot("zh");
  dm().currentAutoMergeCoolTime = 10;
  options().ShowAutoMergeReloadPanel();
  EXPECT_EQ(options().autoMergeReloadTitleText->text, "自动合成!");
  EXPECT_EQ(options().autoMergeReloadContentText->text, "你想立即激活自动合成吗?");
  EXPECT_EQ(options().autoMergeReloadButtonText[1]->text, "No");
  // A second opening must not take a second pause that nobody gives back.
  options().ShowAutoMergeReloadPanel();
  options().ClickAutoMergeReloadNoButton();
  EXPECT_EQ(ctx().time.timeScale, 1.f);
}

TEST_F(AutoMerge, ThePaidRechargeRestartsWithOneCountdown) {
  Run("automerge");
  Seconds(101.f);
  dm().currentGem = 10;
  Run("automerge");
  Run("press AutoMergeReloadYesButton");
  Run("automerge");  // at once, before the old recharge routine saw its zero
  EXPECT_FLOAT_EQ(cool(), 3600.f);
  Seconds(10.f);
  EXPECT_NEAR(cool(), 3590.f, 0.6f);
}

TEST_F(AutoMerge, ScanMergesOnePairAtATimeOnTheShownBoard) {
  dm().currentEquippedItemNumber[0] = 10;  // no new best weapon: no item panel over the tabs
  Put(0, 2, {-2, -2});
  Put(0, 2, {-1, -3});
  Put(0, 2, {0, -2});
  Put(0, 4, {1, -3});
  Put(1, 0, {0, -2});  // another board: not shown, not merged
  Put(1, 0, {1, -2});
  Run("automerge");
  EXPECT_TRUE(ShopManager::AutoMerging(ctx()));  // the first pull starts at once
  Seconds(0.35f);
  EXPECT_FALSE(ShopManager::AutoMerging(ctx()));
  EXPECT_EQ(Levels(0), (std::vector<int>{2, 3, 4}));
  Seconds(3.f);
  EXPECT_EQ(Levels(0), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(Levels(1), (std::vector<int>{0, 0}));
  // Between pulls the player may change boards: the next scan works there.
  Run("category 1");
  Seconds(1.f);
  EXPECT_EQ(Levels(1), (std::vector<int>{1}));
  ExpectInvariant();
}

TEST_F(AutoMerge, OnTheUpgradeSideNothingMergesButTheTimeRuns) {
  Put(0, 0, {-1, -2});
  Put(0, 0, {1, -2});
  Run("side upgrade");
  ASSERT_EQ(shop().itemCategory, -1);
  shop().ActivateAutoMerge();
  Seconds(3.f);
  EXPECT_EQ(Levels(0), (std::vector<int>{0, 0}));
  EXPECT_NEAR(timer(), 97.f, 1.f);
}

TEST_F(AutoMerge, PauseHoldsTheDurationButNotTheRecharge) {
  Run("automerge");
  SaveAndLoad::Instance(ctx())->TimeScaleStopController();
  Seconds(10.f);
  EXPECT_FLOAT_EQ(timer(), 100.f);
  EXPECT_NEAR(cool(), 3590.f, 0.6f);
  SaveAndLoad::Instance(ctx())->TimeScaleRestoreController();
  Seconds(5.f);
  EXPECT_NEAR(timer(), 95.f, 1.f);
}

TEST_F(AutoMerge, DoubleSpeedDoesNotShortenTheDuration) {
  Run("automerge");
  ctx().time.timeScale = 2.f;
  Seconds(10.f);
  EXPECT_NEAR(timer(), 90.f, 1.f);
}

TEST_F(AutoMerge, ResumingARunRestartsItsRoutinesWithoutTheSound) {
  dm().autoMergeTimer = 30;
  dm().currentAutoMergeCoolTime = 3000;
  shop().InitActivateAutoMerge();
  shop().InitActivateAutoMerge();  // a second resume replaces the first
  EXPECT_FALSE(Has(Sounds(), "ActivateSound"));
  EXPECT_EQ(shop().autoMergeTimeText->text, "0:30");
  Seconds(10.f);
  EXPECT_NEAR(timer(), 20.f, 1.f);
  EXPECT_NEAR(cool(), 2990.f, 0.6f);
}

}  // namespace
}  // namespace df::test
