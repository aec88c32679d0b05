// option_panel.cpp — the option panel: its menu labels, the two volume
// sliders, exit, the back key, the achievement panel's frame, and the
// option manager's start.
//
// The option panel holds one pause for as long as it is open; the panels it
// opens (book, achievements) lean on that pause and take none of their own.
#include <algorithm>
#include <cmath>

#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/automation/registry.h"
#include "engine/media/audio.h"
#include "engine/ui/events.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "services/gpgs_manager.h"
#include "shop/shop_manager.h"
#include "progression/achievement_manager.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {

// Runs the option screens from key, button and slider input. BindShellButtons, called from Awake,
// fills empty references and routes clicks and slider moves to the methods here; Start then writes
// the labels and copies the stored volumes to the sliders, and Update polls the back and save
// keys. A slider move takes the other direction, through ChangeBGM or ChangeSFX into DataManager
// and the audio source. The option panel's pause is taken and given back through SaveAndLoad, with
// the panel's active flag as the record that it is held.
void Click(Context& ctx) {
  if (SoundManager* s = SoundManager::Instance(ctx)) s->ClickSound();
}

// A missing panel counts as hidden, so BackKey can test optional panels without null checks of its
// own.
bool Shown(const GameObject* o) { return o && o->activeSelf(); }

// A slider draws itself through two children: "Fill" (a horizontally filled
// image) and "Handle" (moved along the track).
void ShowSliderValue(Slider* s) {
  // Callers pass their slider fields straight in, and those stay null when the scene has no such
  // slider.
  if (!s) return;
  const float span = s->maxValue - s->minValue;
  // Position along the range as 0..1; a range of zero width gives 0 instead of dividing by zero.
  // With a range of 0..2, a value of 0.5 gives 0.25.
  const float t = span != 0.f ? std::clamp((s->value - s->minValue) / span, 0.f, 1.f) : 0.f;
  GameObject& o = s->gameObject();
  if (GameObject* f = o.FindDescendant("Fill"))
    if (Image* img = f->GetComponent<Image>()) img->fillAmount = t;
  if (GameObject* h = o.FindDescendant("Handle")) {
    RectTransform* track = o.GetComponent<RectTransform>();
    RectTransform* handle = h->GetComponent<RectTransform>();
    // Measured from the middle of the track: at t = 0.25 on a track 200 wide the handle goes to
    // -50, and at t = 0.5 to 0. Only x is touched, so the handle keeps its height.
    if (track && handle) handle->anchoredPosition.x = (t - 0.5f) * track->size().x;
  }
}

// A volume from a slider or a command, held to 0..1.
float Volume(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 1.f; }

}  // namespace

// DataManager should hold the loaded save by now, because the slider positions and the countdown's
// start are read from it at this moment. SetOptionText already draws the battery-saver toggle from
// the field as it stands, while LoadBatterySaver comes last.
void OptionManager::Start() {
  SetOptionText();
  SetCloudText();
  SetSliderPos();
  StartDoubleTimerCoolTimeDecreaser();
  SetOptionButtonsForPlatform();
  LoadBatterySaver();
}

void OptionManager::Update() {
  if (scene().events().GetKeyDown(EventSystem::Key::Back)) BackKey();
  if (scene().events().GetKeyDown(EventSystem::Key::Save)) SaveShortcut();
}

// Language 1 selects Korean; any other number gets the second table.
void OptionManager::SetOptionText() {
  const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
  // Both tables follow the order of optionMenuTexts, which BindShellButtons fills by name. Change
  // the order in all three places together.
  static const char* const kKorean[5] = {"업적", "랭킹", "도감", "클라우드 세이브", "종료"};
  static const char* const kOther[5] = {"成就", "排行", "收藏品", "云储存", "退出"};
  // Stops at the shorter of the two, so a list with fewer labels is fine and entries past the
  // fifth are left alone.
  for (size_t i = 0; i < optionMenuTexts.size() && i < 5; ++i)
    if (optionMenuTexts[i]) optionMenuTexts[i]->text = korean ? kKorean[i] : kOther[i];
  if (achievementTitleText) achievementTitleText->text = korean ? kKorean[0] : kOther[0];
  // The toggle's label depends on the language too, so one call to SetOptionText renews both.
  ShowBatterySaver();
}

void OptionManager::SetSliderPos() {
  const DataManager* dm = DataManager::Instance(ctx());
  if (!dm) return;
  if (bgmSlider) {
    // The value has to be set first, since ShowSliderValue draws from the slider's own value.
    bgmSlider->SetValue(dm->bgmVolumeScale, false);
    ShowSliderValue(bgmSlider);
  }
  if (sfxSlider) {
    sfxSlider->SetValue(dm->sfxVolumeScale, false);
    ShowSliderValue(sfxSlider);
  }
}

