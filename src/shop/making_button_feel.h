// making_button_feel.h — the making button answers every tap: its hammer
// strikes when an item is produced, knocks lightly on a speed-up tap, and a
// speed-up tap shows what it gained ("-1초") rising from the button. Drawing
// only: production itself is ShopManager's (board/production.cpp).
#pragma once

#include <cstdint>
#include <string>

#include "engine/math.h"
#include "engine/scene/scene.h"
#include "engine/scene/tween.h"

namespace df {

class Registry;
class Text;
class RectTransform;

class MakingButtonFeel : public NamedComponent<MakingButtonFeel> {
 public:
  static constexpr const char* kTypeName = "MakingButtonFeel";

  GameObject* hammer = nullptr;        // the making button's hammer (its Animator takes "Earn" on a speed-up)
  RectTransform* makingButton = nullptr;  // where the gain rises from
  Text* gainText = nullptr;            // the gain, on a canvas above the shop
  float gainRise = 70.f;               // reference pixels the gain rises
  float gainSeconds = 0.7f;            // real seconds it shows

  // "-1초" / "-1秒": seconds taken off the timer, in the language's unit.
  static std::string GainWords(float seconds, int languageNum);

  void Start() override;
  void Update() override;
  static void Expose(Registry& r);

  void Strike();   // an item was produced
  void Knock();    // a speed-up tap
  void ShowGain();

 private:
  float restRotation_ = 0.f;
  int seenMade_ = -1;            // DataManager.totalMakingItemCount last seen
  Tween gainMove_;
};

}  // namespace df
