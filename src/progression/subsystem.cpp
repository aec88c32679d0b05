// subsystem.cpp — how the progression folder joins the game: its registrations,
// its content and its automation commands (chest, claim, story, tap, achievements, claim-achievement,
// tutorial).
#include <algorithm>

#include "automation/automation.h"
#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "core/money_json.h"
#include "engine/ui/events.h"
#include "engine/ui/ui.h"
#include "progression/achievement_manager.h"
#include "progression/tutorial_manager.h"
#include "game/subsystems.h"
#include "shop/shop_manager.h"
#include "ui/option_manager.h"

namespace df {

// TutorialManager::Expose also registers FingerTapMotion, so the finger's motion needs no line of
// its own here.
void ExposeProgression(Registry& r) {
  AchievementManager::Expose(r);
  TutorialManager::Expose(r);
}
void LoadProgression(Context& ctx) { LoadAchievementContent(ctx); }

namespace {

// Looks the object up by scene name, then asks it for the component. A missing object and a
// missing component end in the same CommandError, so callers may use the result without a null
// test.
template <class T>
T* FindManager(GameHost& h, const char* name) {
  GameObject* o = h.game().scene().FindAny(name);
  T* c = o ? o->GetComponent<T>() : nullptr;
  if (!c) throw CommandError(std::string("the scene has no ") + name);
  return c;
}

// A panel counts as open only while its parents are active too; a null panel counts as closed.
bool Open(const GameObject* panel) { return panel && panel->activeInHierarchy(); }

// The commands merge these two keys into their own answer with update(), so an answer must not use
// "gold" or "gems" for anything else. Needs a live DataManager.
Json Wallet(GameHost& h) {
  const DataManager* dm = DataManager::Instance(h.game().ctx());
  return Json{{"gold", ValueTraits<Money>::ToJson(dm->currentGold)}, {"gems", dm->currentGem}};
}

// ---- the tutorial ----------------------------------------------------------------------------

TutorialManager* FindTutorial(GameHost& h) {
  // Returns null where FindManager would throw, so that tap can go on to its own error when there
  // is no tutorial.
  GameObject* o = h.game().scene().FindAny("TutorialManager");
  return o ? o->GetComponent<TutorialManager>() : nullptr;
}

bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

// Indexed by tutorialOrder, one name for each order from 0 to tutorialLastNumber (11). A new step
// needs its name inserted at the same position, or later steps are reported under the wrong name.
constexpr const char* kStepNames[] = {"produce",    "merge",       "weapon",          "shield",
                                      "potion",     "skill use",   "upgrade",         "demon level-up",
                                      "skill equip", "making upgrades", "ability upgrades", "finished"};

Json DescribeTutorial(GameHost& h, TutorialManager& tm) {
  const DataManager* dm = DataManager::Instance(h.game().ctx());
  const int order = dm->tutorialOrder;
  Json finger{{"shown", tm.FingerShown()}, {"sliding", tm.sliding()}};
  const int k = tm.fingerTarget();
  finger["point"] = k;
  // The sign test comes before the cast because fingerTarget() is -1 while the finger slides or is
  // hidden, and -1 as size_t would be a huge index. Without a usable target the name is "items"
  // during the merge slide and empty otherwise.
  finger["target"] = k >= 0 && static_cast<size_t>(k) < tm.tutorialPos.size() && tm.tutorialPos[static_cast<size_t>(k)]
                         ? tm.tutorialPos[static_cast<size_t>(k)]->name
                         : (tm.sliding() ? "items" : "");
  const Vec2 p = tm.FingerScreenPosition();
  finger["position"] = {p.x, p.y};
  finger["rotation"] = tm.instructionFinger ? tm.instructionFinger->transform.localRotation : 0.f;
  OptionManager* om = FindManager<OptionManager>(h, "OptionManager");
  const bool lineShown = om->instruction && om->instruction->activeInHierarchy();
  // "text" is what has been typed so far and "whole" the full line, so a script can tell when
  // typing has ended. "step" comes from the stored order and is filled even while the line is
  // hidden.
  Json instruction{{"shown", lineShown},
                   {"text", lineShown && om->instructionText ? om->instructionText->text : ""},
                   {"whole", lineShown ? om->instructionWhole : ""},
                   {"step", tm.StepInstruction(std::min(order, TutorialManager::tutorialLastNumber))}};
  ShopManager* shop = FindManager<ShopManager>(h, "ShopManager");
  const Color& c = tm.disabledColor;
  // Exact float comparison works because SetShopButtonColorForTutorial copies disabledColor
  // unchanged into the image. Alpha is left out of the test.
  const bool tinted = tm.shopButtonImage && tm.shopButtonImage->color.r == c.r && tm.shopButtonImage->color.g == c.g &&
                      tm.shopButtonImage->color.b == c.b;
  // The first four entries are read from the scene, the last three worked out from the order
  // alone. At order 8 the upgrade side is free (8 is not below 6), the board is locked (7 to 10)
  // and the categories are locked (below 9).
  Json locks{{"optionButton", Shown(tm.optionButton)},
             {"doubleSpeedButton", Shown(tm.doubleSpeedButton)},
             {"autoMergeButton", Shown(shop->autoMergeButton)},
             {"shopButtonTinted", tinted},
             {"upgradeSideLocked", order < 6},
             {"boardLocked", order >= 7 && order <= 10},
             {"upgradeCategoriesLocked", order < 9}};
  // Keeps the name lookup inside the table for a stored order out of range: 15 reads as "finished"
  // and -2 as "produce", while "order" still reports the raw number.
  const int step = std::clamp(order, 0, TutorialManager::tutorialLastNumber);
  return Json{{"order", order}, {"step", kStepNames[step]}, {"finger", finger}, {"instruction", instruction},
              {"locks", locks}};
}

// A tap where the fingertip rests, as a pointer would: pressed and released there.
Json TapFinger(GameHost& h, TutorialManager& tm) {
  Scene& s = h.game().scene();
  const Vec2 at = tm.FingerScreenPosition();
  // The hit test runs before the press, and the name is copied, because the press may change or
  // remove what lies under the finger. With nothing hit the name is empty and the press is still
  // sent.
  Graphic* top = s.events().HitTest(at);
  const std::string hit = top ? top->gameObject().name : "";
  s.events().PointerDown(at);
  s.events().PointerUp(at);
  // One frame passes before the order is read, so work the press leaves to the next frame can show
  // in the answer.
  RunFrames(h.game(), 1);
  Json out{{"pressed", true}, {"tapped", hit}, {"position", {at.x, at.y}}};
  out["order"] = DataManager::Instance(h.game().ctx())->tutorialOrder;
  return out;
}

}  // namespace

void CommandsProgression(Automation& a) {
  a.Add("story", "story", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "story");
    GameManager* gm = FindManager<GameManager>(h, "GameManager");
    const bool opening = Open(gm->openingCartoonPanel);
    // The opening wins if both panels are active, so at most one story is reported.
    const bool ending = !opening && Open(gm->endingCartoonPanel);
    const Image* image = opening ? gm->openingCartoonImage : ending ? gm->endingCartoonImage : nullptr;
    // With no story showing, "pictures" is the ending's count and "picture" is empty.
    Json out{{"story", opening ? "opening" : ending ? "ending" : "none"}, {"shown", opening || ending},
             {"cartoonNumber", gm->cartoonNumber},
             {"pictures", opening ? gm->openingCartoonSprites.size() : gm->endingCartoonSprites.size()},
             {"finalBossClear", gm->finalBossClear},
             {"finalBackground", Open(gm->finalBackground)}};
    out["picture"] = image ? image->sprite : "";
    const bool captionShown = gm->cartoonInstructionText && Open(&gm->cartoonInstructionText->gameObject());
    out["caption"] = captionShown ? gm->cartoonInstructionText->text : "";
    // The whole caption in the chosen language, whatever has been typed so far; empty when
    // cartoonNumber is outside the nine captions.
    out["fullCaption"] = gm->ShowCartoonInstructions(gm->cartoonNumber);
    return out;
  });
  a.Add("achievements", "achievements", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "achievements");
    AchievementManager* am = FindManager<AchievementManager>(h, "AchievementManager");
    const DataManager* dm = DataManager::Instance(h.game().ctx());
    Json rows = Json::array();
    for (int i = 0; i < AchievementManager::kCount; ++i) {
      // Must come before the reads below, which take this row's figures from the manager's arrays.
      // The command is therefore not a pure read.
      am->CalculateCurrentProgress(i);
      const size_t u = static_cast<size_t>(i);
      const auto& l = am->achievementList[u];
      // At least 1, so the division below cannot divide by zero; the answer's "need" still carries
      // the raw value.
      const int need = std::max(1, am->needProgress[u]);
      const int progress = am->currentProgress[u];
      // Whole claims the progress covers: 25 with a need of 10 gives 2, and 9 gives 0.
      int claimable = progress >= need ? progress / need : 0;
      // Row 7 has a highest level, so its claims are capped by the levels left: a quotient of 5
      // with 3 levels left gives 3. A negative remainder becomes 0 in the row below.
      if (i == 7) claimable = std::min(claimable, AchievementManager::demonAchievementMaxLevel - dm->achievements[7]);
      // "shown" looks at the row object's own active flag, so a row counts as shown even while the
      // achievement panel is closed.
      rows.push_back(Json{{"progress", progress}, {"need", am->needProgress[u]}, {"claims", dm->achievements[u]},
                          {"claimable", std::max(0, claimable)}, {"nextPayment", am->finalRewardGemAmount[u]},
                          {"shown", l.titleText && l.titleText->gameObject().parent() &&
                                        l.titleText->gameObject().parent()->activeSelf()},
                          {"title", l.titleText ? l.titleText->text : ""},
                          {"label", l.getGemText ? l.getGemText->text : ""},
                          {"progressText", l.progressText ? l.progressText->text : ""},
                          {"fill", l.progressImage ? l.progressImage->fillAmount : 0.f},
                          {"interactable", l.getGemButton && l.getGemButton->interactable}});
    }
    // One lit icon is enough, and its own flag is tested, so an icon under a hidden parent still
    // counts.
    bool alert = false;
    for (GameObject* icon : am->alertIcon) alert = alert || icon->activeSelf();
    Json out{{"rows", rows}, {"alert", alert}, {"rewardAvailable", am->rewardAvailable}};
    out.update(Wallet(h));
    return out;
  });
  a.Add("claim-achievement", "claim-achievement N", [](GameHost& h, const CommandArgs& x) {
    x.Expect(1, 1, "claim-achievement N");
    const int n = x.Int(0);
    if (n < 0 || n >= AchievementManager::kCount) throw CommandError("claim-achievement takes 0 to 7");
    OptionManager* om = FindManager<OptionManager>(h, "OptionManager");
    // The row's button lies in this panel, so the panel is opened before the press; the command
    // does not close it again.
    if (!Open(om->achievementPanel)) om->OpenAchievementPanel();
    Json out = PressButton(h, "AchievementRow" + std::to_string(n) + "/GetGemButton");
    out.update(Wallet(h));
    return out;
  });
  a.Add("tap", "tap", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "tap");
    GameManager* gm = FindManager<GameManager>(h, "GameManager");
    // A story panel goes before the tutorial's finger, which is tried only when neither story is
    // open.
    const char* panel = Open(gm->openingCartoonPanel)  ? "OpeningCartoonPanel"
                        : Open(gm->endingCartoonPanel) ? "EndingCartoonPanel"
                                                       : nullptr;
    if (!panel) {
      if (TutorialManager* tm = FindTutorial(h); tm && tm->FingerShown()) return TapFinger(h, *tm);
      throw CommandError("no story panel is showing and the tutorial's finger points nowhere");
    }
    Json out = PressButton(h, panel);
    // Read after the press, so it tells where the story stands now. A finger tap answers with
    // "order" instead.
    out["cartoonNumber"] = gm->cartoonNumber;
    return out;
  });
  a.Add("tutorial", "tutorial", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "tutorial");
    return DescribeTutorial(h, *FindManager<TutorialManager>(h, "TutorialManager"));
  });
  a.Add("chest", "chest", [](GameHost& h, const CommandArgs& x) {
    x.Expect(0, 0, "chest");
    GameManager* gm = FindManager<GameManager>(h, "GameManager");
    OptionManager* om = FindManager<OptionManager>(h, "OptionManager");
    const bool shown = gm->adChest && gm->adChest->activeInHierarchy();
    // "out" needs both the spawned flag and a visible chest; the two are also given apart, so a
    // mismatch can be seen.
    Json out{{"out", shown && gm->adChestSpawned}, {"spawned", gm->adChestSpawned}, {"shown", shown},
             {"moveVal", gm->moveVal}, {"panel", Open(om->adChestPanel)}};
    if (gm->adChest) out["position"] = {gm->adChest->position().x, gm->adChest->position().y};
    // A negative x scale mirrors the bat, which is reported as facing right; zero or more reads as
    // left.
    if (gm->batImage) out["batFacing"] = gm->batImage->gameObject().transform.localScale.x < 0 ? "right" : "left";
    // The reward is given only while its panel is open. Type 1 is gems and any other value reads
    // as gold.
    if (Open(om->adChestPanel))
      out["reward"] = Json{{"type", om->rewardType == 1 ? "gems" : "gold"},
                           {"amount", ValueTraits<Money>::ToJson(om->rewardAmount)},
                           {"multiple", om->adChestRewardMulitpleNumber}};
    return out;
  });
  a.Add("claim", "claim plain|bonus", [](GameHost& h, const CommandArgs& x) {
    x.Expect(1, 1, "claim plain|bonus");
    if (x[0] != "plain" && x[0] != "bonus") throw CommandError("claim takes plain or bonus");
    const bool bonus = x[0] == "bonus";
    OptionManager* om = FindManager<OptionManager>(h, "OptionManager");
    std::string panel, button;
    // The chest panel is tried first, so with both panels open a claim goes to the chest and a
    // second claim is needed for the other.
    if (Open(om->adChestPanel)) {
      panel = "AdChestPanel";
      button = bonus ? "AdChestAdsButton" : "AdChestNormalButton";
    } else if (Open(om->initGetGoldPanel)) {
      panel = "InitGetGoldPanel";
      button = bonus ? "InitGetGoldAdsButton" : "InitGetGoldNormalButton";
    } else {
      throw CommandError("no reward panel is open");
    }
    Json out = PressButton(h, button);
    // The name was chosen before the press, so it is right even if the press closes the panel.
    out["panel"] = panel;
    out.update(Wallet(h));
    return out;
  });
}

}  // namespace df
