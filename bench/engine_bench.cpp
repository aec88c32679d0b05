// engine_bench.cpp — the cost of one Scene::Tick of an idle scene: ~300
// objects, with the few dozen tweens, routines and colliders a quiet moment of
// play keeps running (looping idle animations, waiting timers, standing enemies).
#include <benchmark/benchmark.h>

#include "engine/context.h"
#include "engine/scene/physics.h"
#include "engine/scene/render_components.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/tween.h"

namespace df {
namespace {

// A behaviour with an Update that looks at its object, as most do when idle.
class Idle : public Component {
 public:
  void Update() override { seen_ += gameObject().transform.localPosition.x > 1e9f ? 1 : 0; }

 private:
  int seen_ = 0;
};

Routine Timer(float seconds) {
  for (;;) co_await WaitSeconds{seconds};
}

struct IdleScene {
  Context ctx;
  Scene scene{ctx};
  IdleScene() {
    GameObject* board = scene.CreateObject("Board");
    for (int i = 0; i < 300; ++i) {
      GameObject* o = scene.CreateObject("o" + std::to_string(i), i < 200 ? board : nullptr);
      o->transform.localPosition = {static_cast<float>(i % 20) * 0.4f, static_cast<float>(i / 20) * 0.4f};
      o->AddComponent<SpriteRenderer>()->sprite = "item";
      if (i % 5 == 0) o->AddComponent<Idle>();
      if (i % 8 == 0) {  // 38 trigger colliders, a few of them touching
        o->AddComponent<Collider2D>()->radius = 0.3f;
      }
      if (i % 12 == 0) o->AddComponent<Idle>()->StartCoroutine(Timer(0.5f + 0.01f * i));  // 25 routines
      if (i % 10 == 0)                                                                   // 30 looping tweens
        scene.tweens().Scale(o, {1.1f, 1.1f}, 0.6f).SetLoops(-1, true).SetEase(Ease::SineInOut);
    }
    for (int i = 0; i < 120; ++i) Frame();  // past every first frame
  }
  void Frame() {
    ctx.time.Advance(1.f / 60.f);
    scene.Tick();
  }
};

void BM_IdleSceneTick(benchmark::State& state) {
  IdleScene s;
  for (auto _ : state) s.Frame();
  state.counters["objects"] = 301;
  state.counters["tweens"] = static_cast<double>(s.scene.tweens().activeCount());
  state.counters["routines"] = static_cast<double>(s.scene.routines().count());
}
BENCHMARK(BM_IdleSceneTick);

}  // namespace
}  // namespace df
