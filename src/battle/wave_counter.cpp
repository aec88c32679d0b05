// wave_counter.cpp — the "n/10" beside the wave bar.
#include "battle/wave_counter.h"

#include <algorithm>

#include "battle/enemy_spawner.h"
#include "engine/automation/registry.h"
#include "engine/ui/ui.h"

namespace df {

std::string WaveCounter::Format(int waveIndex, int totalWaves) {
  const int total = std::max(totalWaves, 1);
  const int n = std::clamp(waveIndex + 1, 1, total);
  return std::to_string(n) + "/" + std::to_string(total);
}

void WaveCounter::Awake() {
  text_ = gameObject().GetComponent<Text>();
  if (GameObject* o = scene().FindAny("EnemySpawner")) spawner_ = o->GetComponent<EnemySpawner>();
}

void WaveCounter::Update() {
  if (!text_ || !spawner_) return;
  // The text changes a few times a stage; rewrite it only then.
  if (spawner_->currentWaveNumber == shownWave_ && spawner_->totalWaveNumber == shownTotal_) return;
  shownWave_ = spawner_->currentWaveNumber;
  shownTotal_ = spawner_->totalWaveNumber;
  text_->text = Format(shownWave_, shownTotal_);
}

void WaveCounter::Expose(Registry& r) { r.Component<WaveCounter>(kTypeName); }

}  // namespace df
