// keyed_hash.h — SHA-256 and HMAC-SHA256, the primitives behind the
// preference store's disguise.
//
// Sha256 is the streaming hash. HmacSha256 absorbs its key once and keeps the
// two padded states, so each later tag costs only the message's blocks plus
// two finishing compressions; the store tags hundreds of short values a save.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace df {

using Digest = std::array<uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  void Update(const void* data, size_t size);
  void Update(std::span<const uint8_t> bytes) { Update(bytes.data(), bytes.size()); }
  Digest Final();  // the object is spent afterwards

  static Digest Of(std::string_view text);

 private:
  void Compress(const uint8_t* block);

  uint32_t h_[8];     // chaining state
  uint8_t buf_[64];   // pending partial block
  size_t bufLen_ = 0; // bytes in buf_
  uint64_t total_ = 0; // bytes hashed so far
};

class HmacSha256 {
 public:
  explicit HmacSha256(std::span<const uint8_t> key);
  Digest Mac(std::span<const uint8_t> message) const;
  // The concatenation of the parts, without building it.
  Digest Mac(std::initializer_list<std::span<const uint8_t>> parts) const;

 private:
  Sha256 inner_;  // state after the key xor ipad block
  Sha256 outer_;  // state after the key xor opad block
};

inline std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace df
