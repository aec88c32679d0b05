// cloud_panel.cpp — the option panel's cloud panel (save to and load from the
// cloud copy) and its rank entry, which posts the farthest stage and shows the
// leaderboard. The work itself is the game services' (services/gpgs_manager.h).
#include "engine/automation/registry.h"
#include "engine/context.h"
#include "engine/platform/clipboard.h"
#include "engine/scene/routine.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "persistence/save_transfer.h"
#include "services/gpgs_manager.h"
#include "ui/option_manager.h"
#include "ui/sound_manager.h"

namespace df {

namespace {

void Click(Context& ctx) {
  if (SoundManager* s = SoundManager::Instance(ctx)) s->ClickSound();
}

// A pasted save replaced the record in memory; the scene still shows the old
// game, so the game closes (saving the new one) and the next start runs on it.
Routine QuitAfter(Context& ctx, float seconds) {
  // The coroutine keeps a reference to ctx while it is suspended, so the context has to outlive
  // the wait.
  co_await WaitSeconds{seconds};
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx)) sl->ExitGame();
}

}  // namespace

// Looks the panel's objects up by name and attaches the handlers. A name the scene lacks is
// skipped, so a scene may carry only some of the buttons. Handlers are appended to onClick, never
// replaced: running this twice on the same buttons would make one click act twice.
void OptionManager::BindCloudPanel() {
  auto bind = [this](const char* name, std::function<void()> fn) {
    if (GameObject* o = scene().FindAny(name))
      if (auto* b = o->GetComponent<Button>()) b->onClick.push_back(std::move(fn));
  };
  auto text = [this](const char* name) -> Text* {
    GameObject* o = scene().FindAny(name);
    return o ? o->GetComponent<Text>() : nullptr;
  };
  // References already set, for instance by scene data, are kept; the lookup by name only fills
  // the gaps.
  if (!cloudSavePanel) cloudSavePanel = scene().FindAny("CloudSavePanel");
  if (!cloudTitleText) cloudTitleText = text("CloudTitleText");
  if (!cloudContentText) cloudContentText = text("CloudContentText");
  // The order matters: SetCloudText writes the save label to entry 0 and the load label to entry
  // 1. Either entry may be null.
  if (cloudButtonText.empty()) cloudButtonText = {text("CloudSaveDataText"), text("CloudLoadDataText")};
  if (!CloudSaveButton) CloudSaveButton = scene().FindAny("CloudSaveButton");
  bind("CloudSaveButton", [this] { ClickCloudSaveButton(); });
  bind("RankButton", [this] { ClickRankButton(); });
  bind("CloudSaveDataButton", [this] { SaveDataToCloud(); });
  bind("CloudLoadDataButton", [this] { LoadDataFromCloud(); });
  bind("CloudExitButton", [this] { ExitCloudSavePanel(); });
  bind("CloudCopyButton", [this] { CopySaveToClipboard(); });
  bind("CloudPasteButton", [this] { PasteSaveFromClipboard(); });
  // Comes last because SetCloudText writes through the pointers resolved above.
  SetCloudText();
}

void OptionManager::ClickRankButton() {
  Click(ctx());
  if (GPGSManager* g = GPGSManager::Instance(ctx())) g->PostRankScoreToLeaderBoard();
}

// Only shows the panel. Unlike the auto-merge offer it requests no pause, so ExitCloudSavePanel
// has none to give back.
void OptionManager::ClickCloudSaveButton() {
  Click(ctx());
  if (cloudSavePanel) cloudSavePanel->SetActive(true);
}

void OptionManager::ExitCloudSavePanel() {
  Click(ctx());
  if (cloudSavePanel) cloudSavePanel->SetActive(false);
}

void OptionManager::SaveDataToCloud() {
  Click(ctx());
  if (GPGSManager* g = GPGSManager::Instance(ctx())) g->SaveCloud();
}

// Changes no save data itself; what happens next is up to the services' selection UI.
void OptionManager::LoadDataFromCloud() {
  Click(ctx());
  if (GPGSManager* g = GPGSManager::Instance(ctx())) g->ShowSelectUI();
}

