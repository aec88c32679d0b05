// prefs_format1.h — reading a store of the first layout, so that an older
// install's saves move to the current one on their first open.
//
// Format 1 disguised each row with HMAC-SHA256 alone: id = HMAC(nameKey,
// key)[0..16]; blob = nonce(16) | plaintext xor HMAC(encKey, nonce |
// blockIndex) blocks | HMAC(macKey, id | nonce | ciphertext)[0..16]. Only
// reading is kept; everything written now is the current layout.
#pragma once

#include <sodium.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace df {

class StoreFormat1 {
 public:
  explicit StoreFormat1(const std::array<uint8_t, 32>& install);

  // What meta 'check' holds in a format-1 file of this install.
  const std::string& check() const { return check_; }
  // The row id of a key.
  std::string NameId(std::string_view key) const;
  // The plaintext (type | name length | name | payload) of a row whose tag
  // checks out, else nothing.
  std::optional<std::string> Open(std::string_view id, std::string_view blob) const;

 private:
  using Mac = std::array<uint8_t, crypto_auth_hmacsha256_BYTES>;
  static Mac Hmac(const Mac& key, std::initializer_list<std::string_view> parts);

  Mac name_{}, enc_{}, mac_{};  // the derived keys
  std::string check_;
};

}  // namespace df
