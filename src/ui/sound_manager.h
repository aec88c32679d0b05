// sound_manager.h — the game's one music track and every sound effect.
//
// Two sources: BGMSource (music) and SFXSource (one-shots). Each effect
// operation plays a fixed clip (or a random pick from a few) at a fixed
// loudness factor of the effect source's volume. The clip names are scene
// values naming synthesised clips (assets/sound/<name>.json).
//
// Layout: per-process statics, the component (clips, volume, music, the
// effect operations in the order of the sound table, the record of calls).
#pragma once

#include <string>
#include <vector>

#include "engine/scene/routine.h"
#include "engine/scene/scene.h"

namespace df {

class Registry;
class Context;
class AudioSource;

struct SoundStatics {
  class SoundManager* instance = nullptr;  // the live sound manager of the process
  std::vector<std::string> called;         // effect operations since the last TakeCalled(), oldest first
};

class SoundManager : public NamedComponent<SoundManager> {
 public:
  static constexpr const char* kTypeName = "SoundManager";
  // The live sound manager, or null when the scene has none (some unit tests).
  static SoundManager* Instance(Context& ctx);
  // Effect operations called since the last query, by name, oldest first; clears the record.
  static std::vector<std::string> TakeCalled(Context& ctx);

  AudioSource* BGMSource = nullptr;  // music
  AudioSource* SFXSource = nullptr;  // effects

  std::vector<std::string> mainBGM;  // only entry 0 is played
  std::string clickClip, errorClip, buyClip, successClip;
  std::vector<std::string> weaponSoundClip;  // by a weapon's sound number
  std::string criticalSoundClip, getNewItemClip, makingButtonClickClip;
  std::vector<std::string> mergeClip;        // one picked at random
  std::vector<std::string> itemProduceClip;  // one picked at random
  std::string skillEquipClip, activateClip;
  std::vector<std::string> enemyDieClips;    // one picked at random
  std::string bossDieClip, playerDieClip, playerDieClip1, playerRestartClip;
  std::string lighteningClip, shadowMissileExplosionClip, metorExplosionClip, flameClip;
  std::string bigLighteningWaitingClip, bigLigteningClip;
  std::string getCoinClip, getGemClip, getPotionClip, healClip, shieldClip, rageClip;
  std::string itemChargingClip, coolTimeDecreaseClip, warningClip;

  // Volume and music.
  void SetSoundScale();
  void PlayBGM(float delay);  // seconds of real time
  void FadeOutAndPlayMusic(float delay, bool play);
  Routine FadeoutAndPlay(float delay, bool play);

  // Effects.
  void ClickSound();
  void ErrorSound();
  void BuySound();
  void SuccessSound();
  void PlayerAttackSound(int sfxNumber);
  void PlayerCriticalAttackSound();
  void GetNewItemSound();
  void MakingButtonClickSound();
  void MergeSound();
  void ProduceSound();
  void SkillEquipSound();
  void ActivateSound();
  void EnemyDieSound();
  void EnemyBossDieSound();
  void PlayerDieSound();
  void PlayerRestartSound();
  void Skill_LighteningSound();
  void Skill_FlameSound();
  void Skill_BigLighteningExplosionSound();
  void Skill_healSound();
  void Skill_shieldSound();
  void Skill_rageSound();
  void Skill_itemChargingSound();
  void Skill_coolTimeDecreaseSound();
  void Skill_ShadowMissileExplosionSound();
  void Skill_MetorExplosionSound();
  void GetCoinSound();
  void GetGemSound();
  void GetPotionSound();
  void WarningSound();

  // Loudness factor of a weapon's attack sound.
  static float AttackSoundFactor(int sfxNumber);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  static void Expose(Registry& r);

 private:
  void Record(const char* operation);
  void Shot(const std::string& clip, float factor);
  void ShotRandom(const std::vector<std::string>& clips, float factor);
  Routine PlayDelayed(float delay);
  Routine BigLightning();
  uint32_t musicDelay_ = 0;  // routine id of a pending delayed start
  bool duplicate_ = false;   // a later copy that destroyed itself
};

}  // namespace df
