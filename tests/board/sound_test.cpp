// sound_test.cpp — loudness factors, random picks, the music fade on unscaled
// time, the big lightning cutting other effects, and the one sound manager.
#include <set>

#include "board_fixture.h"
#include "engine/media/audio.h"
#include "persistence/save_and_load.h"

namespace df::test {
namespace {

// Compares the calls that reach a recording audio backend with what each sound method should play.
// Take empties that record, so a test calls it once to drop earlier sounds and again to read its
// own. Sounds, used in one test, lists the names of the sound methods called rather than the
// clips.
class Sound : public BoardTest {
 protected:
  SoundManager& sm() { return *SoundManager::Instance(ctx()); }
  // The unchecked cast holds only while the test host runs with NullAudio as its backend.
  NullAudio& audio() { return static_cast<NullAudio&>(ctx().audio()); }
  std::vector<NullAudio::Call> Take() {
    auto c = audio().calls;
    audio().calls.clear();
    return c;
  }
};

TEST_F(Sound, AttackLoudnessByWeaponSoundNumber) {
  const std::pair<int, float> cases[] = {{0, 0.3f}, {1, 0.5f}, {2, 0.3f}, {3, 0.5f}, {14, 0.5f},
                                         {15, 0.3f}, {19, 0.5f}, {20, 0.3f}};
  for (auto [n, factor] : cases) {
    // Drops what was recorded before; no frame runs until the next Take, so exactly one call may
    // be there.
    Take();
    sm().PlayerAttackSound(n);
    const auto calls = Take();
    ASSERT_EQ(calls.size(), 1u) << n;
    EXPECT_EQ(calls[0].clip, "weapon" + std::to_string(n));
    EXPECT_FLOAT_EQ(calls[0].volume, factor) << n;  // effect volume 1 on a new game
  }
  sm().PlayerAttackSound(99);  // no such clip: silent, not a crash
  EXPECT_TRUE(Take().empty());
}

TEST_F(Sound, EffectsFollowTheirTableAndTheEffectVolume) {
  dm().sfxVolumeScale = 0.5f;
  // Applies the changed volume to the manager before anything is played. Each factor is then
  // halved: 0.5 becomes 0.25 for the enemy and 0.3 becomes 0.15 for the coin.
  sm().SetSoundScale();
  Take();
  sm().EnemyDieSound();
  sm().GetCoinSound();
  sm().PlayerDieSound();
  const auto calls = Take();
  // Three methods make four calls, because the player's death plays two clips.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].clip.rfind("enemy_die", 0), 0u);
  EXPECT_FLOAT_EQ(calls[0].volume, 0.25f);
  EXPECT_EQ(calls[1].clip, "coin");
  EXPECT_FLOAT_EQ(calls[1].volume, 0.15f);
  EXPECT_EQ(calls[2].clip, "player_die1");
  EXPECT_EQ(calls[3].clip, "player_die");
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"EnemyDieSound", "GetCoinSound", "PlayerDieSound"}));
}

TEST_F(Sound, MergeAndProducePickAmongTheirClips) {
  std::set<std::string> picked;
  Take();
  // With three equally likely clips, the chance that 60 picks miss a given one is (2/3)^60, about
  // 3 in 10^11, so a random failure is not a concern.
  for (int i = 0; i < 60; ++i) sm().MergeSound();
  for (const auto& c : Take()) picked.insert(c.clip);
  EXPECT_EQ(picked, (std::set<std::string>{"merge0", "merge1", "merge2"}));
}

TEST_F(Sound, FadeCompletesWhilePausedAndRestartsTheMusic) {
  SaveAndLoad::Instance(ctx())->TimeScaleStopController();
  Take();
  sm().FadeOutAndPlayMusic(0.f, true);
  // After one second the volume should be near 0.7 - 0.3 = 0.4. The wide bounds prove only that
  // the fade is under way although the game is paused.
  Seconds(1.f);
  EXPECT_LT(sm().BGMSource->volume(), 0.7f);
  EXPECT_GT(sm().BGMSource->volume(), 0.01f);
  Seconds(2.f);  // 0.7 falls at 0.3 a second: about 2.3 s
  EXPECT_FLOAT_EQ(sm().BGMSource->volume(), 0.7f);
  bool restarted = false;
  for (const auto& c : Take()) restarted = restarted || (c.what == "music" && c.clip == "music_main");
  EXPECT_TRUE(restarted);
}

TEST_F(Sound, SilentMusicMakesEveryFadeEndAtOnce) {
  dm().bgmVolumeScale = 0.f;
  sm().SetSoundScale();
  Take();
  sm().FadeOutAndPlayMusic(0.f, true);
  // No time passes before this read, so the stop and the new start must both happen inside the
  // call itself.
  const auto calls = Take();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.front().what, "stop");
  EXPECT_EQ(calls.back().what, "music");
  EXPECT_EQ(sm().BGMSource->volume(), 0.f);
}

TEST_F(Sound, BigLightningCutsWhatStillSounds) {
  // Only the calls of this test: the battle may sound meanwhile.
  auto mine = [this] {
    // Volumes are cut to three characters, so 0.4 is listed as "0.4" and not "0.400000".
    std::vector<std::string> v;
    for (const auto& c : Take())
      if (c.what == "stopfx" || c.clip == "big_lightning_waiting" || c.clip == "big_lightning" || c.clip == "gem")
        v.push_back(c.what == "stopfx" ? "stopfx" : c.clip + "@" + std::to_string(c.volume).substr(0, 3));
    return v;
  };
  Take();
  sm().Skill_BigLighteningExplosionSound();
  sm().GetGemSound();
  // The two waits stop just before and just after the two-second mark at which the explosion
  // follows its warning sound. The cut must come before the explosion clip, or it would silence
  // that as well.
  Seconds(1.9f);
  EXPECT_EQ(mine(), (std::vector<std::string>{"big_lightning_waiting@0.4", "gem@0.6"}));
  Seconds(0.2f);
  EXPECT_EQ(mine(), (std::vector<std::string>{"stopfx", "big_lightning@1.0"}));
}

TEST_F(Sound, OneSoundManagerSurvivesASceneReload) {
  SoundManager* first = &sm();
  Run("reload-scene");
  Frames(2);
  int count = 0;
  // Adds one for each component that is a SoundManager, so a second one created by the reload
  // would give 2.
  for (Component* c : scene().components()) count += dynamic_cast<SoundManager*>(c) != nullptr;
  EXPECT_EQ(count, 1);
  EXPECT_EQ(SoundManager::Instance(ctx()), first);
}

}  // namespace
}  // namespace df::test
