// Rendered clips kept in the media cache: the next backend (the next run)
// takes a clip from there instead of rendering it; a damaged entry or a
// cache folder that cannot be written costs a render, nothing else.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/media/audio.h"

namespace df {
namespace {

namespace fs = std::filesystem;

class AudioCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    root_ = fs::temp_directory_path() / ("df_audio_cache_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    const char* old = std::getenv("XDG_CACHE_HOME");
    saved_ = old ? old : "";
    UseCache(root_);
  }
  void TearDown() override {
    if (saved_.empty()) unsetenv("XDG_CACHE_HOME");
    else setenv("XDG_CACHE_HOME", saved_.c_str(), 1);
    fs::remove_all(root_);
  }
  static void UseCache(const fs::path& p) { setenv("XDG_CACHE_HOME", p.c_str(), 1); }

  // One run: registers the clips under their fingerprints, plays each once,
  // and says how many had to be rendered.
  int Run(std::initializer_list<const char*> fingerprints) {
    auto rendered = std::make_shared<std::atomic<int>>(0);
    auto audio = MakeSdlAudio();
    EXPECT_FALSE(audio->muted());
    const int rate = audio->sampleRate();
    int i = 0;
    for (const char* f : fingerprints) {
      audio->RegisterClipSource("clip" + std::to_string(i++), [rendered, rate] {
        ++*rendered;
        std::vector<float> s(static_cast<size_t>(rate / 10));
        for (size_t k = 0; k < s.size(); ++k) s[k] = 0.3f * std::sin(static_cast<float>(k) * 0.05f);
        return s;
      }, f);
    }
    for (int k = 0; k < i; ++k) audio->PlayEffect("clip" + std::to_string(k), 1.f);
    return rendered->load();
  }

  std::vector<fs::path> Entries() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(root_ / "demon-forge"))
      if (e.is_regular_file()) out.push_back(e.path());
    return out;
  }

  fs::path root_;
  std::string saved_;
};

TEST_F(AudioCacheTest, AClipRenderedOnceIsTakenFromTheCacheNextTime) {
  EXPECT_EQ(Run({"one", "two"}), 2);
  EXPECT_EQ(Entries().size(), 2u);
  EXPECT_EQ(Run({"one", "two"}), 0);
  EXPECT_EQ(Run({"one", "changed"}), 1);  // a changed description is a new clip
  EXPECT_EQ(Run({""}), 1);                // no fingerprint: never kept
  EXPECT_EQ(Run({""}), 1);
}

// Once kept, a clip plays from the cache's pages in the very run that
// rendered it: what the device gets is the clip at its volume, whole.
TEST_F(AudioCacheTest, TheRunThatRendersAClipPlaysItFromTheCache) {
  const std::string file = (root_ / "capture.raw").string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  {
    auto audio = MakeSdlAudio();
    ASSERT_FALSE(audio->muted());
    const int rate = audio->sampleRate();
    audio->RegisterClipSource("tone", [rate] { return std::vector<float>(static_cast<size_t>(rate / 5), 0.8f); }, "tone");
    audio->PlayEffect("tone", 0.5f);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(Entries().size(), 1u);
  std::ifstream in(file, std::ios::binary);
  int32_t v;
  size_t loud = 0;
  while (in.read(reinterpret_cast<char*>(&v), sizeof v)) loud += std::fabs(v / 2147483647.0 - 0.4) < 0.02;
  EXPECT_NEAR(static_cast<double>(loud), 44100 / 5 * 2, 44100 / 50) << "stereo samples at the clip's level";
}

TEST_F(AudioCacheTest, ADamagedEntryIsRenderedAgainAndReplaced) {
  EXPECT_EQ(Run({"one"}), 1);
  const auto entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  fs::resize_file(entries[0], fs::file_size(entries[0]) - 4);
  EXPECT_EQ(Run({"one"}), 1);
  EXPECT_EQ(Run({"one"}), 0);
}

TEST_F(AudioCacheTest, ACacheThatCannotBeWrittenOnlyCostsTheRender) {
  std::ofstream(root_ / "file") << "not a folder";
  UseCache(root_ / "file");
  EXPECT_EQ(Run({"one"}), 1);
  EXPECT_EQ(Run({"one"}), 1);
}

}  // namespace
}  // namespace df