// Tests no platform: the cloud-save entry is shown wherever the scene has one.
void OptionManager::SetOptionButtonsForPlatform() {
  if (CloudSaveButton) CloudSaveButton->SetActive(true);
}

void OptionManager::OpenOptionPanel() {
  if (!optionPanel) return;
  Click(ctx());
  // Open already: a second pause would never be given back.
  if (optionPanel->activeSelf()) return;
  // Taken only when the panel goes from hidden to shown, and matched by the restore in
  // CloseOptionPanel. Code that hides the panel by any other way has to give the pause back
  // itself.
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx())) sl->TimeScaleStopController();
  optionPanel->SetActive(true);
}

void OptionManager::CloseOptionPanel() {
  if (!optionPanel) return;
  Click(ctx());
  // Must be tested before the panel is hidden, as the active flag is what tells that a pause is
  // held. A close press on a hidden panel only clicks.
  if (!optionPanel->activeSelf()) return;  // nothing held to give back
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx())) sl->TimeScaleRestoreController();
  optionPanel->SetActive(false);
}

void OptionManager::ChangeBGM(float volume) {
  // 1.4 becomes 1, -0.2 becomes 0, and a value that is not finite becomes 1.
  volume = Volume(volume);
  if (DataManager* dm = DataManager::Instance(ctx())) dm->bgmVolumeScale = volume;
  // Stored volume and playing source are updated independently, so either one may be absent.
  if (SoundManager* s = SoundManager::Instance(ctx()); s && s->BGMSource) s->BGMSource->SetVolume(volume);
  // Draws the slider's own value, not `volume`; SetSliderPos is the way from the stored volume to
  // the slider.
  ShowSliderValue(bgmSlider);
}

// Same path as ChangeBGM, for the effects' volume, source and slider.
void OptionManager::ChangeSFX(float volume) {
  volume = Volume(volume);
  if (DataManager* dm = DataManager::Instance(ctx())) dm->sfxVolumeScale = volume;
  if (SoundManager* s = SoundManager::Instance(ctx()); s && s->SFXSource) s->SFXSource->SetVolume(volume);
  ShowSliderValue(sfxSlider);
}

void OptionManager::ExitGame() {
  Click(ctx());
  // Leaving is wholly SaveAndLoad's work; without an instance the press only makes the click
  // sound.
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx())) sl->ExitGame();
}

// Each branch returns, so one press closes at most one panel. With the book open over the option
// panel, the first press closes the book and the second closes the options and gives back their
// pause.
void OptionManager::BackKey() {
  // Topmost first: the game services' screens, the item information (over
  // the book), the recharge offer, then this component's own panels from the
  // last drawn down.
  if (GameObject* o = scene().FindAny("SavedGameSelectPanel"); Shown(o))
    if (auto* select = o->GetComponent<CloudSelectScreen>(); select && select->IsShown()) return select->Cancel();
  // Both the object and its screen component must report being shown; otherwise the search goes on
  // to the next panel.
  if (GameObject* o = scene().FindAny("LeaderboardPanel"); Shown(o))
    if (auto* board = o->GetComponent<LeaderboardScreen>(); board && board->IsShown()) return board->Close();
  // Null when there is no shop manager, so the next line uses shopManager only when the panel came
  // from it.
  GameObject* info = shopManager ? shopManager->itemInfoPanel : nullptr;
  if (Shown(info)) return shopManager->CloseItemInfoPanel();
  // Goes through the decline button's handler instead of hiding the panel, so key and button have
  // the same effect.
  if (Shown(autoMergeReloadPanel)) return ClickAutoMergeReloadNoButton();
  if (Shown(cloudSavePanel)) return ExitCloudSavePanel();
  if (Shown(reviewPanel)) return NoReview();
  if (Shown(achievementPanel)) return CloseAchievementPanel();
  if (Shown(bookPanel)) return CloseBookPanel();
  // Has to come after the book and the achievements: they rely on this panel's pause, and closing
  // it first would give that pause back while they are still on screen.
  if (Shown(optionPanel)) return CloseOptionPanel();
  // A reward waits on its own panel's claims, something else pauses the
  // game, or the tutorial still leads the player: the key does nothing then.
  if (Shown(adChestPanel) || Shown(initGetGoldPanel)) return;
  const DataManager* dm = DataManager::Instance(ctx());
  // Tutorial step 10 still blocks the key and step 11 lets it through. A missing DataManager
  // counts as a tutorial not yet over.
  if (ctx().time.timeScale != 0.f && dm && dm->tutorialOrder > 10) OpenOptionPanel();
}

