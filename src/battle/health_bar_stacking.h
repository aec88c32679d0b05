// health_bar_stacking.h — enemies that bunch up on one spot would pile their
// health bars into one unreadable smear; where bars overlap only the front
// enemy's is drawn (a boss's first, then the nearer lane, then the one nearer
// the demon). Drawing only: the bars' objects stay shown as the battle sets
// them, and their renderers are switched back on as soon as the crowd parts.
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/scene/scene.h"

namespace df {

class Registry;
class ObjectPooler;

struct HealthBarBox {
  Vec2 centre;      // world units
  Vec2 half;        // half width and height, world units
  bool boss = false;
  int lane = 0;     // the body's drawing order: a higher lane is drawn in front
};

// For each bar, whether it is drawn: a bar is hidden when it overlaps a bar
// that stands in front of it and is itself drawn.
std::vector<bool> FrontHealthBars(const std::vector<HealthBarBox>& bars);

class HealthBarStacking : public NamedComponent<HealthBarStacking> {
 public:
  static constexpr const char* kTypeName = "HealthBarStacking";
  float gap = 0.03f;  // world units kept clear between two drawn bars
  void Start() override;
  void Update() override;
  static void Expose(Registry& r);

 private:
  ObjectPooler* enemies_ = nullptr;  // scene object "EnemyObjectPooler"
};

}  // namespace df
