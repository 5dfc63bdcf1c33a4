// The build's pack settings, compiled into this file alone (see CMakeLists.txt).
#include "platform/packs/pack_client.h"

#include "platform/assets/asset_folder.h"

namespace tt::packs {

ClientSettings defaultSettings(std::filesystem::path root) {
  ClientSettings s;
  s.source = TINYTUNES_PACK_SOURCE_URL;
#if TINYTUNES_PACK_SOURCE_OWN
  // The build's own packs: beside an installed program, else in its build
  // tree (the compiled address).
  const std::filesystem::path beside = platform::defaultPacksDir();
  if (!beside.empty()) s.source = "file://" + beside.string();
#endif
  s.root = std::move(root);
  // An empty or malformed key verifies nothing: every index is refused.
  if (std::optional<PublicKey> key = parsePublicKey(TINYTUNES_PACK_PUBLIC_KEY_HEX))
    s.public_key = *key;
  return s;
}

}  // namespace tt::packs
