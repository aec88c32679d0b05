// moment_banners.cpp — the stage-clear banner, the boss warning's words and
// the caption over the restart's black cover.
#include "battle/moment_banners.h"

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/automation/registry.h"
#include "engine/context.h"
#include "engine/math.h"
#include "engine/ui/ui.h"
#include "persistence/save_and_load.h"

namespace df {

namespace {

constexpr float kFadeIn = 0.25f;   // game seconds
constexpr float kFadeOut = 0.4f;   // game seconds
constexpr float kPopFrom = 0.6f;   // scale a popping banner starts at

// Overshoots a little and settles, as a stamp hitting the page.
float PopScale(float t) {
  const float p = Clamp01(t / kFadeIn);
  const float c = 1.70158f;
  const float q = p - 1.f;
  return kPopFrom + (1.f - kPopFrom) * (1.f + (c + 1.f) * q * q * q + c * q * q);
}

}  // namespace

std::vector<std::pair<Graphic*, float>> MomentBanners::DesignAlphas(GameObject* root) {
  std::vector<std::pair<Graphic*, float>> out;
  if (!root) return out;
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    for (auto& c : o.components())
      if (auto* g = dynamic_cast<Graphic*>(c.get())) out.push_back({g, g->color.a});
    for (auto& ch : o.children()) walk(*ch);
  };
  walk(*root);
  return out;
}

MomentBanners* MomentBanners::Find(Scene& scene) {
  // The class is final, so an exact type test finds what a cast would find,
  // without the cast's climb through every component's class tree (a stage
  // clear asks this of some 1,500 components).
  for (Component* c : scene.components())
    if (c && typeid(*c) == typeid(MomentBanners)) return static_cast<MomentBanners*>(c);
  return nullptr;
}

const char* MomentBanners::StageClearWords(int languageNum) {
  return languageNum == 1 ? "스테이지 클리어!" : "关卡通过!";
}
const char* MomentBanners::BossWarningWords(int languageNum) {
  return languageNum == 1 ? "보스 등장!" : "首领来袭!";
}
const char* MomentBanners::FallCaptionWords(int languageNum, bool stageWentBack) {
  if (stageWentBack) return languageNum == 1 ? "마왕이 쓰러졌습니다\n이전 스테이지로 돌아갑니다" : "魔王倒下了\n返回上一关";
  return languageNum == 1 ? "마왕이 쓰러졌습니다\n스테이지를 다시 시작합니다" : "魔王倒下了\n重新开始本关";
}

void MomentBanners::Start() {
  const int lang = SaveAndLoad::LanguageNum(ctx());
  if (stageClearText) stageClearText->text = StageClearWords(lang);
  if (bossWarningText) bossWarningText->text = BossWarningWords(lang);
  if (fallCaptionText) fallCaptionText->text = FallCaptionWords(lang, true);
  stageClearAlphas_ = DesignAlphas(stageClearBanner);
  fallAlphas_ = DesignAlphas(fallCaption);
}

void MomentBanners::StageCleared() {
  if (!stageClearBanner) return;
  StopCoroutine(stageClearRoutine_);
  stageClearRoutine_ = StartCoroutine(Play(stageClearBanner, stageClearAlphas_, 0.f, stageClearSeconds, true));
}

void MomentBanners::DemonFell(bool stageGoesBack) {
  if (!fallCaption) return;
  if (fallCaptionText) fallCaptionText->text = FallCaptionWords(SaveAndLoad::LanguageNum(ctx()), stageGoesBack);
  StopCoroutine(fallRoutine_);
  fallRoutine_ = StartCoroutine(Play(fallCaption, fallAlphas_, fallCaptionDelay, fallCaptionSeconds, false));
}

Routine MomentBanners::Play(GameObject* banner, const Alphas& design, float delay, float seconds, bool pop) {
  // Alphas are set from the design ones, so a banner cut short by the next starts clean.
  auto setAlpha = [&design](float f) {
    for (const auto& [g, a] : design) g->color.a = a * f;
  };
  if (delay > 0.f) co_await WaitSeconds{delay};
  banner->SetActive(true);
  float t = 0.f;
  while (t < seconds) {
    const float in = Clamp01(t / kFadeIn);
    const float out = Clamp01((seconds - t) / kFadeOut);
    setAlpha(std::min(in, out));
    const float s = pop ? PopScale(t) : 1.f;
    banner->transform.localScale = {s, s};
    co_await NextFrame{};
    t += ctx().time.deltaTime;
  }
  setAlpha(1.f);
  banner->transform.localScale = {1.f, 1.f};
  banner->SetActive(false);
}

void MomentBanners::Expose(Registry& r) {
  using M = MomentBanners;
  r.Component<M>(kTypeName)
      .Field("stageClearBanner", &M::stageClearBanner)
      .Field("stageClearText", &M::stageClearText)
      .Field("bossWarningText", &M::bossWarningText)
      .Field("fallCaption", &M::fallCaption)
      .Field("fallCaptionText", &M::fallCaptionText)
      .Field("stageClearSeconds", &M::stageClearSeconds)
      .Field("fallCaptionDelay", &M::fallCaptionDelay)
      .Field("fallCaptionSeconds", &M::fallCaptionSeconds)
      .Op("StageCleared", &M::StageCleared)
      .Op("DemonFell", &M::DemonFell);
}

}  // namespace df
