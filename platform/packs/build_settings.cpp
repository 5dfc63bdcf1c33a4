// The build's pack settings, compiled into this file alone (see CMakeLists.txt).
#include "platform/packs/pack_client.h"

namespace tt::packs {

ClientSettings defaultSettings(std::filesystem::path root) {
  ClientSettings s;
  s.source = TINYTUNES_PACK_SOURCE_URL;
  s.root = std::move(root);
  // An empty or malformed key verifies nothing: every index is refused.
  if (std::optional<PublicKey> key = parsePublicKey(TINYTUNES_PACK_PUBLIC_KEY_HEX))
    s.public_key = *key;
  return s;
}

}  // namespace tt::packs
