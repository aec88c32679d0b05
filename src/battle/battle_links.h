// battle_links.h — the few calls the battle makes into the shop and the sound
// manager, gathered in one place so that the battle's own files stay free of
// the other folders' headers.
#pragma once

#include <string>

namespace df {

class Scene;
class GameManager;

// Upgrade line i of the shop: increaseAmount × level, in single precision.
float ShopUpgradeAmount(const GameManager& gm, int line);
// Tells the shop that the theme-dependent texts must follow the stage.
void ShopHaveToChangeTextByTheme(Scene& scene);

// One-shot effects and music of the sound manager, one per battle event.
namespace battle_sound {
void PlayerAttack(Scene& s, int sfxNumber);
void PlayerCriticalAttack(Scene& s);
void PlayerDie(Scene& s);
void PlayerRestart(Scene& s);
void GetPotion(Scene& s);
void EnemyDie(Scene& s);
void EnemyBossDie(Scene& s);
void GetCoin(Scene& s);
void GetGem(Scene& s);
void ShadowMissileExplosion(Scene& s);
void MetorExplosion(Scene& s);
void Warning(Scene& s);
void FadeOutAndPlayMusic(Scene& s, float delay, bool play);
}  // namespace battle_sound

}  // namespace df
