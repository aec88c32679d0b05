// trigger_bench.cpp — the trigger sweep against the size of the crowd: a board
// full of items whose colliders only serve the merge query (nothing listens to
// their contacts), and a strip of enemies that listen for the character and the
// missiles but not for each other. Both move a little every frame, so the
// sweep never sees a frozen scene.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/context.h"
#include "engine/scene/physics.h"
#include "engine/scene/scene.h"

namespace df {
namespace {

constexpr int kEnemyLayer = 8;  // the battle's hit layer: enemies never meet each other

class Listener : public Component {
 public:
  void OnTriggerEnter2D(Collider2D&) override { ++hits; }
  int hits = 0;
};

class Wobble : public Component {
 public:
  void Update() override {
    phase_ += 0.05f;
    gameObject().transform.localPosition.x += 0.002f * std::sin(phase_);
  }

 private:
  float phase_ = 0;
};

struct Crowd {
  Context ctx;
  Scene scene{ctx};
  explicit Crowd(int items, int enemies) {
    scene.physics().SetLayersInteract(kEnemyLayer, kEnemyLayer, false);
    // Board: x -2.8..3.3, y -5..-0.5, items half a unit across, overlapping as a full board does.
    for (int i = 0; i < items; ++i) {
      GameObject* o = scene.CreateObject("item");
      const float u = static_cast<float>((i * 7919) % 1000) / 1000.f, v = static_cast<float>((i * 104729) % 997) / 997.f;
      o->transform.localPosition = {-2.8f + 6.1f * u, -5.f + 4.5f * v};
      o->AddComponent<Collider2D>()->radius = 0.25f;
      o->AddComponent<Wobble>();
    }
    // Strip: enemies queue from x 0.5 rightwards, a third of a unit apart, two lanes.
    for (int i = 0; i < enemies; ++i) {
      GameObject* o = scene.CreateObject("enemy");
      o->layer = kEnemyLayer;
      o->transform.localPosition = {0.5f + 0.33f * static_cast<float>(i / 2), 1.f + 0.4f * static_cast<float>(i % 2)};
      auto* c = o->AddComponent<Collider2D>();
      c->shape = Collider2D::Shape::Box;
      c->size = {0.6f, 0.8f};
      o->AddComponent<Listener>();
      o->AddComponent<Wobble>();
    }
    GameObject* hero = scene.CreateObject("character");
    hero->transform.localPosition = {0.f, 1.2f};
    hero->AddComponent<Collider2D>()->radius = 0.4f;
    for (int f = 0; f < 3; ++f) Frame();
  }
  void Frame() {
    ctx.time.Advance(1.f / 60.f);
    scene.Tick();
  }
};

// A whole frame of the crowd; the sweep is what grows with it.
void BM_TriggerSweepBoardItems(benchmark::State& state) {
  Crowd c(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) c.Frame();
  state.counters["items"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_TriggerSweepBoardItems)->Arg(100)->Arg(300)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_TriggerSweepEnemies(benchmark::State& state) {
  Crowd c(0, static_cast<int>(state.range(0)));
  for (auto _ : state) c.Frame();
  state.counters["enemies"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_TriggerSweepEnemies)->Arg(40)->Arg(160)->Arg(640)->Arg(1280)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace df
