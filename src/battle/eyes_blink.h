// eyes_blink.h — blinking eyes on character art: after a random pause the
// eye pictures close for a moment and open again. Definitions: battle/eyes_blink.cpp.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/routine.h"
#include "engine/scene/scene.h"

namespace df {

class Registry;
class SpriteRenderer;

class EyesBlink : public NamedComponent<EyesBlink> {
 public:
  static constexpr const char* kTypeName = "EyesBlink";

  std::vector<SpriteRenderer*> eyes;  // the eye pictures to switch
  std::string OpenedEye;              // picture of the open eye
  std::string ClosedEye;              // picture of the closed eye
  float blinkDuration = 0.1f;         // seconds closed
  float blinkFrequencyMin = 2.f;      // seconds, shortest pause between blinks
  float blinkFrequencyMax = 5.f;      // seconds, longest pause between blinks
  float nextBlinkTime = 0.f;          // seconds until the next blink

  void SetSpritesToEyes(const std::string& eyeSprite);
  Routine BlinkCoroutine();
  void Start() override;
  void Update() override;
  static void Expose(Registry& r);
};

}  // namespace df
