// The platform's MAC for protected files: HMAC-SHA-256 from libsodium,
// keyed by a BLAKE2b hash of the secret.
#pragma once

#include "engine/mac.h"

#include <memory>
#include <string_view>

namespace tt::platform {

// Null when libsodium cannot start.
std::unique_ptr<Mac> makeSodiumMac(std::string_view secret);

}  // namespace tt::platform
