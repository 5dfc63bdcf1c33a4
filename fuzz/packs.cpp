// The sound-pack index and archive readers. The input's first byte picks
// what the rest is: an index signed with a key of this program's own (so the
// parse past the signature check is reached), a detached signature (64
// bytes) and an index for the real check, or an archive installed with caps
// into a scratch folder. A refused archive leaves no file behind; a taken
// one is a ready pack.
#include "fuzz/fuzz_support.h"
#include "platform/packs/pack_store.h"

#include <sodium.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace {

using namespace tt;
namespace fs = std::filesystem;

enum Mode : uint8_t { kSignedIndex, kIndexAndSignature, kArchive, kModes };

struct Keys {
  Keys() {
    if (sodium_init() < 0) std::abort();
    crypto_sign_keypair(public_key.data(), secret_key.data());
  }
  packs::PublicKey public_key{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret_key{};
};

void checkIndex(std::string_view bytes, std::string_view signature, const packs::PublicKey& key) {
  std::string error;
  const std::optional<packs::PackIndex> index = packs::verifyIndex(bytes, signature, key, error);
  if (!index && error.empty()) std::abort();
  if (index)
    for (const packs::IndexEntry& e : index->packs)
      if (index->find(e.path.text()) != &e) std::abort();  // no path listed twice
}

bool anyFileUnder(const fs::path& root) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (!it->is_directory(ec)) return true;
  return false;
}

void install(std::string_view archive) {
  static const fs::path root = fuzz::scratchDir() / "packs";
  packs::PackStore store(root);
  packs::IndexEntry entry;
  entry.path = *packs::PackPath::parse("sound/de");
  entry.file = "sound/de.tar.gz";
  entry.size = archive.size();
  crypto_hash_sha256(entry.sha256.data(), reinterpret_cast<const unsigned char*>(archive.data()),
                     archive.size());
  packs::InstallLimits caps;
  caps.max_entries = 32;
  caps.max_bytes = 1 << 20;
  caps.max_archive_bytes = 1 << 20;
  std::string detail;
  const packs::InstallResult result = store.install(entry, archive, caps, nullptr, detail);
  if (result == packs::InstallResult::ok) {
    if (!store.isReady("sound/de")) std::abort();
  } else if (anyFileUnder(root)) {
    std::abort();  // a refused archive must leave nothing
  }
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Keys keys;
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % kModes) {
    case kSignedIndex: {
      std::string signature(crypto_sign_BYTES, '\0');
      crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                           reinterpret_cast<const unsigned char*>(rest.data()), rest.size(),
                           keys.secret_key.data());
      checkIndex(rest, signature, keys.public_key);
      break;
    }
    case kIndexAndSignature: {
      const size_t cut = std::min<size_t>(rest.size(), crypto_sign_BYTES);
      checkIndex(rest.substr(cut), rest.substr(0, cut), keys.public_key);
      break;
    }
    default:
      install(rest);
      break;
  }
  return 0;
}
