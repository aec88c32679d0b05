// waves.cpp — the spawner's waves: the mutation chance, placing one wave
// (the final boss, normal enemies, the boss), counting the dead, moving on
// to the next wave and the wave marker.
#include <algorithm>

#include "battle/battle_content.h"
#include "battle/battle_links.h"
#include "battle/enemy_controller.h"
#include "battle/enemy_spawner.h"
#include "battle/game_manager.h"
#include "battle/moment_banners.h"
#include "core/data_manager.h"
#include "core/object_pooler.h"
#include "core/saturating.h"
#include "engine/context.h"
#include "engine/scene/render_components.h"
#include "engine/scene/tween.h"
#include "engine/ui/ui.h"
#include "shop/shop_manager.h"

namespace df {

namespace {
// Drives the battle from wave to wave and stage to stage. StartWave launches a coroutine that
// waits, counts the wave and places its enemies one by one; each death then comes back through
// ReduceEnemyCount. When the count reaches zero, either DecideNextWave starts the next wave or,
// after the last one, the stage goes up and StartNewStage takes over. The shared state is
// currentSpawnedNumber, waveProgressing and lastWave: together they decide whether an empty field
// means the wave is over, so they must change in step.
int Stage(Context& ctx) {
  const DataManager* dm = DataManager::Instance(ctx);
  // A stage below 0 only comes from a hand-set field; play it as the first.
  return dm ? std::max(0, dm->currentStage) : 0;
}
}  // namespace

void EnemySpawner::Awake() {
  Scene& s = scene();
  if (GameObject* o = s.FindAny("GameManager")) gameManager = o->GetComponent<GameManager>();
  if (GameObject* o = s.FindAny("ShopManager")) shopManager = o->GetComponent<ShopManager>();
  // The marker's resting place is recorded before any wave moves it, for ResetWavePos to restore.
  if (currentPosUI) initWavePosUI = currentPosUI->anchoredPosition;

  // The spawn tables and lanes are content: they were checked when the content loaded.
  if (!enemyObjectPooler)
    if (GameObject* o = s.FindAny("EnemyObjectPooler")) enemyObjectPooler = o->GetComponent<ObjectPooler>();
  const BattleContent& content = ctx().Get<BattleContent>();
  if (content.loaded) {
    // One pool per enemy template; the pooler fills them when it starts.
    if (enemyObjectPooler && enemyObjectPooler->pools.empty())
      for (const EnemyTemplate& t : content.templates)
        enemyObjectPooler->pools.push_back({t.tag, "enemy_" + t.tag, t.poolSize, {}});
    enemyNames = content.enemyNames;
    mutationEnemyNames = content.mutationEnemyNames;
    // Lanes already assigned take precedence; otherwise one child object is made per lane in the
    // content.
    if (spawnPos.empty()) {
      for (size_t i = 0; i < content.spawnLanes.size(); ++i) {
        GameObject* lane = s.CreateObject("SpawnPos" + std::to_string(i), &gameObject());
        lane->SetPosition(content.spawnLanes[i]);
        spawnPos.push_back(lane);
      }
    }
  }
}

void EnemySpawner::Start() {
  const DataManager* dm = DataManager::Instance(ctx());
  // While tutorialOrder is 0 no wave starts from here.
  if (dm && dm->tutorialOrder != 0) StartWave();
}

// Stopping first leaves one wave coroutine at a time. StartNewStage is itself a coroutine of this
// spawner, so it calls this as its last act.
void EnemySpawner::StartWave() {
  CalculateMutationSpawnPossibilty();
  StopAllCoroutines();
  StartCoroutine(SpawnOneWaveEnemy());
}

// The chance grows every 50 stages: with a base of 0.1 and a step of 0.05, stage 120 gives 0.1 +
// 0.05 * 2 = 0.2. It is capped at 1.
void EnemySpawner::CalculateMutationSpawnPossibilty() {
  currentMutationSpawnPossibility =
      std::min(basicMutationSpawnPossibility +
                   multipleMutationSpawnPossibilityByTheme * static_cast<float>(Stage(ctx()) / 50),
               1.f);
}

// lane must be a valid index into spawnPos. Without a pooler, lanes or a pooled object the result
// is null.
GameObject* EnemySpawner::Place(const std::string& tag, int lane) {
  if (!enemyObjectPooler || spawnPos.empty()) return nullptr;
  GameObject* lanePos = spawnPos[static_cast<size_t>(lane)];
  GameObject* e = enemyObjectPooler->GetPooledObject(tag, lanePos ? lanePos->position() : Vec2{}, 0.f);
  if (!e) return nullptr;
  if (auto* ec = e->GetComponent<EnemyController>(); ec && ec->bodySprite) ec->bodySprite->sortingOrder = lane;
  return e;
}

Routine EnemySpawner::SpawnOneWaveEnemy() {
  // Raised before the first wait, so DecideNextWave refuses to move on until this wave has been
  // placed.
  waveProgressing = true;
  if (firstWave) {
    co_await WaitSeconds{4.5f};
    firstWave = false;
  } else {
    co_await WaitSeconds{2.5f};
  }
  Random& rnd = ctx().random;
  const int stage = Stage(ctx());
  // Holds on the last wave of stages 49, 99 and so on, where the final boss comes alone: 49 / 50 =
  // 0 picks efb0 and 99 / 50 = 1 picks efb1.
  if (SaturatingAdd(stage, 1) % 50 == 0 && lastWave) {
    co_await WaitSeconds{0.7f};
    Place((stage / 50) % 2 == 1 ? "efb1" : "efb0", 0);
    // Place() set the lane as the drawing order; the final boss stands on lane 0 anyway.
    currentSpawnedNumber += 1;
    if (gameManager) gameManager->FinalBattle();
    waveProgressing = false;
    co_return;
  }
  const int theme = gameManager ? gameManager->currentThemeNumber : 0;
  // The cast turns a negative theme into a huge number, so it fails this test as well. With no row
  // or no lanes the wave ends without enemies.
  if (static_cast<size_t>(theme) >= enemyNames.size() || spawnPos.empty()) {
    waveProgressing = false;
    co_return;
  }
  const EnemyName& row = enemyNames[static_cast<size_t>(theme)];
  // The upper bound is exclusive, hence the + 1: limits of 3 and 5 give 3, 4 or 5 enemies.
  const int amount = rnd.Range(row.minWaveSpawnAmount, row.maxWaveSpawnAmount + 1);
  // The whole wave is counted up front, so quick kills cannot empty it early: with 5 due and 2
  // dead, 3 remain even if they have not appeared.
  currentSpawnedNumber += amount;
  const int lanes = static_cast<int>(spawnPos.size());
  for (int i = 0; i < amount; ++i) {
    co_await WaitSeconds{rnd.Range(0.1f, 0.4f)};
    const int lane = rnd.Range(0, lanes);
    std::string tag;
    const std::vector<std::string>* mutations =
        static_cast<size_t>(theme) < mutationEnemyNames.size() ? &mutationEnemyNames[static_cast<size_t>(theme)].names
                                                               : nullptr;
    // Mutations begin at stage 6, and a theme without any falls through to the ordinary species.
    if (stage > 5 && rnd.Range(0.f, 1.f) < currentMutationSpawnPossibility && mutations && !mutations->empty()) {
      tag = (*mutations)[static_cast<size_t>(rnd.Range(0, static_cast<int>(mutations->size())))];
    } else {
      // The place within the ten stages of a theme selects the species range: stage 23 reads entry
      // 3, and limits of 1 and 3 there choose among names 1 to 3.
      const size_t p = static_cast<size_t>(stage % 10);
      const int k = rnd.Range(row.minSpecies[p], row.maxSpecies[p] + 1);
      tag = row.names[static_cast<size_t>(k)];
    }
    Place(tag, lane);
  }
  if (!lastWave) {
    waveProgressing = false;
    co_return;
  }
  co_await WaitSeconds{0.7f};
  const int lane = rnd.Range(0, lanes);
  // The tenth stage of a theme, such as 9 or 19, gets b1 and the others b0.
  Place(stage % 10 == 9 ? row.b1 : row.b0, lane);
  currentSpawnedNumber += 1;
  waveProgressing = false;
}

void EnemySpawner::ReduceEnemyCount() {
  // After the demon's death the count is left alone; ResetSpawner zeroes it on restart.
  if (gameManager && gameManager->playerDead) return;
  currentSpawnedNumber -= 1;
  if (currentSpawnedNumber > 0) return;
  // The boss is counted only when it is placed: a boss wave wiped out before
  // its boss appears is not a cleared stage.
  if (lastWave && waveProgressing) return;
  if (!lastWave) {
    DecideNextWave();
    return;
  }
  // Remembered before SetTheme, so the old and new themes can be compared below.
  const int theme = gameManager ? gameManager->currentThemeNumber : 0;
  if (DataManager* dm = DataManager::Instance(ctx())) {
    dm->currentStage += 1;
    if (dm->farthestStage < dm->currentStage) dm->farthestStage = dm->currentStage;
  }
  if (gameManager) gameManager->SetTheme();
  ShopHaveToChangeTextByTheme(scene());
  // Must come before StartNewStage is started, or it would be stopped along with the rest.
  StopAllCoroutineInSpawner();
  const bool changed = gameManager && gameManager->currentThemeNumber != theme;
  // A change of theme waits 3 seconds instead of 1 and takes the longer path through the black
  // screen.
  StartCoroutine(StartNewStage(changed, changed ? 3.f : 1.f));
  if (MomentBanners* m = MomentBanners::Find(scene())) m->StageCleared();
}

void EnemySpawner::DecideNextWave() {
  if ((gameManager && gameManager->playerDead) || waveProgressing) return;
  if (currentWaveNumber >= totalWaveNumber - 1) return;
  currentWaveNumber += 1;
  // Waves count from 0, so with 10 in total the step from 8 to 9 marks the last one.
  if (currentWaveNumber >= totalWaveNumber - 1) {
    lastWave = true;
    if (warningGB) warningGB->SetActive(true);
  }
  // The marker and StartWave both follow the increase, so they work with the new wave number and
  // lastWave.
  MoveNextWave();
  StartWave();
}

void EnemySpawner::MoveNextWave() {
  if (!currentPosUI) return;
  // Each wave is 23 units further along: wave 1 ends at 47 and wave 9 at 231.
  const Vec2 end{23.f * static_cast<float>(currentWaveNumber) + 24.f, 3.4f};
  RectTransform* rt = currentPosUI;
  scene().tweens().AnchorPos(rt, end, 1.f).SetEase(Ease::Linear);
}

void EnemySpawner::ResetWavePos() {
  if (currentPosUI) currentPosUI->anchoredPosition = initWavePosUI;
}

// Returns to the first wave of the current stage but starts nothing; callers follow it with
// StartWave. ResetText here brings the stage label up to date.
void EnemySpawner::ResetSpawner() {
  currentSpawnedNumber = 0;
  currentWaveNumber = 0;
  ResetWavePos();
  if (gameManager) gameManager->ResetText();
  lastWave = false;
  firstWave = true;
}

void EnemySpawner::StopAllCoroutineInSpawner() { StopAllCoroutines(); }

}  // namespace df
