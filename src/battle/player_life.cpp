// player_life.cpp — damage taken, the hurt face, the potion timer, death and
// the restart after death.
#include "battle/battle_links.h"
#include "battle/enemy_spawner.h"
#include "battle/fade.h"
#include "battle/floating_numbers.h"
#include "battle/game_manager.h"
#include "battle/moment_banners.h"
#include "core/data_manager.h"
#include "engine/context.h"
#include "engine/ui/events.h"
#include "engine/scene/render_components.h"
#include "engine/ui/ui.h"

namespace df {

void GameManager::TakeDamage(Money damage) {
  if (invincible) return;
  // The damage-taken line is not clamped here; its maximum level keeps it below 1.
  const Money taken = damage * Money(static_cast<double>(1.f - UpgradeAmount(4)));
  currentHP = currentHP - taken;
  // Hits during the 0.4 seconds of a hurt face do not restart it, and the rage face is not
  // replaced by it.
  if (rageBouns <= 1.f && !damagedFace) {
    damagedFaceRoutine_ = StartCoroutine(DamagedFace());
    damagedFace = true;
  }
  if (currentHP <= Money(0)) {
    currentHP = Money(0);
    // Further hits on a dead demon leave health at zero without starting a second death.
    if (!playerDead) PlayerDead();
  }
  ResetHPBar();
}

Routine GameManager::DamagedFace() {
  ShowEye(1);
  co_await WaitSeconds{0.4f};
  damagedFace = false;
  // Rage is read after the wait, so a rage begun meanwhile gets its own face.
  ShowEye(rageBouns > 1.f ? 2 : 0);
}

namespace {
Routine CallLater(GameManager* gm, float seconds) {
  co_await WaitSeconds{seconds};
  gm->RestartGame();
}
}  // namespace

void GameManager::PlayerDead() {
  battle_sound::PlayerDie(scene());
  if (playerAnimator) playerAnimator->SetTrigger("die");
  playerDead = true;
  ShowEye(1);
  // Has to come before CallLater is started, or the restart would be stopped too. It can also cut
  // DamagedFace short, which is why the restart resets the face and its flag itself.
  StopAllCoroutines();
  if (spawner) spawner->StopAllCoroutineInSpawner();
  StartCoroutine(CallLater(this, 3.5f));
}

void GameManager::RestartGame() { StartCoroutine(RestartGameCor()); }

Routine GameManager::RestartGameCor() {
  Image* cover = fadeInOut ? fadeInOut->GetComponent<Image>() : nullptr;
  if (fadeInOut) fadeInOut->SetActive(true);
  if (MomentBanners* m = MomentBanners::Find(scene())) {
    const DataManager* dm = DataManager::Instance(ctx());
    m->DemonFell(dm && dm->currentStage % 10 != 0 && dm->currentStage > 0);  // as the step below decides
  }
  co_await FadeImages(ctx(), cover, nullptr, kClear, kBlack, 1.f);

  // With the screen black: a death costs one stage, except on the first stage of a theme.
  const int theme = currentThemeNumber;
  if (DataManager* dm = DataManager::Instance(ctx())) {
    // Stage 23 becomes 22, while 20 and 0 stay. The clamp below catches a negative stage such as
    // -3.
    if (dm->currentStage % 10 != 0) {
      dm->currentStage -= 1;
      if (dm->currentStage < 0) dm->currentStage = 0;
    }
  }
  SetTheme();
  if (theme != currentThemeNumber) needToThemeChange = true;
  if (needToThemeChange) {
    ChangeThemeBackground();
    needToThemeChange = false;
  }
  // The tag sits on a child of the enemy, so the parent is the object to switch off.
  for (GameObject* hit : scene().FindGameObjectsWithTag("Enemy"))
    if (GameObject* enemy = hit->parent()) enemy->SetActive(false);
  if (finalBackground) finalBackground->SetActive(false);
  if (Camera* cam = scene().events().mainCamera();
      cam && static_cast<size_t>(currentThemeNumber) < backgroundDefaultColor.size())
    cam->backgroundColor = backgroundDefaultColor[static_cast<size_t>(currentThemeNumber)];
  if (playerBody) playerBody->transform.localRotation = 0.f;
  if (playerAnimator) {
    playerAnimator->SetTrigger("run");
    playerAnimator->SetBool("notRun", false);
  }
  playerDead = false;
  ShowEye(0);
  damagedFace = false;
  currentHP = finalHP;
  ResetHPBar();
  ResetText();
  // PlayerDead stopped these loops, so they are started afresh.
  StartCoroutine(BackgroundMoveCor());
  StartCoroutine(ActivePortion());
  adChestSpawned = false;
  if (adChest) adChest->SetActive(false);
  StartCoroutine(SpawnAdChest());
  if (spawner) {
    // The reset precedes StartWave because it sets firstWave, which gives the longer 4.5 second
    // lead while the screen clears.
    spawner->ResetSpawner();
    spawner->StartWave();
  }

  co_await WaitSeconds{1.f};
  battle_sound::PlayerRestart(scene());
  if (reviveEffect) reviveEffect->SetActive(true);
  co_await FadeImages(ctx(), cover, nullptr, kBlack, kClear, 0.75f);
  if (fadeInOut) fadeInOut->SetActive(false);
  co_await WaitSeconds{3.5f};
  if (reviveEffect) reviveEffect->SetActive(false);
}

Routine GameManager::ActivePortion() {
  for (;;) {
    co_await WaitSeconds{portionDrinkCoolTime};
    battle_sound::GetPotion(scene());
    if (playerPortionSpriteRenderer) playerPortionSpriteRenderer->gameObject().SetActive(true);
    const Money before = currentHP;
    currentHP = currentHP + finalRegeneration;
    ResetHPBar();
    // ResetHPBar has capped the health by now: at 95 of 100, a regeneration of 10 shows as 5.
    ShowHealNumber(*this, currentHP - before);  // what he gained, after the cap
  }
}

}  // namespace df
