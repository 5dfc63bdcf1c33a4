/*
 * Implements the Mac interface with libsodium's HMAC-SHA-256, deriving the key once at
 * construction and reusing it for each sign and verify.
 */
#include "platform/common/sodium_mac.h"

#include <sodium.h>

#include <array>
#include <string>

namespace tt::platform {
namespace {

static_assert(Mac::kBytes == crypto_auth_hmacsha256_BYTES);

class SodiumMac final : public Mac {
 public:
  explicit SodiumMac(std::string_view secret) {
    static_assert(sizeof(key_) == crypto_auth_hmacsha256_KEYBYTES);
    // Hashing brings a secret of whatever length to the 32 bytes the MAC takes as its key.
    crypto_generichash(key_.data(), key_.size(),
                       reinterpret_cast<const unsigned char*>(secret.data()), secret.size(),
                       nullptr, 0);
  }

  Tag sign(std::string_view message) const override {
    Tag tag{};
    crypto_auth_hmacsha256(tag.data(), reinterpret_cast<const unsigned char*>(message.data()),
                           message.size(), key_.data());
    return tag;
  }

  bool verify(std::string_view message, const Tag& tag) const override {
    // The library recomputes the tag and compares in constant time; it returns 0 for a match and
    // -1 otherwise.
    return crypto_auth_hmacsha256_verify(tag.data(),
                                         reinterpret_cast<const unsigned char*>(message.data()),
                                         message.size(), key_.data()) == 0;
  }

 private:
  std::array<unsigned char, 32> key_{};
};

}  // namespace

std::unique_ptr<Mac> makeSodiumMac(std::string_view secret) {
  // Must come before the constructor, which already hashes.
  if (sodium_init() < 0) return nullptr;  // 1 when already started
  return std::make_unique<SodiumMac>(secret);
}

}  // namespace tt::platform
