// moment_banners.h — the battle's key moments, made hard to miss: a banner
// when a stage is cleared, the word "boss" on the warning before the boss
// wave, and, over the black cover after a death, a caption saying the demon
// fell and the stage went back. Presentation only: nothing here changes what
// the battle does. Definitions: battle/moment_banners.cpp.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/routine.h"
#include "engine/scene/scene.h"

namespace df {

class Registry;
class Text;
class Graphic;

class MomentBanners final : public NamedComponent<MomentBanners> {
 public:
  static constexpr const char* kTypeName = "MomentBanners";

  // The first in the scene, or null (scenes built for tests may have none).
  static MomentBanners* Find(Scene& scene);

  GameObject* stageClearBanner = nullptr;  // shown for stageClearSeconds after a boss kill
  Text* stageClearText = nullptr;
  Text* bossWarningText = nullptr;         // the words on the warning sign
  GameObject* fallCaption = nullptr;       // over the black cover of the restart
  Text* fallCaptionText = nullptr;
  float stageClearSeconds = 2.2f;          // game seconds on screen, pop and fade included
  float fallCaptionDelay = 0.3f;           // game seconds after the restart's fade begins
  float fallCaptionSeconds = 2.5f;         // until it has faded out with the cover

  // The texts of the language in force (1 Korean, 0 the other set).
  static const char* StageClearWords(int languageNum);
  static const char* BossWarningWords(int languageNum);
  // After a death: the stage went back one, or (on the first stage of a land) starts again.
  static const char* FallCaptionWords(int languageNum, bool stageWentBack);

  void StageCleared();  // the boss of the stage is dead and the stage advanced
  // The restart after a death has begun to fade to black; the stage goes back
  // one unless it is the first of its land.
  void DemonFell(bool stageGoesBack);

  void Start() override;
  static void Expose(Registry& r);

 private:
  using Alphas = std::vector<std::pair<Graphic*, float>>;
  // Every picture and text below root, with the alpha it was designed with.
  static Alphas DesignAlphas(GameObject* root);
  // Fades the banner's pictures and texts in, holds, and fades them out,
  // popping the banner from a smaller scale when `pop` is set.
  Routine Play(GameObject* banner, const Alphas& design, float delay, float seconds, bool pop);
  Alphas stageClearAlphas_;
  Alphas fallAlphas_;
  uint32_t stageClearRoutine_ = 0;
  uint32_t fallRoutine_ = 0;
};

}  // namespace df
