// The pack index: which packs the source holds, each with its archive's
// size and SHA-256, signed with Ed25519 by the publisher (tools/packs/).
//
//   {"format": 1, "version": 3,
//    "packs": [{"path": "sound/de", "file": "sound/de.tar.gz",
//               "size": 123456, "sha256": "<64 hex digits>"}]}
//
// The detached signature (64 bytes, index.json.sig) covers the index's exact
// bytes and is checked before any of them is parsed. "version" (a whole
// number, 0 when absent: indexes published before it) rises with each
// publication, inside the signed bytes: the client refuses an index older
// than the newest it has accepted, so an old signed index cannot be played
// back to it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/packs/pack_path.h"

namespace tt::packs {

using PublicKey = std::array<unsigned char, 32>;
using Sha256 = std::array<unsigned char, 32>;

inline constexpr std::string_view kIndexFile = "index.json";
inline constexpr std::string_view kSignatureFile = "index.json.sig";
// An index above this size is refused unread: the real one is a few KB.
inline constexpr size_t kMaxIndexBytes = 256 * 1024;
inline constexpr size_t kMaxSignatureBytes = 1024;  // the signature file, hex or raw

struct IndexEntry {
  PackPath path;
  std::string file;   // the archive, relative to the source: path + ".tar.gz" or ".tar.zst"
  uint64_t size = 0;  // bytes
  Sha256 sha256{};
};

struct PackIndex {
  uint64_t version = 0;
  std::vector<IndexEntry> packs;  // in the index's order

  const IndexEntry* find(std::string_view path) const;
};

// 64 hex digits; nullopt for anything else.
std::optional<PublicKey> parsePublicKey(std::string_view hex);

// Checks the signature over `bytes`, then parses them. On failure, nullopt
// and the reason in `error`. Entries with a bad path or archive name refuse
// the whole index: a publisher bug must not half-work.
std::optional<PackIndex> verifyIndex(std::string_view bytes, std::string_view signature,
                                     const PublicKey& key, std::string& error);

}  // namespace tt::packs
