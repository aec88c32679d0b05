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

namespace {
// Out of line: inlined, the rare rewrite made the every-frame test save and
// restore registers around it.
[[gnu::noinline]] void Show(Text& text, int wave, int total) { text.text = WaveCounter::Format(wave, total); }
}  // namespace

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
  Show(*text_, shownWave_, shownTotal_);
}

void WaveCounter::Expose(Registry& r) { r.Component<WaveCounter>(kTypeName); }

}  // namespace df
