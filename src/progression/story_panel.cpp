// story_panel.cpp — the captions both stories tell, their typing on real time,
// and the pieces of a story panel the opening and the ending share.
#include "progression/story_panel.h"

#include <algorithm>
#include <array>

#include "battle/game_manager.h"
#include "engine/context.h"
#include "engine/media/picture.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"
#include "ui/sound_manager.h"

namespace df {

namespace {

struct Caption {
  const char* korean;
  const char* other;
};

// The nine story captions, shared by the opening and the ending.
constexpr std::array<Caption, story::kCaptionCount> kCaptions = {{
    {"어느날 마왕에게 닥쳐온 위기", "这是一个关于恶魔国王的故事，他的王位受到了新的挑战者的威胁"},
    {"마왕의 자리를 빼앗으려는 새로운 도전자가 나타나고", "一个想保住王位，另一个想夺走王位"},
    {"그들의 치열한 결투가 펼쳐진다", "他们开始了激烈的战斗"},
    {"결국 도전자는 승리하게 되고", "最终，挑战者获胜"},
    {"왕좌를 빼앗긴 마왕은", "魔王被废黜了"},
    {"마계의 끝으로 쫓겨나게 된다", "被放逐到地狱的边缘"},
    {"외딴곳에 떨어진 마왕은", "这个被罢黜的魔王"},
    {"마력을 모아 무기를 만들기 시작하는데...", "开始用他的魔法制造武器"},
    {"이제부터 마왕의 복수가 시작된다", "魔王的复仇从现在开始"},
}};

// Length in bytes of the UTF-8 sequence that starts with lead byte c.
size_t Utf8Length(unsigned char c) {
  if (c >= 0xF0) return 4;
  if (c >= 0xE0) return 3;
  if (c >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string GameManager::ShowCartoonInstructions(int sceneNum) const {
  if (sceneNum < 0 || sceneNum >= static_cast<int>(kCaptions.size())) return {};
  const bool korean = SaveAndLoad::LanguageNum(const_cast<GameManager*>(this)->ctx()) == 1;
  const Caption& c = kCaptions[static_cast<size_t>(sceneNum)];
  return korean ? c.korean : c.other;
}

Routine GameManager::TypeSentence(Text* dialogue, std::string sentence) {
  if (!dialogue) co_return;
  dialogue->text.clear();
  // One character (not one byte) at a time, so Hangul and Chinese never show half a glyph.
  for (size_t i = 0; i < sentence.size();) {
    const size_t n = std::min(Utf8Length(static_cast<unsigned char>(sentence[i])), sentence.size() - i);
    dialogue->text.append(sentence, i, n);
    i += n;
    co_await WaitRealSeconds{kTypeDelay};
  }
}

namespace story {

void HoldGame(Context& ctx) {
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx)) sl->TimeScaleStopController();
}

void ReleaseGame(Context& ctx) {
  if (SaveAndLoad* sl = SaveAndLoad::Instance(ctx)) sl->TimeScaleRestoreController();
}

void ClickSound(Context& ctx) {
  if (SoundManager* sm = SoundManager::Instance(ctx)) sm->ClickSound();
}

void ShowPicture(Image* image, const std::vector<std::string>& sprites, int number) {
  if (!image || number < 0 || number >= static_cast<int>(sprites.size())) return;
  image->sprite = sprites[static_cast<size_t>(number)];
  image->SetNativeSize();
}

void StopTyping(GameManager& gm) {
  if (gm.cartoonTextCor) gm.StopCoroutine(gm.cartoonTextCor);
  gm.cartoonTextCor = 0;
}

void TypeCaption(GameManager& gm) {
  StopTyping(gm);
  if (gm.cartoonInstructionText) gm.cartoonInstructionText->gameObject().SetActive(true);
  gm.cartoonTextCor = gm.StartCoroutine(gm.TypeSentence(gm.cartoonInstructionText,
                                                         gm.ShowCartoonInstructions(gm.cartoonNumber)));
}

void ExitPanel(GameManager& gm, GameObject* panel) {
  if (gm.cartoonInstructionText) gm.cartoonInstructionText->gameObject().SetActive(false);
  if (!panel) return;
  if (Animator* a = panel->GetComponent<Animator>()) a->SetTrigger("exit");
  panel->SetActive(false);
}

std::string CheckPictures(Context& ctx, const char* field, const std::vector<std::string>& sprites, int atLeast) {
  if (static_cast<int>(sprites.size()) < atLeast)
    return std::string(field) + ": the story needs at least " + std::to_string(atLeast) + " picture" +
           (atLeast == 1 ? "" : "s") + ", it has " + std::to_string(sprites.size());
  const PictureLibrary& pictures = ctx.Get<PictureLibrary>();
  if (pictures.size() == 0) return {};  // a game without art (some tests) draws nothing anyway
  for (size_t i = 0; i < sprites.size(); ++i)
    if (!pictures.Find(sprites[i]))
      return std::string(field) + "[" + std::to_string(i) + "]: no picture named \"" + sprites[i] + "\"";
  return {};
}

}  // namespace story
}  // namespace df
