// battle_links.cpp — forwards the battle's calls to the shop and the sound
// manager. Until those components exist in the scene the calls do nothing.
#include "battle/battle_links.h"

#include "battle/game_manager.h"

namespace df {

float ShopUpgradeAmount(const GameManager&, int) { return 0.f; }
void ShopHaveToChangeTextByTheme(Scene&) {}

namespace battle_sound {
void PlayerAttack(Scene&, int) {}
void PlayerCriticalAttack(Scene&) {}
void PlayerDie(Scene&) {}
void PlayerRestart(Scene&) {}
void GetPotion(Scene&) {}
void EnemyDie(Scene&) {}
void EnemyBossDie(Scene&) {}
void GetCoin(Scene&) {}
void GetGem(Scene&) {}
void ShadowMissileExplosion(Scene&) {}
void MetorExplosion(Scene&) {}
void Warning(Scene&) {}
void FadeOutAndPlayMusic(Scene&, float, bool) {}
}  // namespace battle_sound

}  // namespace df
