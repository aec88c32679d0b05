// stage_change.cpp — the change of stage after a boss: the pause, and for a
// new theme the fade to black, the new landscape, the full heal, the stage
// map (not for theme 0) and the music change.
#include "battle/battle_links.h"
#include "battle/enemy_spawner.h"
#include "battle/fade.h"
#include "battle/game_manager.h"
#include "engine/context.h"
#include "engine/ui/ui.h"

namespace df {

Routine EnemySpawner::StartNewStage(bool changeTheme, float delay) {
  co_await WaitSeconds{delay};
  GameManager* gm = gameManager;
  if (gm && gm->playerDead) co_return;
  if (!changeTheme || !gm) {
    ResetSpawner();
    StartWave();
    co_return;
  }
  Image* cover = gm->fadeInOut ? gm->fadeInOut->GetComponent<Image>() : nullptr;
  if (gm->fadeInOut) gm->fadeInOut->SetActive(true);
  co_await FadeImages(ctx(), cover, nullptr, kClear, kBlack, 1.f);
  gm->ChangeThemeBackground();
  gm->currentHP = gm->finalHP;
  gm->ResetHPBar();
  gm->adChestSpawned = false;
  if (gm->adChest) gm->adChest->SetActive(false);
  if (gm->currentThemeNumber != 0) {
    gm->StartCoroutine(gm->MoveNextThemeMapIcon());
    battle_sound::FadeOutAndPlayMusic(scene(), 4.f, true);
    co_await WaitSeconds{6.f};
  } else {
    battle_sound::FadeOutAndPlayMusic(scene(), 2.f, true);
    co_await WaitSeconds{2.f};
  }
  co_await FadeImages(ctx(), cover, nullptr, kBlack, kClear, 0.5f);
  if (gm->fadeInOut) gm->fadeInOut->SetActive(false);
  ResetSpawner();
  StartWave();
}

}  // namespace df
