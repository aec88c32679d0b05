// picture_read_cache.h — what reading a folder of picture files yielded,
// kept between runs in the media cache, so that a start reads every file but
// parses none it has parsed before.
//
// One entry per folder and way of reading (outline only, or with shapes):
// for each file, its path, a hash of its bytes and the
// picture it gave. A file is taken from the entry only when its bytes hash to
// exactly what the entry says; any other file (changed, new, damaged) is
// parsed as if there were no cache, so it gives the same picture or the same
// error. Only a folder that read without a fault is kept.
//
// The entry's file is checked by the media cache (magic, version, build id,
// size, checksum) and its payload is then read with every length checked: a
// payload that does not read back whole is no entry at all. Nothing in it is
// ever used as a path.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/media/media_cache.h"
#include "engine/media/picture.h"

namespace df {

class PictureReadCache {
 public:
  using Hash = std::array<uint8_t, 16>;
  static Hash HashOf(std::string_view bytes);

  // Loads the folder's entry (none when the cache is off, or it is missing or damaged).
  PictureReadCache(const MediaCache& cache, const std::string& dir, bool shapes);

  // The picture read before from the file at `path` when its
  // bytes hashed to `hash`. Safe to call from several threads at once.
  bool Find(const std::string& path, const Hash& hash, Picture& out) const;
  size_t entries() const { return index_.size(); }

  // Keeps what the folder read now: the file `paths[i]` hashed to `hashes[i]` and gave
  // `pictures[i]`. Does nothing when that is just what was loaded. False
  // with why when it could not be kept (the start goes on all the same).
  bool Keep(const std::vector<std::string>& paths, const std::vector<Hash>& hashes,
            const std::vector<Picture>& pictures, std::string* why = nullptr) const;

 private:
  struct Record {
    Hash hash{};
    size_t at = 0, size = 0;  // the picture's bytes in payload_
  };
  MediaCache cache_;
  MediaCache::Key key_{};
  std::vector<uint8_t> payload_;
  std::unordered_map<std::string, Record> index_;  // by path
};

}  // namespace df
