// battle_links.cpp — forwards the battle's calls to the shop and the sound
// manager; a scene without them (some unit tests) hears nothing.
#include "battle/battle_links.h"

#include "battle/game_manager.h"
#include "core/data_manager.h"
#include "shop/shop_manager.h"
#include "shop/upgrade.h"
#include "ui/sound_manager.h"

namespace df {

float ShopUpgradeAmount(const GameManager& gm, int line) {
  const ShopManager* shop = gm.shopManager;
  if (!shop || line < 0 || static_cast<size_t>(line) >= shop->upgradePro.size()) return 0.f;
  const Upgrade* u = shop->upgradePro[static_cast<size_t>(line)];
  const DataManager* dm = DataManager::Instance(const_cast<GameManager&>(gm).ctx());
  if (!u || !dm || static_cast<size_t>(line) >= dm->upgradeLevel.size()) return 0.f;
  return u->increaseAmount * static_cast<float>(dm->upgradeLevel[static_cast<size_t>(line)]);
}

void ShopHaveToChangeTextByTheme(Scene& scene) {
  if (GameObject* o = scene.Find("ShopManager"))
    if (auto* shop = o->GetComponent<ShopManager>()) shop->HaveToChangeTextByTheme();
}

namespace battle_sound {
namespace {
template <class Fn>
void With(Scene& s, Fn fn) {
  if (SoundManager* m = SoundManager::Instance(s.ctx())) fn(*m);
}
}  // namespace

void PlayerAttack(Scene& s, int n) { With(s, [n](SoundManager& m) { m.PlayerAttackSound(n); }); }
void PlayerCriticalAttack(Scene& s) { With(s, [](SoundManager& m) { m.PlayerCriticalAttackSound(); }); }
void PlayerDie(Scene& s) { With(s, [](SoundManager& m) { m.PlayerDieSound(); }); }
void PlayerRestart(Scene& s) { With(s, [](SoundManager& m) { m.PlayerRestartSound(); }); }
void GetPotion(Scene& s) { With(s, [](SoundManager& m) { m.GetPotionSound(); }); }
void EnemyDie(Scene& s) { With(s, [](SoundManager& m) { m.EnemyDieSound(); }); }
void EnemyBossDie(Scene& s) { With(s, [](SoundManager& m) { m.EnemyBossDieSound(); }); }
void GetCoin(Scene& s) { With(s, [](SoundManager& m) { m.GetCoinSound(); }); }
void GetGem(Scene& s) { With(s, [](SoundManager& m) { m.GetGemSound(); }); }
void ShadowMissileExplosion(Scene& s) { With(s, [](SoundManager& m) { m.Skill_ShadowMissileExplosionSound(); }); }
void MetorExplosion(Scene& s) { With(s, [](SoundManager& m) { m.Skill_MetorExplosionSound(); }); }
void Warning(Scene& s) { With(s, [](SoundManager& m) { m.WarningSound(); }); }
void FadeOutAndPlayMusic(Scene& s, float delay, bool play) {
  With(s, [delay, play](SoundManager& m) { m.FadeOutAndPlayMusic(delay, play); });
}
}  // namespace battle_sound

}  // namespace df
