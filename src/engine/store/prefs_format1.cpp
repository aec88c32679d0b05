// prefs_format1.cpp — the first layout's key derivation, ids and unsealing.
#include "engine/store/prefs_format1.h"

#include <cstring>

namespace df {

namespace {
constexpr size_t kIdSize = 16;     // bytes of a row id
constexpr size_t kNonceSize = 16;  // bytes
constexpr size_t kTagSize = 16;    // bytes
}  // namespace

// The parts are absorbed with no separators, so the result equals the MAC of their concatenation;
// Open's inputs stay unambiguous because id and nonce have fixed lengths.
StoreFormat1::Mac StoreFormat1::Hmac(const Mac& key, std::initializer_list<std::string_view> parts) {
  crypto_auth_hmacsha256_state st;
  crypto_auth_hmacsha256_init(&st, key.data(), key.size());
  for (std::string_view p : parts)
    crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(p.data()), p.size());
  Mac out;
  crypto_auth_hmacsha256_final(&st, out.data());
  return out;
}

StoreFormat1::StoreFormat1(const std::array<uint8_t, 32>& install) {
  Mac root;
  std::memcpy(root.data(), install.data(), install.size());
  name_ = Hmac(root, {"demon-forge prefs name"});
  enc_ = Hmac(root, {"demon-forge prefs stream"});
  mac_ = Hmac(root, {"demon-forge prefs tag"});
  // Derived from mac_, so mac_ must be set first; only 16 of the 32 digest bytes are kept.
  const Mac c = Hmac(mac_, {"demon-forge prefs check 1"});
  check_.assign(reinterpret_cast<const char*>(c.data()), kTagSize);
  sodium_memzero(root.data(), root.size());
}

std::string StoreFormat1::NameId(std::string_view key) const {
  const Mac d = Hmac(name_, {key});
  return std::string(reinterpret_cast<const char*>(d.data()), kIdSize);
}

std::optional<std::string> StoreFormat1::Open(std::string_view id, std::string_view blob) const {
  // The shortest row is 16 + 3 + 16 = 35 bytes, the 3 being type and name length; this also keeps
  // the size subtractions below from wrapping.
  if (id.size() != kIdSize || blob.size() < kNonceSize + 3 + kTagSize) return std::nullopt;
  const size_t bodyEnd = blob.size() - kTagSize;
  // The tag covers the id, so a blob moved to another row is refused before anything is decrypted.
  const Mac tag = Hmac(mac_, {id, blob.substr(0, bodyEnd)});
  if (sodium_memcmp(tag.data(), blob.data() + bodyEnd, kTagSize) != 0) return std::nullopt;
  const std::string_view nonce = blob.substr(0, kNonceSize);
  std::string plain(bodyEnd - kNonceSize, '\0');
  // Each 32-byte block has its own keystream: 40 bytes of plaintext use all of block 0 and 8 bytes
  // of block 1.
  for (size_t off = 0, block = 0; off < plain.size(); off += 32, ++block) {
    const char index[4] = {char(block), char(block >> 8), char(block >> 16), char(block >> 24)};
    const Mac ks = Hmac(enc_, {nonce, std::string_view(index, 4)});
    for (size_t i = 0; i < 32 && off + i < plain.size(); ++i)
      plain[off + i] = char(uint8_t(blob[kNonceSize + off + i]) ^ ks[i]);
  }
  return plain;
}

}  // namespace df
