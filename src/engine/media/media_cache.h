// media_cache.h — what is costly to make (rasterised pictures, rendered sound
// clips), kept between runs in $XDG_CACHE_HOME/demon-forge (default
// ~/.cache/demon-forge) so that a start reads it instead of making it again.
//
// An entry is found by a key: a hash of what it was made from, of the kind of
// entry and of the program that made it (its build id), so that a changed
// picture, a changed sound or a rebuilt rasteriser or synthesiser never meets
// an old entry. Each build keeps its entries in a folder of its own (named by
// its build id; starting a new build removes all but the few most recently
// written others), and each entry is one file, `KIND-HEX.bin`: a header (magic,
// version, the whole key, the payload's size and checksum) and the payload.
//
// Nothing here is trusted blindly: an entry is used only when it is a regular
// file of ours (never through a link), of exactly the size its header says,
// with the key asked for and a payload whose checksum is the header's.
// Anything else is a miss, and the caller makes the thing again and writes it
// back (whole or not at all, engine/store/whole_file.h). A cache that cannot
// be made or written is no reason to stop: the game plays on without it.
//
// Thread-safe: the renderer reads and writes from the main thread, the audio
// worker from its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace df {

class MediaCache {
 public:
  using Key = std::array<uint8_t, 32>;

  // Feeds the parts of a key; Finish() gives it. Every key begins with the
  // entry's kind and the program's build id.
  class KeyMaker {
   public:
    explicit KeyMaker(std::string_view kind);
    ~KeyMaker();
    KeyMaker(const KeyMaker&) = delete;
    KeyMaker& operator=(const KeyMaker&) = delete;
    KeyMaker& Bytes(const void* data, size_t size);
    KeyMaker& Text(std::string_view s);  // with its length, so that parts never run together
    template <class T>
    KeyMaker& Value(const T& v) {
      static_assert(std::is_trivially_copyable_v<T>);
      return Bytes(&v, sizeof v);
    }
    Key Finish();

   private:
    struct State;
    std::unique_ptr<State> s_;
  };

  // A read-only view of an entry's payload, mapped from its file: its pages
  // are read in when touched, so a long clip costs memory only as it plays.
  class Mapping {
   public:
    Mapping(const void* data, size_t mapped, size_t offset, size_t size);
    ~Mapping();
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    const uint8_t* data() const { return static_cast<const uint8_t*>(base_) + offset_; }
    size_t size() const { return size_; }

   private:
    const void* base_;
    size_t mapped_, offset_, size_;
  };

  // `dir` empty: a cache that holds nothing and keeps nothing.
  explicit MediaCache(std::string dir = DefaultDir());
  // $XDG_CACHE_HOME/demon-forge when XDG_CACHE_HOME is an absolute path, else
  // ~/.cache/demon-forge; empty when neither can be told.
  static std::string DefaultDir();
  // The running program's build id (empty when it has none: then no entry is
  // ever read or written, as no key could tell two builds apart).
  static std::string_view BuildId();

  bool enabled() const { return !dir_.empty() && !BuildId().empty(); }
  const std::string& dir() const { return dir_; }

  // The payload of the entry, or nothing (missing, damaged, foreign, a link).
  std::optional<std::vector<uint8_t>> Read(std::string_view kind, const Key& key) const;
  // Now: read in whole at once (for a use right away); AsTouched: pages read
  // in as they are used and the check leaves none resident (a long clip).
  enum class Residence { Now, AsTouched };
  std::unique_ptr<Mapping> Map(std::string_view kind, const Key& key, Residence residence = Residence::Now) const;
  // False, with why, when it could not be kept; the caller plays on.
  bool Write(std::string_view kind, const Key& key, const void* data, size_t size, std::string* why = nullptr) const;

  std::string PathOf(std::string_view kind, const Key& key) const;

 private:
  // The folders, made when missing; false when one is not a real folder of ours.
  bool Ready(std::string* why) const;
  std::string BuildDir() const;
  // Both folders are there and real folders of ours (no link): reading is safe.
  bool Sound() const;

  std::string dir_;
};

}  // namespace df