// Language 1 gets Korean and every other number the second text set, in which the save and load
// labels are English. Can be called again at any time, as it only overwrites texts.
void OptionManager::SetCloudText() {
  auto text = [this](const char* name) -> Text* {
    GameObject* o = scene().FindAny(name);
    return o ? o->GetComponent<Text>() : nullptr;
  };
  const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
  if (cloudTitleText) cloudTitleText->text = korean ? "클라우드 세이브" : "云储存";
  if (cloudButtonText.size() > 0 && cloudButtonText[0]) cloudButtonText[0]->text = korean ? "저장" : "Save";
  if (cloudButtonText.size() > 1 && cloudButtonText[1]) cloudButtonText[1]->text = korean ? "불러오기" : "Load";
  // The copy and paste labels have no member of their own, so they are looked up on each call.
  if (Text* t = text("CloudCopyText")) t->text = korean ? "복사" : "复制";
  if (Text* t = text("CloudPasteText")) t->text = korean ? "붙여넣기" : "粘贴";
  // This early return skips everything below it, so a text that does not depend on
  // cloudContentText belongs above.
  if (!cloudContentText) return;
  cloudContentText->text =
      korean ? "<color=#800000ff>※주의사항</color>\n데이터를 불러올 경우, 기존 데이터를 모두 잃어버리게 됩니다.\n"
               "잃어버린 데이터는 복구할 수 없습니다.\n\n<color=#800000ff>※기기 변경 시</color>\n"
               "기존 기기에서 저장 후, 새로운 기기에서 불러오기 해주세요.\n두 기기 모두 최신버전으로 유지해야 합나다."
             : "<color=#800000ff>※注意事项</color>\n从云端加载数据时，\n会丢失本地的现有数据且无法恢复。\n\n\n\n"
               "<color=#800000ff>※更换设备时</color>\n请用之前的设备保存数据，\n然后在新设备上加载。";
}

void OptionManager::CopySaveToClipboard() {
  Click(ctx());
  SaveAndLoad* sl = SaveAndLoad::Instance(ctx());
  const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
  // The save string is built only if there is a SaveAndLoad. A missing one and a refused clipboard
  // end in the same failure message.
  if (sl && ctx().clipboard().SetText(sl->GetSaveString()))
    ShowInstruction(korean ? "저장 데이터를 클립보드에 복사했습니다" : "存档已复制到剪贴板", true);
  else
    ShowInstruction(korean ? "클립보드에 복사하지 못했습니다" : "无法复制到剪贴板", true);
}

void OptionManager::PasteSaveFromClipboard() {
  Click(ctx());
  const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
  const std::optional<std::string> text = ctx().clipboard().GetText();
  std::string why;
  // Without clipboard text the import is not tried and the reason stays empty, so nothing is
  // logged, but the player sees the same message as for a rejected text. Both cases return before
  // the shutdown is scheduled, so the game goes on.
  if (!text || !ImportSaveText(ctx(), *text, &why)) {
    if (!why.empty()) ctx().Log("paste save: " + why);
    ShowInstruction(korean ? "클립보드의 내용이 저장 데이터가 아닙니다" : "剪贴板中的内容不是有效的存档", true);
    return;
  }
  ShowInstruction(korean ? "데이터를 성공적으로 불러왔습니다\n앱이 자동으로 종료됩니다"
                         : "successfully loaded the data.\nApp will automatically shutdown",
                  true);
  if (ctx().time.timeScale == 0.f) ctx().time.timeScale = 1.f;  // so the wait below runs
  // The one-second delay leaves the message on screen before the game closes.
  StartCoroutine(QuitAfter(ctx(), 1.f));
}

// Saves on request and tells the player the result. It plays no click sound, unlike the button
// handlers here.
void OptionManager::SaveShortcut() {
  SaveAndLoad* sl = SaveAndLoad::Instance(ctx());
  if (!sl) return;
  const bool korean = SaveAndLoad::LanguageNum(ctx()) == 1;
  // Tested before saving because SaveData's outcome is not read here: this check is what keeps the
  // "Saved" message from appearing when saving is off or the store cannot be written.
  if (!sl->save || !SaveAndLoad::Store(ctx()).writable()) {
    ShowInstruction(korean ? "저장 공간에 기록할 수 없어 진행 상황이 저장되지 않습니다" : "无法写入存储空间，游戏进度不会被保存", true);
    return;
  }
  sl->SaveData();
  ShowInstruction(korean ? "저장했습니다" : "Saved", true);
}

// Adds the cloud part to the component registered as "OptionManager". BindCloudPanel is left out,
// since a repeated call would attach the handlers again, while SetCloudText can be run freely, for
// example after a language change.
void OptionManager::ExposeCloudPanel(Registry& r) {
  r.Component<OptionManager>("OptionManager")
      .Field("cloudSavePanel", &OptionManager::cloudSavePanel)
      .Field("cloudTitleText", &OptionManager::cloudTitleText)
      .Field("cloudContentText", &OptionManager::cloudContentText)
      .Field("cloudButtonText", &OptionManager::cloudButtonText)
      .Field("CloudSaveButton", &OptionManager::CloudSaveButton)
      .Op("ClickRankButton", &OptionManager::ClickRankButton)
      .Op("ClickCloudSaveButton", &OptionManager::ClickCloudSaveButton)
      .Op("ExitCloudSavePanel", &OptionManager::ExitCloudSavePanel)
      .Op("SaveDataToCloud", &OptionManager::SaveDataToCloud)
      .Op("LoadDataFromCloud", &OptionManager::LoadDataFromCloud)
      .Op("SetCloudText", &OptionManager::SetCloudText)
      .Op("CopySaveToClipboard", &OptionManager::CopySaveToClipboard)
      .Op("SaveShortcut", &OptionManager::SaveShortcut)
      .Op("PasteSaveFromClipboard", &OptionManager::PasteSaveFromClipboard);
}

}  // namespace df
