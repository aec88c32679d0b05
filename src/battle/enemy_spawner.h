// enemy_spawner.h — the battle's progress: waves of a stage, the boss, the
// final boss, the wave marker, the warning and the stage change.
//
// Member definitions: battle/waves.cpp (waves, counting, marker) and
// battle/stage_change.cpp (the stage clear and the change of stage).
#pragma once

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"

namespace df {

class Registry;
class ObjectPooler;
class GameManager;
class ShopManager;
class RectTransform;

// One spawn table row per theme.
struct EnemyName {
  std::vector<std::string> names;   // pool tags of the theme's normal species
  std::string b0;                   // the theme's boss
  std::string b1;                   // the boss of the theme's tenth stage
  std::vector<int> minSpecies;      // per stage position 0..9: lowest index into names
  std::vector<int> maxSpecies;      // per stage position 0..9: highest index (inclusive)
  int minWaveSpawnAmount = 1;       // fewest enemies per wave
  int maxWaveSpawnAmount = 1;       // most enemies per wave (inclusive)
  static void Expose(Registry& r);
};

struct MutationEnemyName {
  std::vector<std::string> names;   // pool tags of the theme's mutation species
  static void Expose(Registry& r);
};

class EnemySpawner : public NamedComponent<EnemySpawner> {
 public:
  static constexpr const char* kTypeName = "EnemySpawner";

  ObjectPooler* enemyObjectPooler = nullptr;  // all enemies, one pool tag per species
  GameManager* gameManager = nullptr;         // found: "GameManager"
  ShopManager* shopManager = nullptr;         // found: "ShopManager"
  RectTransform* currentPosUI = nullptr;      // the wave marker
  Vec2 initWavePosUI;                         // the marker's anchored position at creation
  std::vector<GameObject*> spawnPos;          // spawn lanes on the right of the strip
  GameObject* warningGB = nullptr;            // shown when the last wave begins

  int totalWaveNumber = 10;                   // waves per stage
  int currentWaveNumber = 0;                  // 0-based wave of the stage
  bool lastWave = false;                      // the current wave is the boss wave
  bool firstWave = true;                      // the next wave is the stage's first
  bool waveProgressing = false;               // enemies of the wave are still being placed
  std::vector<EnemyName> enemyNames;          // spawn table per theme
  std::vector<MutationEnemyName> mutationEnemyNames;  // mutation species per theme
  int currentSpawnedNumber = 0;               // enemies of the wave not yet dead
  float basicMutationSpawnPossibility = 0.05f;          // base mutation chance
  float multipleMutationSpawnPossibilityByTheme = 0.2f;  // added per completed 50-stage cycle
  float currentMutationSpawnPossibility = 0.f;          // chance for the current wave

  void StartWave();
  void CalculateMutationSpawnPossibilty();
  Routine SpawnOneWaveEnemy();
  void ReduceEnemyCount();
  void DecideNextWave();
  void MoveNextWave();
  void ResetWavePos();
  void ResetSpawner();
  void StopAllCoroutineInSpawner();
  Routine StartNewStage(bool changeTheme, float delay);

  void Awake() override;
  void Start() override;
  static void Expose(Registry& r);

 private:
  // Places one enemy of `tag` at lane `lane` with that drawing order.
  GameObject* Place(const std::string& tag, int lane);
};

}  // namespace df
