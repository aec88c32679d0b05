// drops_controller.h — a gold or gem drop: tossed back by an impulse, it
// lands on the ground line, then flies to its counter and pays on arrival.
// Definitions: battle/drops_controller.cpp.
#pragma once

#include "core/money.h"
#include "core/object_pooler.h"
#include "engine/math.h"
#include "engine/scene/scene.h"
#include "engine/scene/tween.h"

namespace df {

class Registry;
class Animator;
class Rigidbody2D;
class GameManager;

class DropsController : public NamedComponent<DropsController>, public IPooledObject {
 public:
  static constexpr const char* kTypeName = "DropsController";

  Animator* goldImage = nullptr;     // found: "goldImageUI" (trigger "Earn")
  Animator* gemImage = nullptr;      // found: "gemImageUI"
  Vec2 goldUIPos;                    // world position of the gold counter's icon
  Vec2 gemUIPos;                     // world position of the gem counter's icon
  Rigidbody2D* rigid2d = nullptr;    // own body
  GameManager* gameManager = nullptr;  // found: "GameManager"
  Money rewardGoldAmount;            // gold paid by a gold drop
  int rewardGemAmount = 0;           // gems paid by a gem drop
  bool gem = false;                  // the gem drop ("d1"), else gold ("d0")
  float landDepth = 0.45f;           // world units below the toss point where it lands

  void Awake() override;
  void OnObjectSpawn() override;
  void Update() override;
  void OnDisable() override;
  void GetCoin();
  void GetGem();

  static void Expose(Registry& r);

 private:
  Routine Flight();
  float groundY_ = 0.f;              // world y it lands on
  bool flying_ = false;              // on its way to the counter
  float gravityScale_ = 1.f;         // the template's gravity, restored at each toss
  Tween flight_;
};

}  // namespace df