void OptionManager::OpenAchievementPanel() {
  if (!achievementPanel) return;
  Click(ctx());
  // The rows are set before the panel is shown. Without an AchievementManager the panel still
  // opens, with its rows as they were.
  if (AchievementManager* am = scene().FindComponent<AchievementManager>()) {
    am->ClearRewardAlert();
    am->SetAchievements();
  }
  achievementPanel->SetActive(true);
}

// Gives back no pause, since opening took none; a restore here would release the option panel's.
void OptionManager::CloseAchievementPanel() {
  if (!achievementPanel) return;
  Click(ctx());
  achievementPanel->SetActive(false);
}

}  // namespace df

namespace df {

namespace {
// "Name" or "Name/Child": an object anywhere (shown or not), or a descendant of it.
template <class T>
T* ComponentNamed(Scene& s, const std::string& path) {
  // Only the first slash splits. "BookCell07/Icon" has it at 10, giving "BookCell07" and "Icon";
  // without a slash the whole path is the object's name.
  const size_t slash = path.find('/');
  GameObject* o = s.FindAny(path.substr(0, slash));
  if (o && slash != std::string::npos) o = o->FindDescendant(path.substr(slash + 1));
  // Null when the object, the child or a component of this type is missing.
  return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace

// The shell's scene objects carry fixed names (assets/scene/options.json);
// a reference the scene data left empty is looked up by that name.
void OptionManager::BindShellButtons() {
  Scene& s = scene();
  auto object = [&s](GameObject*& field, const char* name) {
    if (!field) field = s.FindAny(name);
  };
  object(optionPanel, "OptionPanel");
  object(achievementPanel, "AchievementPanel");
  object(bookPanel, "BookPanel");
  object(reviewPanel, "ReviewPanel");
  // "Check" is looked for only beneath the toggle, so another object of that name elsewhere does
  // not matter.
  if (GameObject* toggle = s.FindAny("BatterySaverButton"); toggle && !batterySaverCheck)
    batterySaverCheck = toggle->FindDescendant("Check");
  if (!batterySaverText) batterySaverText = ComponentNamed<Text>(s, "BatterySaverButton/BatterySaverLabel");
  if (!bgmSlider) bgmSlider = ComponentNamed<Slider>(s, "BgmSlider");
  if (!sfxSlider) sfxSlider = ComponentNamed<Slider>(s, "SfxSlider");
  if (!achievementTitleText) achievementTitleText = ComponentNamed<Text>(s, "AchievementTitleText");
  if (!reviewTitleText) reviewTitleText = ComponentNamed<Text>(s, "ReviewTitleText");
  if (!reviewExplanationText) reviewExplanationText = ComponentNamed<Text>(s, "ReviewExplanationText");
  // A label that is not found is still pushed, as null, to keep the positions fixed: index 2 stays
  // the book even if the ranking label is missing.
  if (optionMenuTexts.empty())
    for (const char* n : {"AchievementButton/Label", "RankButton/Label", "BookButton/Label", "CloudSaveButton/Label",
                          "ExitButton/Label"})
      optionMenuTexts.push_back(ComponentNamed<Text>(s, n));
  if (reviewButtonText.empty())
    for (const char* n : {"ReviewYesButton/Label", "ReviewNoButton/Label"}) reviewButtonText.push_back(ComponentNamed<Text>(s, n));
  // The number in the name is the category that the tab selects.
  if (bookCategoryButtonImages.empty())
    for (int i = 0; i < 3; ++i) bookCategoryButtonImages.push_back(ComponentNamed<Image>(s, "BookTab" + std::to_string(i)));
  // Both lists are filled in one pass so that an index means the same level in each. If scene data
  // gave either list, neither is filled here.
  if (bookIconImages.empty() && bookIconButtons.empty())
    for (int i = 0; i < 32; ++i) {
      // Cell names have two digits: 7 gives "BookCell07" and 12 gives "BookCell12".
      const std::string cell = "BookCell" + std::string(i < 10 ? "0" : "") + std::to_string(i);
      bookIconImages.push_back(ComponentNamed<Image>(s, cell + "/Icon"));
      bookIconButtons.push_back(ComponentNamed<Button>(s, cell));
    }

  // Takes a std::string because the tab names are put together at run time.
  auto bind = [&s](const std::string& name, std::function<void()> fn) {
    if (auto* b = ComponentNamed<Button>(s, name)) b->onClick.push_back(std::move(fn));
  };
  // The rank and cloud-save entries are bound with the cloud panel.
  bind("OptionButton", [this] { OpenOptionPanel(); });
  bind("OptionCloseButton", [this] { CloseOptionPanel(); });
  bind("AchievementButton", [this] { OpenAchievementPanel(); });
  bind("BookButton", [this] { OpenBookPanel(); });
  bind("ExitButton", [this] { ExitGame(); });
  bind("BatterySaverButton", [this] { ClickBatterySaver(); });
  bind("AchievementCloseButton", [this] { CloseAchievementPanel(); });
  bind("BookCloseButton", [this] { CloseBookPanel(); });
  // `i` is captured by value; a reference would point to a loop variable that is gone when the tab
  // is pressed.
  for (int i = 0; i < 3; ++i) bind("BookTab" + std::to_string(i), [this, i] { ChangeBookCategory(i); });
  // Binds by position in the list, not by name, so cells supplied by scene data work too. It has
  // to follow the filling above, and the position is the level handed to OpenItemInfo.
  for (size_t i = 0; i < bookIconButtons.size(); ++i)
    if (bookIconButtons[i]) bookIconButtons[i]->onClick.push_back([this, i] { OpenItemInfo(static_cast<int>(i)); });
  bind("ReviewYesButton", [this] { YesReview(); });
  bind("ReviewNoButton", [this] { NoReview(); });
  // Comes after the slider lookups, otherwise a slider found by name would get no handler.
  if (bgmSlider) bgmSlider->onValueChanged.push_back([this](float v) { ChangeBGM(v); });
  if (sfxSlider) sfxSlider->onValueChanged.push_back([this](float v) { ChangeSFX(v); });
}

// Writing a field sets the bare value and runs none of the related work. Setting
// bookCategoryNumber, for one, changes which category OpenItemInfo reads but repaints no cell,
// whereas the ChangeBookCategory operation does both. The BackKey operation takes the same path as
// the real key.
void OptionManager::ExposeShell(Registry& r) {
  r.Component<OptionManager>("OptionManager")
      .Field("optionPanel", &OptionManager::optionPanel)
      .Field("optionMenuTexts", &OptionManager::optionMenuTexts)
      .Field("bgmSlider", &OptionManager::bgmSlider)
      .Field("sfxSlider", &OptionManager::sfxSlider)
      .Field("achievementTitleText", &OptionManager::achievementTitleText)
      .Field("achievementPanel", &OptionManager::achievementPanel)
      .Field("bookPanel", &OptionManager::bookPanel)
      .Field("bookCategoryNumber", &OptionManager::bookCategoryNumber)
      .Field("bookCategoryButtonImages", &OptionManager::bookCategoryButtonImages)
      .Field("bookIconImages", &OptionManager::bookIconImages)
      .Field("bookIconButtons", &OptionManager::bookIconButtons)
      .Field("defaultBookItemImage", &OptionManager::defaultBookItemImage)
      .Field("bookLockedColor", &OptionManager::bookLockedColor)
      .Field("reviewPanel", &OptionManager::reviewPanel)
      .Field("reviewTitleText", &OptionManager::reviewTitleText)
      .Field("reviewExplanationText", &OptionManager::reviewExplanationText)
      .Field("reviewButtonText", &OptionManager::reviewButtonText)
      .Field("batterySaver", &OptionManager::batterySaver)
      .Field("batterySaverFrameRate", &OptionManager::batterySaverFrameRate)
      .Field("normalFrameRate", &OptionManager::normalFrameRate)
      .Field("batterySaverCheck", &OptionManager::batterySaverCheck)
      .Field("batterySaverText", &OptionManager::batterySaverText)
      .Op("SetBatterySaver", &OptionManager::SetBatterySaver)
      .Op("ClickBatterySaver", &OptionManager::ClickBatterySaver)
      .Op("ShowBatterySaver", &OptionManager::ShowBatterySaver)
      .Op("SetOptionText", &OptionManager::SetOptionText)
      .Op("SetSliderPos", &OptionManager::SetSliderPos)
      .Op("SetOptionButtonsForPlatform", &OptionManager::SetOptionButtonsForPlatform)
      .Op("OpenOptionPanel", &OptionManager::OpenOptionPanel)
      .Op("CloseOptionPanel", &OptionManager::CloseOptionPanel)
      .Op("ChangeBGM", &OptionManager::ChangeBGM)
      .Op("ChangeSFX", &OptionManager::ChangeSFX)
      .Op("ExitGame", &OptionManager::ExitGame)
      .Op("BackKey", &OptionManager::BackKey)
      .Op("OpenAchievementPanel", &OptionManager::OpenAchievementPanel)
      .Op("CloseAchievementPanel", &OptionManager::CloseAchievementPanel)
      .Op("OpenBookPanel", &OptionManager::OpenBookPanel)
      .Op("CloseBookPanel", &OptionManager::CloseBookPanel)
      .Op("ChangeBookCategory", &OptionManager::ChangeBookCategory)
      .Op("OpenItemInfo", &OptionManager::OpenItemInfo)
      .Op("YesReview", &OptionManager::YesReview)
      .Op("NoReview", &OptionManager::NoReview);
}

}  // namespace df
