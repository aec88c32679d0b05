// subsystem.cpp — how the battle folder joins the game: its registrations,
// its content (enemies.json) and its automation commands:
//   enemies                       live enemies: tag, health, position, die
//   battle                        stage, wave, counts, the demon's state
//   kill-enemies [critical]       every live enemy takes its remaining health as a skill hit
//   battle-until WHAT [N] SECONDS frames until stage N / wave N / dead / alive, or the time runs out
#include <cmath>

#include "battle/art_motion.h"
#include "battle/battle_content.h"
#include "battle/drops_controller.h"
#include "battle/enemy_spawner.h"
#include "battle/eyes_blink.h"
#include "battle/game_manager.h"
#include "battle/melee_enemy.h"
#include "battle/missile_controller.h"
#include "battle/health_bar_stacking.h"
#include "battle/moment_banners.h"
#include "battle/wave_counter.h"
#include "core/data_manager.h"
#include "core/money_json.h"
#include "engine/scene/engine_types.h"
#include "automation/automation.h"
#include "game/subsystems.h"

namespace df {

// Connects the battle to the rest of the game: component types go into the registry, content is
// loaded into the context, and four automation commands are added. The commands look up the live
// scene on each call and answer in JSON, with BattleState as the shared answer of battle and
// battle-until. kill-enemies and battle-until also advance the game frame by frame, so the state
// after them differs from the state before. Bad arguments or a scene without a battle end in a
// CommandError.
void ExposeBattle(Registry& r) {
  EnemyName::Expose(r);
  MutationEnemyName::Expose(r);
  GameManager::Expose(r);
  EnemySpawner::Expose(r);
  EnemyController::Expose(r);
  MeleeEnemy::Expose(r);
  PlayerEnemy::Expose(r);
  EnemyCollisionDectection::Expose(r);
  DropsController::Expose(r);
  MissileController::Expose(r);
  BackgroundController::Expose(r);
  WarningSFX::Expose(r);
  EyesBlink::Expose(r);
  EffectBurst::Expose(r);
  FloatingNumber::Expose(r);
  AutoHide::Expose(r);
  WarningAnimation::Expose(r);
  DemonMotion::Expose(r);
  EnemyMotion::Expose(r);
  MomentBanners::Expose(r);
  WaveCounter::Expose(r);
  HealthBarStacking::Expose(r);
}

void LoadBattle(Context& ctx) { LoadBattleContent(ctx); }

namespace {

// Collects into a separate list, so callers hit enemies without walking the scene's own component
// list. Pooled enemies that are switched off are left out, but a dying one that is still active is
// included.
std::vector<EnemyController*> LiveEnemies(Scene& s) {
  std::vector<EnemyController*> out;
  for (Component* c : s.components())
    if (auto* e = dynamic_cast<EnemyController*>(c); e && e->gameObject().activeInHierarchy()) out.push_back(e);
  return out;
}

Json MoneyJ(const df::Money& m) { return ValueTraits<df::Money>::ToJson(m); }

Json BattleState(GameHost& h) {
  Scene& s = h.game().scene();
  GameManager* gm = GameManager::Find(s);
  EnemySpawner* sp = s.FindComponent<EnemySpawner>();
  DataManager* dm = DataManager::Instance(h.game().ctx());
  // All three parts are needed, so a scene lacking one gives an error rather than a partial
  // answer.
  if (!gm || !sp || !dm) throw CommandError("the scene has no battle");
  // The stage is the stored 0-based number, one less than the label on screen.
  // currentSpawnedNumber can exceed liveEnemies, because a wave is counted in full before its
  // enemies are placed.
  return Json{{"stage", dm->currentStage},
              {"farthestStage", dm->farthestStage},
              {"theme", gm->currentThemeNumber},
              {"playerNumber", gm->playerNumber},
              {"wave", sp->currentWaveNumber},
              {"lastWave", sp->lastWave},
              {"waveProgressing", sp->waveProgressing},
              {"currentSpawnedNumber", sp->currentSpawnedNumber},
              {"liveEnemies", LiveEnemies(s).size()},
              {"playerDead", gm->playerDead},
              {"currentHP", MoneyJ(gm->currentHP)},
              {"finalHP", MoneyJ(gm->finalHP)},
              {"finalDamage", MoneyJ(gm->finalDamage)},
              {"gold", MoneyJ(dm->currentGold)},
              {"gems", dm->currentGem},
              {"kills", dm->currentKillMonsterCount},
              {"time", h.game().ctx().time.time}};
}

}  // namespace

void CommandsBattle(Automation& a) {
  a.Add("enemies", "enemies", [](GameHost& h, const CommandArgs& x) -> Json {
    x.Expect(0, 0, "enemies");
    Json list = Json::array();
    for (EnemyController* e : LiveEnemies(h.game().scene())) {
      std::string tag = e->gameObject().name;
      // Pooled enemies come from prefabs named "enemy_" plus the tag, so dropping those 6
      // characters turns "enemy_efb0" into "efb0". Other names pass unchanged.
      if (tag.rfind("enemy_", 0) == 0) tag = tag.substr(6);
      // The body can be tweened apart from its root, so its position is preferred where there is
      // one.
      const Vec2 p = e->body ? e->body->position() : e->gameObject().position();
      list.push_back(Json{{"tag", tag},
                          {"health", MoneyJ(e->currentHp)},
                          {"maxHealth", MoneyJ(e->finalMaxHp)},
                          {"damage", MoneyJ(e->finalDamage)},
                          {"position", {p.x, p.y}},
                          {"boss", e->boss},
                          {"die", e->die}});
    }
    return Json{{"enemies", list}};
  });
  a.Add("battle", "battle", [](GameHost& h, const CommandArgs& x) -> Json {
    x.Expect(0, 0, "battle");
    return BattleState(h);
  });
  a.Add("kill-enemies", "kill-enemies [critical]", [](GameHost& h, const CommandArgs& x) -> Json {
    x.Expect(0, 1, "kill-enemies [critical]");
    if (x.size() == 1 && x[0] != "critical") throw CommandError("usage: kill-enemies [critical]");
    const bool critical = x.size() == 1;  // the hits carry the critical mark (red, larger numbers)
    int killed = 0;
    for (EnemyController* e : LiveEnemies(h.game().scene())) {
      // Enemies already dying are neither hit again nor counted in the answer.
      if (e->die) continue;
      e->TakeDamage(e->currentHp, false, critical);
      ++killed;
    }
    // One frame passes before the reply, so the next command sees the battle after an update.
    RunFrames(h.game(), 1);
    return Json{{"killed", killed}};
  });
  a.Add("battle-until", "battle-until stage N|wave N|dead|alive SECONDS", [](GameHost& h, const CommandArgs& x) -> Json {
    x.Expect(2, 3, "battle-until stage N|wave N|dead|alive SECONDS");
    const std::string what = x[0];
    const bool numbered = what == "stage" || what == "wave";
    if (!numbered && what != "dead" && what != "alive") throw CommandError("unknown condition '" + what + "'");
    // A number must be given exactly when the condition needs one: "stage 5 10" and "dead 10"
    // pass, "stage 10" and "dead 3 10" do not.
    if (numbered != (x.size() == 3)) throw CommandError("usage: battle-until stage N|wave N|dead|alive SECONDS");
    const int n = numbered ? x.Int(1) : 0;
    // The time is the last argument in both forms.
    const float seconds = x.Float(x.size() - 1);
    CheckedFrames(std::round(seconds * 60.0), "battle-until");
    Scene& s = h.game().scene();
    GameManager* gm = GameManager::Find(s);
    EnemySpawner* sp = s.FindComponent<EnemySpawner>();
    DataManager* dm = DataManager::Instance(h.game().ctx());
    if (!gm || !sp || !dm) throw CommandError("the scene has no battle");
    // Stage and wave are compared for equality with the 0-based values, so the label's stage 6 is
    // awaited as 5, and a stage already passed does not count as reached.
    auto reached = [&] {
      if (what == "stage") return dm->currentStage == n;
      if (what == "wave") return sp->currentWaveNumber == n;
      if (what == "dead") return gm->playerDead;
      return !gm->playerDead;
    };
    // Time is counted in frames at 60 a second: 2.5 seconds are 150 frames.
    const long frames = std::lround(seconds * 60.0);
    long i = 0;
    // The condition is tested before each frame, so one that already holds runs no frames and
    // reports 0 seconds.
    for (; i < frames && !reached(); ++i) RunFrames(h.game(), 1);
    Json out = BattleState(h);
    // Asked again because the condition may come true on the very last frame. Running out of time
    // is not an error; it answers with false here.
    out["reached"] = reached();
    // Frames actually run, not the limit: stopping after 90 gives 1.5.
    out["seconds"] = static_cast<double>(i) / 60.0;
    return out;
  });
}

}  // namespace df
