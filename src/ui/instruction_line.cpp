// instruction_line.cpp — the one line every part uses for short messages:
// passing messages appear at once and fade; lasting ones are typed in and
// stay until replaced or hidden. Typing skips over rich-text tags, so a
// half-typed line never shows a broken "<color=…>".
#include <memory>

#include "engine/context.h"
#include "engine/ui/ui.h"
#include "ui/option_manager.h"

namespace df {

namespace {

// Byte offsets after each visible character (code points outside tags), so
// prefix k shows exactly k characters with every tag before them kept.
std::vector<size_t> VisibleCuts(const std::string& s) {
  std::vector<size_t> cuts{0};
  size_t i = 0;
  auto skipTags = [&] {
    while (i < s.size() && s[i] == '<') {
      const size_t close = s.find('>', i);
      if (close == std::string::npos) return;
      i = close + 1;
    }
  };
  skipTags();
  cuts[0] = i;
  while (i < s.size()) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    skipTags();
    cuts.push_back(i);
  }
  return cuts;
}

}  // namespace

void OptionManager::ShowInstruction(std::string text, bool temp) {
  if (!instruction || !instructionText) return;
  if (instructionAnimator) instructionAnimator->SetEnabled(temp);
  instruction->SetActive(false);
  typing_.Kill();
  fading_.Kill();
  instructionText->color.a = 1.f;
  instructionWhole = text;
  Tweens& tw = scene().tweens();
  if (temp) {
    instructionText->text = std::move(text);
    if (instructionAnimator) instructionAnimator->SetTrigger("Show");
    // Show, hold, fade out; real time, so a message shown under a pause panel still goes.
    Ref<Text> ref(instructionText);
    ObjectHandle line = instruction->handle();
    fading_ = tw.Float(&instructionText->gameObject(), 1.f, 0.f, instructionFadeTime,
                       [ref](float a) {
                         if (Text* t = ref.Get()) t->color.a = a;
                       })
                  .SetDelay(instructionHoldTime)
                  .SetRealTime()
                  .SetEase(Ease::Linear)
                  .OnComplete([line, ref] {
                    if (GameObject* o = line.Get()) o->SetActive(false);
                    if (Text* t = ref.Get()) t->color.a = 1.f;
                  });
  } else {
    instructionText->text.clear();
    auto cuts = std::make_shared<std::vector<size_t>>(VisibleCuts(text));
    auto full = std::make_shared<std::string>(std::move(text));
    const size_t chars = cuts->size() - 1;
    Ref<Text> ref(instructionText);
    typing_ = tw.Float(&instructionText->gameObject(), 0.f, static_cast<float>(chars),
                       static_cast<float>(chars) * 0.07f,
                       [ref, cuts, full, chars](float p) {
                         Text* t = ref.Get();
                         if (!t) return;
                         size_t k = static_cast<size_t>(p + 1e-4f);
                         if (k > chars) k = chars;
                         t->text.assign(*full, 0, k == chars ? full->size() : (*cuts)[k]);
                       })
                  .SetRealTime()
                  .SetEase(Ease::Linear);
  }
  instruction->SetActive(true);
}

void OptionManager::HideInstruction() {
  if (instruction) instruction->SetActive(false);
}

}  // namespace df
