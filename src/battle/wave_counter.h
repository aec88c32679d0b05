// wave_counter.h — the wave as a number beside the wave bar's dots ("3/10"),
// so the player need not count dots to know how far the stage has gone.
#pragma once

#include <string>

#include "engine/scene/scene.h"

namespace df {

class Registry;
class EnemySpawner;
class Text;

class WaveCounter : public NamedComponent<WaveCounter> {
 public:
  static constexpr const char* kTypeName = "WaveCounter";
  // "n/total" for the 0-based wave index; an index past the end shows the last wave.
  static std::string Format(int waveIndex, int totalWaves);
  void Awake() override;
  void Update() override;
  static void Expose(Registry& r);

 private:
  EnemySpawner* spawner_ = nullptr;  // scene object "EnemySpawner"
  Text* text_ = nullptr;             // on this object
  int shownWave_ = -1, shownTotal_ = -1;
};

}  // namespace df
