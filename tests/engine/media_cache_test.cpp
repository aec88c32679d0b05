// The media cache: what was kept is found again; a missing, damaged, foreign
// or planted entry is a miss and is made again; a folder that cannot be
// written costs only the keeping.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/media/media_cache.h"
#include "engine/media/picture_cache.h"
#include "engine/media/sound_fingerprint.h"

namespace df {
namespace {

namespace fs = std::filesystem;

// Checks the media cache against real files: entries are written under keys made from short texts,
// then looked up by copying (Read) and by mapping (Map), and both ways must agree on hit or miss.
// The fixture gives each test a folder of its own, wiped before and after, and the cache works in
// a subfolder below it. Later tests damage entries on disk, age the folders of other builds, and
// draw pictures through the cache to compare them with a direct rasterisation. The last test needs
// no folder and compares fingerprints of sound descriptions.
class MediaCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test processes running side by side out of each
    // other's folders.
    root_ = fs::temp_directory_path() / ("df_media_cache_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  // SetUp does not create this subfolder, so unless a test makes it, the first Write has to.
  std::string Dir() const { return (root_ / "demon-forge").string(); }

  fs::path root_;
};

MediaCache::Key KeyOf(const std::string& what) { return MediaCache::KeyMaker("test").Text(what).Finish(); }

// The pattern runs 3, 10, 17 and so on, cut to eight bits. As 7 is odd, it repeats only after 256
// bytes, so a shifted or swapped piece is likely to show.
std::vector<uint8_t> Bytes(size_t n) {
  std::vector<uint8_t> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + 3);
  return v;
}

// Copies the bytes out while the mapping is still held. A miss gives an empty vector, so this only
// tells hit from miss for data that is not empty.
std::vector<uint8_t> Mapped(const MediaCache& c, const MediaCache::Key& k, MediaCache::Residence r) {
  auto m = c.Map("test", k, r);
  return m ? std::vector<uint8_t>(m->data(), m->data() + m->size()) : std::vector<uint8_t>{};
}

Picture Star() {
  return ParsePicture(nlohmann::json::parse(R"({"w":40,"h":30,"shapes":[
      {"kind":"poly","points":[[20,2],[26,28],[2,10],[38,10],[14,28]],"fill":"#ffcc00"},
      {"kind":"circle","c":[20,15],"r":6,"stroke":"#102030c0","sw":2}]})"),
                      "star.json");
}

