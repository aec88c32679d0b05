// Pictures read through the cache of what parsing yielded: the same pictures
// as a plain read; a file whose bytes changed is parsed again (new picture or
// the same error); an entry that is damaged or not ours is ignored and
// written again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/content_error.h"
#include "engine/media/media_cache.h"
#include "engine/media/picture.h"
#include "engine/media/picture_read_cache.h"

namespace df {
namespace {

namespace fs = std::filesystem;

class PictureReadCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(root_);
    fs::create_directories(root_ / "art" / "sub");
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string Art() const { return (root_ / "art").string(); }
  void Write(const std::string& rel, const std::string& text) const { std::ofstream(root_ / "art" / rel) << text; }
  std::vector<Picture> Read(bool shapes = true) const {
    return PictureLibrary::ReadDirectory(Art(), shapes, &cache_);
  }
  // The message of the fault a read meets, empty when none.
  static std::string FaultOf(const std::function<void()>& read) {
    try {
      read();
    } catch (const ContentError& e) {
      return e.what();
    }
    return {};
  }
  // The folder's one entry file.
  fs::path EntryFile() const {
    for (const auto& e : fs::recursive_directory_iterator(root_ / "cache"))
      if (e.path().filename().string().starts_with("pictures-")) return e.path();
    return {};
  }

  const fs::path root_ = fs::temp_directory_path() / ("df_picture_read_cache_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
  const MediaCache cache_{(root_ / "cache").string()};
  const std::string circle_ = R"({"w":8,"h":8,"shapes":[{"kind":"circle","c":[4,4],"r":3,"fill":"#ffffff"}]})";
  const std::string line_ =
      R"({"w":20,"h":10,"ppu":50,"pivot":[0.25,1],"shapes":[{"kind":"line","points":[[1,1],[19,9]],"width":2,"stroke":"#102030c0","sw":1}]})";
};

TEST(PictureReadCacheArt, TheGameArtReadsTheSameFromTheCacheInBothWays) {
  const fs::path root = fs::temp_directory_path() / ("df_picture_read_cache_art_" + std::to_string(::getpid()));
  fs::remove_all(root);
  const MediaCache cache((root / "cache").string());
  const std::string art = std::string(DF_SOURCE_DIR) + "/assets/art";
  for (bool shapes : {true, false}) {
    const std::vector<Picture> plain = PictureLibrary::ReadDirectory(art, shapes);
    const std::vector<Picture> first = PictureLibrary::ReadDirectory(art, shapes, &cache);   // parses, keeps
    EXPECT_EQ(PictureReadCache(cache, art, shapes).entries(), plain.size()) << shapes;
    const std::vector<Picture> second = PictureLibrary::ReadDirectory(art, shapes, &cache);  // from the entry
    ASSERT_EQ(first.size(), plain.size());
    ASSERT_EQ(second.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
      EXPECT_TRUE(first[i] == plain[i]) << plain[i].name;
      EXPECT_TRUE(second[i] == plain[i]) << plain[i].name;
    }
  }
  fs::remove_all(root);
}

TEST_F(PictureReadCacheTest, AFileThatChangedIsParsedAgain) {
  Write("a.json", circle_);
  Write("sub/b.json", line_);
  ASSERT_EQ(Read().size(), 2u);
  ASSERT_EQ(PictureReadCache(cache_, Art(), true).entries(), 2u);

  // Same length, other bytes: the new width, not the kept one.
  Write("a.json", R"({"w":9,"h":8,"shapes":[{"kind":"circle","c":[4,4],"r":3,"fill":"#ffffff"}]})");
  std::vector<Picture> got = Read();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].w, 9);
  EXPECT_EQ(got[1].ppu, 50);

  // A damaged file gives exactly the error it gives without a cache, and the
  // entry of the last good read stays.
  for (const std::string& bad : {std::string(R"({"w":8,"h":8,"shapes":[{"kind":"circle","c":[4,4],"r":3,"fill":"red"}]})"),
                                 std::string("{\"w\": 8,"), std::string()}) {
    Write("sub/b.json", bad);
    const std::string plain = FaultOf([&] { PictureLibrary::ReadDirectory(Art()); });
    EXPECT_FALSE(plain.empty());
    EXPECT_EQ(FaultOf([&] { Read(); }), plain);
  }
  Write("sub/b.json", line_);
  EXPECT_EQ(Read()[1].h, 10);

  // A file of bytes kept under another path is not that path's picture.
  fs::rename(root_ / "art" / "a.json", root_ / "art" / "c.json");
  got = Read();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].name, "c");
}

TEST_F(PictureReadCacheTest, ADamagedOrForeignEntryIsIgnoredAndWrittenAgain) {
  Write("a.json", circle_);
  Write("sub/b.json", line_);
  const std::vector<Picture> plain = PictureLibrary::ReadDirectory(Art());
  Read();
  const fs::path entry = EntryFile();
  ASSERT_FALSE(entry.empty());
  const uintmax_t size = fs::file_size(entry);

  auto expectIgnoredAndRewritten = [&](const char* what) {
    EXPECT_EQ(PictureReadCache(cache_, Art(), true).entries(), 0u) << what;
    const std::vector<Picture> got = Read();
    ASSERT_EQ(got.size(), plain.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i] == plain[i]) << what << " " << i;
    EXPECT_EQ(PictureReadCache(cache_, Art(), true).entries(), 2u) << what;
  };
  {  // a scribbled byte in the payload
    std::fstream f(entry, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(size - 3));
    f.put('\x5a');
  }
  expectIgnoredAndRewritten("scribbled");
  fs::resize_file(entry, size - 7);
  expectIgnoredAndRewritten("cut short");

  // An entry the media cache takes (right key, right checksum) whose payload
  // is not a picture folder's, or claims more than it holds.
  const MediaCache::Key key = MediaCache::KeyMaker("pictures").Text(Art()).Value(static_cast<uint8_t>(1)).Finish();
  ASSERT_EQ(cache_.PathOf("pictures", key), entry.string());
  const std::string foreign = "not a picture entry at all";
  ASSERT_TRUE(cache_.Write("pictures", key, foreign.data(), foreign.size()));
  expectIgnoredAndRewritten("foreign");
  const uint8_t lying[] = {'D', 'F', 'P', 'R', 1, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f, 4, 0, 0, 0};
  ASSERT_TRUE(cache_.Write("pictures", key, lying, sizeof lying));
  expectIgnoredAndRewritten("count past the end");
}

}  // namespace
}  // namespace df
