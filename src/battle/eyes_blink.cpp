// eyes_blink.cpp — the blink timer and one blink.
#include "battle/eyes_blink.h"

#include "engine/context.h"
#include "engine/automation/registry.h"
#include "engine/scene/render_components.h"

namespace df {

// Null entries in eyes are skipped, so an unset slot does no harm.
void EyesBlink::SetSpritesToEyes(const std::string& eyeSprite) {
  for (SpriteRenderer* e : eyes)
    if (e) e->sprite = eyeSprite;
}

// Keep blinkDuration below blinkFrequencyMin: blinks that overlap would let the earlier one reopen
// the eyes while the later still holds them closed.
Routine EyesBlink::BlinkCoroutine() {
  SetSpritesToEyes(ClosedEye);
  co_await WaitSeconds{blinkDuration};
  SetSpritesToEyes(OpenedEye);
}

void EyesBlink::Start() {
  // Art that names no eyes blinks its own picture (the demon's eyelid overlay).
  if (eyes.empty())
    if (auto* own = gameObject().GetComponent<SpriteRenderer>()) eyes.push_back(own);
  // Without this first draw the countdown would start from the default 0 and the eyes would close
  // on the first frame that takes time.
  nextBlinkTime = ctx().random.Range(blinkFrequencyMin, blinkFrequencyMax);
}

void EyesBlink::Update() {
  nextBlinkTime -= ctx().time.deltaTime;
  if (nextBlinkTime < 0.f) {
    StartCoroutine(BlinkCoroutine());
    // The pause runs from the closing, not the reopening: a draw of 2 s with 0.1 s closed leaves
    // the eyes open about 1.9 s.
    nextBlinkTime = ctx().random.Range(blinkFrequencyMin, blinkFrequencyMax);
  }
}

void EyesBlink::Expose(Registry& r) {
  r.Component<EyesBlink>(kTypeName)
      .Field("eyes", &EyesBlink::eyes)
      .Field("OpenedEye", &EyesBlink::OpenedEye)
      .Field("ClosedEye", &EyesBlink::ClosedEye)
      .Field("blinkDuration", &EyesBlink::blinkDuration)
      .Field("blinkFrequencyMin", &EyesBlink::blinkFrequencyMin)
      .Field("blinkFrequencyMax", &EyesBlink::blinkFrequencyMax)
      .Field("nextBlinkTime", &EyesBlink::nextBlinkTime)
      .Op("SetSpritesToEyes", &EyesBlink::SetSpritesToEyes)
      .OpFn("BlinkCoroutine", [](EyesBlink& e) { e.StartCoroutine(e.BlinkCoroutine()); });
}

}  // namespace df
