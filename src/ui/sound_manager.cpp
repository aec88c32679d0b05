// sound_manager.cpp — the sound manager: singleton start-up, clip
// registration with the audio backend, volumes, the music and its fade, the
// effect one-shots with their loudness factors, and the big-lightning routine.
#include "ui/sound_manager.h"

#include <algorithm>

#include "core/data_manager.h"
#include "engine/media/audio.h"
#include "engine/context.h"
#include "engine/automation/registry.h"
#include "engine/media/sound_fingerprint.h"
#include "engine/media/synth.h"

namespace df {

namespace {

// Which backend the synthesised clips were handed to; a new backend (the
// window's, replacing the null one) gets them again on first use.
struct SoundClipsRegistered {
  // Only compared with the current backend's address, never called through; null means that no
  // backend has been given the clips yet.
  AudioBackend* backend = nullptr;
};

// Called before every shot and on each PlayBGM as well as from Start, so the usual case must stay
// cheap: one pointer comparison and out. The full pass over the library runs only when the
// context's backend is a different object from the one remembered.
void RegisterClips(Context& ctx) {
  AudioBackend& audio = ctx.audio();
  auto& reg = ctx.Get<SoundClipsRegistered>();
  if (reg.backend == &audio) return;
  reg.backend = &audio;
  SoundLibrary& lib = ctx.Get<SoundLibrary>();
  static const std::vector<float> kNone;
  for (const std::string& name : lib.Names()) {
    // A muted backend never plays: it needs the names only, not the samples.
    // One that plays renders each clip when it first needs it (or on a worker
    // beforehand), from its own copy of the description.
    const SoundDesc* desc = lib.Find(name);
    // A name without a description is registered with empty samples too, so the name is known to
    // the backend although there is nothing to render.
    if (audio.muted() || !desc) {
      audio.RegisterClip(name, kNone);
      continue;
    }
    // Read once here and captured by value below, so that the clip is rendered at the rate this
    // backend reported on registration.
    const int rate = audio.sampleRate();
    // The lambda owns its copy of the description and touches neither the library nor the context,
    // which is what lets it run later or on another thread. Capturing desc itself would tie it to
    // the library's storage. The fingerprint is taken from the description, so no samples have to
    // be rendered to get it.
    audio.RegisterClipSource(name, [d = *desc, rate] { return Synthesise(d, rate); }, SoundFingerprint(*desc));
  }
}

// Numbering starts at 0: Numbered("merge", 3) gives merge0, merge1 and merge2. A count of zero
// gives an empty list.
std::vector<std::string> Numbered(const std::string& stem, int n) {
  std::vector<std::string> v;
  for (int i = 0; i < n; ++i) v.push_back(stem + std::to_string(i));
  return v;
}

}  // namespace

// The pointer is set in Awake and cleared in OnDestroy, so callers have to test for null before
// the first and after the second.
SoundManager* SoundManager::Instance(Context& ctx) { return ctx.Get<SoundStatics>().instance; }

// The swap hands over the recorded names without copying them and leaves an empty record behind in
// one step.
std::vector<std::string> SoundManager::TakeCalled(Context& ctx) {
  std::vector<std::string> out;
  out.swap(ctx.Get<SoundStatics>().called);
  return out;
}

// The first manager to wake becomes the instance and is kept across scene loads; a later one marks
// itself and asks for its own destruction. There is no early return, so a duplicate also runs
// through the clip defaults and gets its sources, which SetSoundScale at the end uses without a
// null test.
void SoundManager::Awake() {
  SoundStatics& st = ctx().Get<SoundStatics>();
  if (!st.instance) {
    scene().DontDestroyOnLoad(&gameObject());
    st.instance = this;
  } else if (st.instance != this) {
    // Start reads this flag, since asking for destruction does not by itself stop the rest of this
    // method or tell Start to hold back.
    duplicate_ = true;
    scene().Destroy(&gameObject());
  }
  // Code defaults for the clips, so a scene that names none still sounds.
  if (mainBGM.empty()) mainBGM = {"music_main"};
  // Fills only an empty name, so a value set by the scene wins over the default.
  auto def = [](std::string& clip, const char* name) {
    if (clip.empty()) clip = name;
  };
  def(clickClip, "click");
  def(errorClip, "error");
  def(buyClip, "buy");
  def(successClip, "success");
  // Gives weapon0 to weapon20, so the position in the list equals the weapon's sound number:
  // PlayerAttackSound(20) plays the last default clip. A reordered list would give weapons each
  // other's sounds.
  if (weaponSoundClip.empty()) weaponSoundClip = Numbered("weapon", 21);
  def(criticalSoundClip, "critical");
  def(getNewItemClip, "new_item");
  def(makingButtonClickClip, "making_click");
  // The three names are alternatives for ShotRandom, so their order carries no meaning, unlike
  // that of the weapon clips.
  if (mergeClip.empty()) mergeClip = Numbered("merge", 3);
  if (itemProduceClip.empty()) itemProduceClip = Numbered("produce", 3);
  def(skillEquipClip, "skill_equip");
  def(activateClip, "activate");
  if (enemyDieClips.empty()) enemyDieClips = Numbered("enemy_die", 4);
  def(bossDieClip, "boss_die");
  def(playerDieClip, "player_die");
  def(playerDieClip1, "player_die1");
  def(playerRestartClip, "player_restart");
  def(lighteningClip, "lightning");
  def(shadowMissileExplosionClip, "shadow_missile_explosion");
  def(metorExplosionClip, "meteor_explosion");
  def(flameClip, "flame");
  def(bigLighteningWaitingClip, "big_lightning_waiting");
  def(bigLigteningClip, "big_lightning");
  def(getCoinClip, "coin");
  def(getGemClip, "gem");
  def(getPotionClip, "potion");
  def(healClip, "heal");
  def(shieldClip, "shield");
  def(rageClip, "rage");
  def(itemChargingClip, "item_charging");
  def(coolTimeDecreaseClip, "cooltime_decrease");
  def(warningClip, "warning");
  // Sources: scene references, or two of our own below this object.
  auto source = [this](const char* name, bool music) {
    // Looks for an object of this name first and adds only what is lacking, the object, its
    // AudioSource or both. The music flag is set in each case, also on a source that was already
    // there.
    GameObject* o = gameObject().Find(name);
    if (!o) o = scene().CreateObject(name, &gameObject());
    auto* s = o->GetComponent<AudioSource>();
    if (!s) s = o->AddComponent<AudioSource>();
    s->music = music;
    return s;
  };
  // Both sources must be set before SetSoundScale, which dereferences them unconditionally. One
  // assigned by the scene is kept as it is, including its music flag.
  if (!BGMSource) BGMSource = source("BGM", true);
  if (!SFXSource) SFXSource = source("SFX", false);
  SetSoundScale();
}

// Without the duplicate test, a second manager would start the music track again over the one
// already playing.
void SoundManager::Start() {
  if (duplicate_) return;
  RegisterClips(ctx());
  PlayBGM(0);
}

// Only the registered instance clears the pointer. A duplicate being destroyed must leave it
// alone, or the surviving manager could no longer be found.
void SoundManager::OnDestroy() {
  SoundStatics& st = ctx().Get<SoundStatics>();
  if (st.instance == this) st.instance = nullptr;
}

// Copies the saved volume scales to the sources; call it again after changing them, as the sources
// keep their own volume. With no data manager, a default-constructed one supplies the starting
// values.
void SoundManager::SetSoundScale() {
  DataManager* dm = DataManager::Instance(ctx());
  const DataManager fresh;
  BGMSource->SetVolume(dm ? dm->bgmVolumeScale : fresh.bgmVolumeScale);
  SFXSource->SetVolume(dm ? dm->sfxVolumeScale : fresh.sfxVolumeScale);
}

// The last call wins: it stops the current track and drops a start still pending. After PlayBGM(5)
// and then PlayBGM(0), the track starts at once and is not restarted five seconds later.
void SoundManager::PlayBGM(float delay) {
  if (mainBGM.empty()) return;
  RegisterClips(ctx());
  BGMSource->clip = mainBGM[0];
  BGMSource->Stop();
  // An id of 0 means that no start is pending. Resetting it here keeps a cancelled routine's id
  // from being stopped again.
  if (musicDelay_) StopCoroutine(musicDelay_);
  musicDelay_ = 0;
  // A negative delay counts as none, and the track then starts within this call rather than
  // through a routine.
  if (delay <= 0) BGMSource->Play();
  else musicDelay_ = StartCoroutine(PlayDelayed(delay));
}

// Clears the id once the wait is over, since from then on there is nothing left for PlayBGM to
// cancel.
Routine SoundManager::PlayDelayed(float delay) {
  co_await WaitRealSeconds{delay};
  musicDelay_ = 0;
  BGMSource->Play();
}

// Returns at once; the fade goes on over the following frames.
void SoundManager::FadeOutAndPlayMusic(float delay, bool play) { StartCoroutine(FadeoutAndPlay(delay, play)); }

// Lowers the volume in a straight line by 0.3 per second until it is at most 0.01. From 1.0 that
// takes about 3.3 seconds and from 0.5 about 1.6; a source already that quiet is stopped without
// waiting a frame. The delay passed in counts from the end of the fade, not from the call.
Routine SoundManager::FadeoutAndPlay(float delay, bool play) {
  // Unscaled frame time: a pause panel must not hold the music half faded.
  while (BGMSource->volume() > 0.01f) {
    // Scaled by frame time so that the fade lasts equally long at any frame rate; at 60 frames per
    // second one step is 0.005.
    BGMSource->SetVolume(BGMSource->volume() - 0.3f * ctx().time.unscaledDeltaTime);
    co_await NextFrame{};
  }
  // Stopping has to come before the volume is restored, or the faded track would jump back to its
  // normal loudness. The restore is needed even when play is false, because a later PlayBGM does
  // not set the volume itself.
  BGMSource->Stop();
  DataManager* dm = DataManager::Instance(ctx());
  BGMSource->SetVolume(dm ? dm->bgmVolumeScale : DataManager{}.bgmVolumeScale);
  if (play) PlayBGM(delay);
}

// Keeps the record bounded when nobody calls TakeCalled. At 4096 entries the oldest 2048 go and
// the new name makes 2049; dropping half at a time means the costly erase at the front happens
// rarely.
void SoundManager::Record(const char* operation) {
  auto& called = ctx().Get<SoundStatics>().called;
  if (called.size() >= 4096) called.erase(called.begin(), called.begin() + 2048);
  called.emplace_back(operation);
}

// Every effect goes through here, so a backend exchanged during play gets its clips before the
// first sound asked of it. The factor is handed to the source with the shot and leaves the
// source's own volume unchanged.
void SoundManager::Shot(const std::string& clip, float factor) {
  RegisterClips(ctx());
  SFXSource->PlayOneShot(clip, factor);
}

// Relies on the integer Range excluding its upper bound: three clips must give index 0, 1 or 2. An
// empty list is silent, as there is no index to draw.
void SoundManager::ShotRandom(const std::vector<std::string>& clips, float factor) {
  if (clips.empty()) return;
  Shot(clips[static_cast<size_t>(ctx().random.Range(0, static_cast<int>(clips.size())))], factor);
}

// The listed numbers play at 0.5 and all others at 0.3, including any number added later: weapon 7
// gets 0.5, weapon 2 gets 0.3.
float SoundManager::AttackSoundFactor(int sfxNumber) {
  switch (sfxNumber) {
    case 1: case 3: case 4: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 19:
      return 0.5f;
    default:
      return 0.3f;
  }
}

// The effect operations share one pattern: record the name first, then play. The record therefore
// shows that an operation was called even if nothing could be heard, and the recorded name is the
// one Expose registers it under.
void SoundManager::ClickSound() { Record("ClickSound"); Shot(clickClip, 1.f); }
void SoundManager::ErrorSound() { Record("ErrorSound"); Shot(errorClip, 1.f); }
void SoundManager::BuySound() { Record("BuySound"); Shot(buyClip, 1.f); }
void SoundManager::SuccessSound() { Record("SuccessSound"); Shot(successClip, 1.f); }
// Recorded before the range test, so a call with an unknown number still appears in the record
// although it plays nothing.
void SoundManager::PlayerAttackSound(int sfxNumber) {
  Record("PlayerAttackSound");
  // An unknown sound number stays silent rather than reading past the clip list.
  if (sfxNumber < 0 || sfxNumber >= static_cast<int>(weaponSoundClip.size())) return;
  Shot(weaponSoundClip[static_cast<size_t>(sfxNumber)], AttackSoundFactor(sfxNumber));
}
void SoundManager::PlayerCriticalAttackSound() { Record("PlayerCriticalAttackSound"); Shot(criticalSoundClip, 1.f); }
void SoundManager::GetNewItemSound() { Record("GetNewItemSound"); Shot(getNewItemClip, 1.f); }
void SoundManager::MakingButtonClickSound() { Record("MakingButtonClickSound"); Shot(makingButtonClickClip, 1.f); }
void SoundManager::MergeSound() { Record("MergeSound"); ShotRandom(mergeClip, 1.f); }
void SoundManager::ProduceSound() { Record("ProduceSound"); ShotRandom(itemProduceClip, 1.f); }
void SoundManager::SkillEquipSound() { Record("SkillEquipSound"); Shot(skillEquipClip, 1.f); }
void SoundManager::ActivateSound() { Record("ActivateSound"); Shot(activateClip, 1.f); }
// ShotRandom passes its factor on unchanged, so whichever clip is drawn plays at 0.5.
void SoundManager::EnemyDieSound() { Record("EnemyDieSound"); ShotRandom(enemyDieClips, 0.5f); }
void SoundManager::EnemyBossDieSound() { Record("EnemyBossDieSound"); Shot(bossDieClip, 0.6f); }
// Both clips start in the same call and sound together, but the record gets a single entry.
void SoundManager::PlayerDieSound() {
  Record("PlayerDieSound");
  Shot(playerDieClip1, 1.f);
  Shot(playerDieClip, 1.f);
}
void SoundManager::PlayerRestartSound() { Record("PlayerRestartSound"); Shot(playerRestartClip, 1.f); }
void SoundManager::Skill_LighteningSound() { Record("Skill_LighteningSound"); Shot(lighteningClip, 1.f); }
void SoundManager::Skill_FlameSound() { Record("Skill_FlameSound"); Shot(flameClip, 1.f); }
// Recorded at the call, while the strike itself follows two seconds later in the routine.
void SoundManager::Skill_BigLighteningExplosionSound() {
  Record("Skill_BigLighteningExplosionSound");
  StartCoroutine(BigLightning());
}
void SoundManager::Skill_healSound() { Record("Skill_healSound"); Shot(healClip, 1.f); }
void SoundManager::Skill_shieldSound() { Record("Skill_shieldSound"); Shot(shieldClip, 1.f); }
void SoundManager::Skill_rageSound() { Record("Skill_rageSound"); Shot(rageClip, 1.f); }
void SoundManager::Skill_itemChargingSound() { Record("Skill_itemChargingSound"); Shot(itemChargingClip, 1.f); }
void SoundManager::Skill_coolTimeDecreaseSound() {
  Record("Skill_coolTimeDecreaseSound");
  Shot(coolTimeDecreaseClip, 1.f);
}
void SoundManager::Skill_ShadowMissileExplosionSound() {
  Record("Skill_ShadowMissileExplosionSound");
  Shot(shadowMissileExplosionClip, 0.6f);
}
void SoundManager::Skill_MetorExplosionSound() { Record("Skill_MetorExplosionSound"); Shot(metorExplosionClip, 0.5f); }
void SoundManager::GetCoinSound() { Record("GetCoinSound"); Shot(getCoinClip, 0.3f); }
void SoundManager::GetGemSound() { Record("GetGemSound"); Shot(getGemClip, 0.6f); }
void SoundManager::GetPotionSound() { Record("GetPotionSound"); Shot(getPotionClip, 0.6f); }
void SoundManager::WarningSound() { Record("WarningSound"); Shot(warningClip, 1.f); }

// Plays the build-up quietly, waits, then strikes at full factor. The stop comes before the second
// shot; after it, it would cut off the strike too.
Routine SoundManager::BigLightning() {
  Shot(bigLighteningWaitingClip, 0.4f);
  co_await WaitSeconds{2.f};
  SFXSource->Stop();  // cuts whatever still sounds on the effect source
  Shot(bigLigteningClip, 1.f);
}

// Publishes the clip names, sources and operations under the same names as the members. A new clip
// needs a line here to be reachable by name and a default in Awake to sound when the scene leaves
// it empty; a new effect needs its Op line, spelled as in its Record call.
void SoundManager::Expose(Registry& r) {
  r.Component<SoundManager>("SoundManager")
      .Field("BGMSource", &SoundManager::BGMSource)
      .Field("SFXSource", &SoundManager::SFXSource)
      .Field("mainBGM", &SoundManager::mainBGM)
      .Field("clickClip", &SoundManager::clickClip)
      .Field("errorClip", &SoundManager::errorClip)
      .Field("buyClip", &SoundManager::buyClip)
      .Field("successClip", &SoundManager::successClip)
      .Field("weaponSoundClip", &SoundManager::weaponSoundClip)
      .Field("criticalSoundClip", &SoundManager::criticalSoundClip)
      .Field("getNewItemClip", &SoundManager::getNewItemClip)
      .Field("makingButtonClickClip", &SoundManager::makingButtonClickClip)
      .Field("mergeClip", &SoundManager::mergeClip)
      .Field("itemProduceClip", &SoundManager::itemProduceClip)
      .Field("skillEquipClip", &SoundManager::skillEquipClip)
      .Field("activateClip", &SoundManager::activateClip)
      .Field("enemyDieClips", &SoundManager::enemyDieClips)
      .Field("bossDieClip", &SoundManager::bossDieClip)
      .Field("playerDieClip", &SoundManager::playerDieClip)
      .Field("playerDieClip1", &SoundManager::playerDieClip1)
      .Field("playerRestartClip", &SoundManager::playerRestartClip)
      .Field("lighteningClip", &SoundManager::lighteningClip)
      .Field("shadowMissileExplosionClip", &SoundManager::shadowMissileExplosionClip)
      .Field("metorExplosionClip", &SoundManager::metorExplosionClip)
      .Field("flameClip", &SoundManager::flameClip)
      .Field("bigLighteningWaitingClip", &SoundManager::bigLighteningWaitingClip)
      .Field("bigLigteningClip", &SoundManager::bigLigteningClip)
      .Field("getCoinClip", &SoundManager::getCoinClip)
      .Field("getGemClip", &SoundManager::getGemClip)
      .Field("getPotionClip", &SoundManager::getPotionClip)
      .Field("healClip", &SoundManager::healClip)
      .Field("shieldClip", &SoundManager::shieldClip)
      .Field("rageClip", &SoundManager::rageClip)
      .Field("itemChargingClip", &SoundManager::itemChargingClip)
      .Field("coolTimeDecreaseClip", &SoundManager::coolTimeDecreaseClip)
      .Field("warningClip", &SoundManager::warningClip)
      .Op("SetSoundScale", &SoundManager::SetSoundScale)
      .Op("PlayBGM", &SoundManager::PlayBGM)
      .Op("FadeOutAndPlayMusic", &SoundManager::FadeOutAndPlayMusic)
      .Op("ClickSound", &SoundManager::ClickSound)
      .Op("ErrorSound", &SoundManager::ErrorSound)
      .Op("BuySound", &SoundManager::BuySound)
      .Op("SuccessSound", &SoundManager::SuccessSound)
      .Op("PlayerAttackSound", &SoundManager::PlayerAttackSound)
      .Op("PlayerCriticalAttackSound", &SoundManager::PlayerCriticalAttackSound)
      .Op("GetNewItemSound", &SoundManager::GetNewItemSound)
      .Op("MakingButtonClickSound", &SoundManager::MakingButtonClickSound)
      .Op("MergeSound", &SoundManager::MergeSound)
      .Op("ProduceSound", &SoundManager::ProduceSound)
      .Op("SkillEquipSound", &SoundManager::SkillEquipSound)
      .Op("ActivateSound", &SoundManager::ActivateSound)
      .Op("EnemyDieSound", &SoundManager::EnemyDieSound)
      .Op("EnemyBossDieSound", &SoundManager::EnemyBossDieSound)
      .Op("PlayerDieSound", &SoundManager::PlayerDieSound)
      .Op("PlayerRestartSound", &SoundManager::PlayerRestartSound)
      .Op("Skill_LighteningSound", &SoundManager::Skill_LighteningSound)
      .Op("Skill_FlameSound", &SoundManager::Skill_FlameSound)
      .Op("Skill_BigLighteningExplosionSound", &SoundManager::Skill_BigLighteningExplosionSound)
      .Op("Skill_healSound", &SoundManager::Skill_healSound)
      .Op("Skill_shieldSound", &SoundManager::Skill_shieldSound)
      .Op("Skill_rageSound", &SoundManager::Skill_rageSound)
      .Op("Skill_itemChargingSound", &SoundManager::Skill_itemChargingSound)
      .Op("Skill_coolTimeDecreaseSound", &SoundManager::Skill_coolTimeDecreaseSound)
      .Op("Skill_ShadowMissileExplosionSound", &SoundManager::Skill_ShadowMissileExplosionSound)
      .Op("Skill_MetorExplosionSound", &SoundManager::Skill_MetorExplosionSound)
      .Op("GetCoinSound", &SoundManager::GetCoinSound)
      .Op("GetGemSound", &SoundManager::GetGemSound)
      .Op("GetPotionSound", &SoundManager::GetPotionSound)
      .Op("WarningSound", &SoundManager::WarningSound);
}

}  // namespace df