TEST_F(MediaCacheTest, WhatIsKeptIsFoundAgainByItsKeyOnly) {
  ASSERT_FALSE(MediaCache::BuildId().empty()) << "tests are built with a build id";
  const MediaCache cache(Dir());
  // The shift binds before the or: 3145728 | 5 is 3145733 bytes.
  const auto data = Bytes(3 << 20 | 5);  // several check chunks and a ragged tail
  EXPECT_FALSE(cache.Read("test", KeyOf("a")));
  ASSERT_TRUE(cache.Write("test", KeyOf("a"), data.data(), data.size()));
  EXPECT_EQ(cache.Read("test", KeyOf("a")), data);
  EXPECT_EQ(Mapped(cache, KeyOf("a"), MediaCache::Residence::Now), data);
  EXPECT_EQ(Mapped(cache, KeyOf("a"), MediaCache::Residence::AsTouched), data);
  EXPECT_FALSE(cache.Read("test", KeyOf("b")));
  // The same key under another kind is a miss: the kind is part of an entry's identity.
  EXPECT_FALSE(cache.Read("other", KeyOf("a")));
  // An empty text still counts as a part, so ("", "a") and ("a") must not share a key.
  EXPECT_NE(KeyOf("a"), MediaCache::KeyMaker("test").Text("").Text("a").Finish());
  // Write made this folder: the owner has full access, group and others none.
  EXPECT_EQ(fs::status(Dir()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_FALSE(MediaCache("").enabled());
}

TEST_F(MediaCacheTest, DamagedForeignOrPlantedEntriesAreMisses) {
  const MediaCache cache(Dir());
  const auto data = Bytes(5000);
  const std::string path = cache.PathOf("test", KeyOf("a"));
  const std::string other = cache.PathOf("test", KeyOf("b"));
  // Each step starts from a freshly written, sound entry and works on the file by its path.
  const std::function<void()> damage[] = {
      [&] { fs::resize_file(path, fs::file_size(path) - 1); },  // cut short
      [&] { fs::resize_file(path, fs::file_size(path) + 1); },  // grown
      [&] { fs::resize_file(path, 10); },                       // shorter than a header
      [&] {  // one payload byte changed
        // Opening for both reading and writing keeps the contents; writing alone would empty the
        // file first.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(-100, std::ios::end);
        // Flipping bits of the known value guarantees a change: data[4900] is 0xFF, so 0xAA is
        // written.
        f.put('\x55' ^ static_cast<char>(data[data.size() - 100]));
      },
      [&] {  // a whole, sound entry of another key under this one's name
        ASSERT_TRUE(cache.Write("test", KeyOf("b"), data.data(), data.size()));
        // The rename replaces the sound entry. The file is intact, so length and content checks
        // alone would pass it; only its key is wrong.
        fs::rename(other, path);
      },
      [&] {  // a link to a sound entry
        fs::rename(path, other);
        // The target holds the right key and data, so the entry must be refused for being a link.
        fs::create_symlink(other, path);
      },
  };
  for (size_t i = 0; i < std::size(damage); ++i) {
    ASSERT_TRUE(cache.Write("test", KeyOf("a"), data.data(), data.size()));
    damage[i]();
    EXPECT_FALSE(cache.Read("test", KeyOf("a"))) << "damage " << i;
    EXPECT_FALSE(cache.Map("test", KeyOf("a"), MediaCache::Residence::Now)) << "damage " << i;
    EXPECT_FALSE(cache.Map("test", KeyOf("a"), MediaCache::Residence::AsTouched)) << "damage " << i;
    // Written again, the entry replaces whatever was there (a link itself, not its target).
    ASSERT_TRUE(cache.Write("test", KeyOf("a"), data.data(), data.size())) << "damage " << i;
    EXPECT_EQ(cache.Read("test", KeyOf("a")), data) << "damage " << i;
    EXPECT_FALSE(fs::is_symlink(path));
    // Only the link step leaves this file behind; for the others, removing a missing file is no
    // error.
    fs::remove(other);
  }
}

TEST_F(MediaCacheTest, ANewBuildClearsAllButTheLatestOtherBuilds) {
  const MediaCache cache(Dir());
  fs::create_directories(root_ / "elsewhere" / "kept");
  const auto now = fs::file_time_type::clock::now();
  const char* builds[] = {"00000000000000a1", "00000000000000a2", "00000000000000a3", "00000000000000a4",
                          "00000000000000a5"};
  for (int i = 0; i < 5; ++i) {
    fs::create_directories(fs::path(Dir()) / builds[i] / "x");
    // Set after the subfolder is made, because adding an entry renews the folder's time. The ages
    // run from 10 hours for a1 down to 6 for a5.
    fs::last_write_time(fs::path(Dir()) / builds[i], now - std::chrono::hours(10 - i));  // a5 the latest
  }
  // Named like a build but a link: it must stay, take none of the three places kept for other
  // builds, and have its target left alone.
  fs::create_directory_symlink(root_ / "elsewhere", fs::path(Dir()) / "00000000000000b0");
  fs::create_directories(fs::path(Dir()) / "notes");
  const auto data = Bytes(10);
  // The clearing is expected from this first Write, as the cache object was made before the old
  // folders existed.
  ASSERT_TRUE(cache.Write("test", KeyOf("a"), data.data(), data.size()));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(Dir())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  const std::string mine(MediaCache::BuildId().substr(0, 16));
  std::vector<std::string> want = {"00000000000000a3", "00000000000000a4", "00000000000000a5", "00000000000000b0",
                                   mine, "notes"};
  // The running build's name can sort anywhere among the others.
  std::sort(want.begin(), want.end());
  EXPECT_EQ(left, want);
  EXPECT_TRUE(fs::exists(root_ / "elsewhere" / "kept"));
}

TEST_F(MediaCacheTest, CachedPicturesAreTheRasterisedPixels) {
  const MediaCache cache(Dir());
  const Picture star = Star();
  const RasterImage want = Rasterise(star, 1.5f);
  for (int run = 0; run < 2; ++run) {  // made and kept, then read back
    std::string why;
    const CachedRasterImage got = CachedRaster(cache, star, 1.5f, &why);
    EXPECT_EQ(why, "");
    // Only the second run may be served from a mapping; the first has to draw the picture.
    EXPECT_EQ(run == 1, got.mapping != nullptr);
    // The sizes must match before the pixels are compared, since std::equal takes the length from
    // want alone and would read past a smaller got.
    ASSERT_EQ(got.w, want.w);
    ASSERT_EQ(got.h, want.h);
    EXPECT_TRUE(std::equal(want.rgba.begin(), want.rgba.end(), got.rgba)) << "run " << run;
  }
  // Another scale or a changed shape is another entry.
  EXPECT_NE(RasterKey(star, 1.5f), RasterKey(star, 2.f));
  Picture moved = star;
  moved.shapes[1].centre.x += 0.5f;
  EXPECT_NE(RasterKey(star, 1.5f), RasterKey(moved, 1.5f));
  EXPECT_EQ(CachedRaster(cache, moved, 1.5f).mapping, nullptr);
}

TEST_F(MediaCacheTest, AFolderThatCannotBeWrittenOnlyCostsTheKeeping) {
  std::ofstream(root_ / "file") << "not a folder";
  fs::create_directories(root_ / "elsewhere");
  fs::create_symlink(root_ / "elsewhere", root_ / "link");
  const Picture star = Star();
  const RasterImage want = Rasterise(star, 1.f);
  // In turn: a parent that is a file, a file in the folder's place, and a link to a folder that
  // could be written.
  for (const fs::path& dir : {root_ / "file" / "demon-forge", root_ / "file", root_ / "link"}) {
    const MediaCache cache(dir.string());
    const auto data = Bytes(100);
    std::string why;
    EXPECT_FALSE(cache.Write("test", KeyOf("a"), data.data(), data.size(), &why)) << dir;
    EXPECT_NE(why, "") << dir;
    // Cleared so that the next check sees a reason given by CachedRaster itself.
    why.clear();
    const CachedRasterImage got = CachedRaster(cache, star, 1.f, &why);
    EXPECT_NE(why, "") << dir;
    ASSERT_EQ(got.w * got.h, want.w * want.h);
    EXPECT_TRUE(std::equal(want.rgba.begin(), want.rgba.end(), got.rgba)) << dir;
  }
  // Nothing may have been written through the link.
  EXPECT_TRUE(fs::is_empty(root_ / "elsewhere"));
}

TEST(SoundFingerprint, EveryFieldTellsTwoSoundsApart) {
  SoundDesc base;
  base.layers.resize(2);
  // Gives the chord an element, which one of the changes below overwrites by index.
  base.layers[1].chord = {1.5};
  const std::function<void(SoundDesc&)> changes[] = {
      [](SoundDesc& d) { d.gain = 0.5; },
      [](SoundDesc& d) { d.loop = 4; },
      [](SoundDesc& d) { d.layers.pop_back(); },
      [](SoundDesc& d) { d.layers[1].wave = Waveform::Noise; },
      [](SoundDesc& d) { d.layers[1].freqEnd = 300; },
      [](SoundDesc& d) { d.layers[1].chord[0] = 2; },
      [](SoundDesc& d) { d.layers[1].env.release = 0.2; },
      [](SoundDesc& d) { d.layers[1].vibrato = Modulation{}; },
      [](SoundDesc& d) { d.layers[1].filter = Filter{}; },
      [](SoundDesc& d) { d.layers[0].fm = FmSpec{}; },
      [](SoundDesc& d) { d.layers[0].seed = 2; },
  };
  // The copy has its own layer storage, so equal prints show that values count, not addresses.
  EXPECT_EQ(SoundFingerprint(base), SoundFingerprint(SoundDesc(base)));
  for (size_t i = 0; i < std::size(changes); ++i) {
    // A new copy each time, so every difference comes from a single change.
    SoundDesc d = base;
    changes[i](d);
    EXPECT_NE(SoundFingerprint(d), SoundFingerprint(base)) << "change " << i;
  }
}

}  // namespace
}  // namespace df
