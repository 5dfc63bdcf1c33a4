/*
 * Turns index bytes from outside into a PackIndex through a chain of checks in which the first
 * failure ends the work. verifyIndex bounds the size, tests the signature, parses with a depth
 * limit, then builds the entries one at a time. A partly filled index is never returned, since
 * each refusal gives nullopt. parseHex serves both the key and the entries' checksums, and find
 * doubles as the duplicate test while the list grows.
 */
#include "platform/packs/pack_index.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

namespace tt::packs {
namespace {

// As deep as any JSON the game reads from outside may nest.
constexpr int kMaxIndexDepth = 64;

template <size_t N>
bool parseHex(std::string_view hex, std::array<unsigned char, N>& out) {
  if (hex.size() != N * 2) return false;
  size_t written = 0;
  // With no ignore set and no end pointer, libsodium fails on any character that is not a hex
  // digit, so separators are refused too.
  return sodium_hex2bin(out.data(), N, hex.data(), hex.size(), nullptr, &written, nullptr) == 0 &&
         written == N;
}

bool validArchiveName(const IndexEntry& e) {
  const std::string stem(e.path.text());
  return e.file == stem + ".tar.gz" || e.file == stem + ".tar.zst";
}

}  // namespace

const IndexEntry* PackIndex::find(std::string_view path) const {
  // The result points into `packs`, so adding entries or destroying the index can leave it
  // dangling.
  for (const IndexEntry& e : packs)
    if (e.path.text() == path) return &e;
  return nullptr;
}

std::optional<PublicKey> parsePublicKey(std::string_view hex) {
  // A repeated call returns 1, not an error, so only negative values count as failure.
  if (sodium_init() < 0) return std::nullopt;
  PublicKey key{};
  if (!parseHex(hex, key)) return std::nullopt;
  return key;
}

std::optional<PackIndex> verifyIndex(std::string_view bytes, std::string_view signature,
                                     const PublicKey& key, std::string& error) {
  if (sodium_init() < 0) {
    error = "libsodium cannot start";
    return std::nullopt;
  }
  if (bytes.size() > kMaxIndexBytes) {
    error = "index too large";
    return std::nullopt;
  }
  // The length goes first because the verify call takes no signature length and reads 64 bytes
  // regardless.
  if (signature.size() != crypto_sign_BYTES ||
      crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  bytes.size(), key.data()) != 0) {
    error = "index signature does not verify";
    return std::nullopt;
  }
  // Printing and copying recurse per level; the real index has three.
  bool too_deep = false;
  const nlohmann::json doc = nlohmann::json::parse(
      bytes,
      [&too_deep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // `depth` counts the levels around the one starting: 0 for the top.
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        // Stays set once true. Depth 63 opens the 64th level and passes; depth 64 would open the
        // 65th and stops.
        too_deep = too_deep || (opens && depth >= kMaxIndexDepth);
        return !too_deep;
      },
      false);
  // Tested before the shape, or a too deep index would be reported as a wrong format. Malformed
  // JSON does not throw: it yields a discarded value, which is_object() refuses below.
  if (too_deep) {
    error = "index nested deeper than " + std::to_string(kMaxIndexDepth) + " levels";
    return std::nullopt;
  }
  // Compared as JSON: reading a huge or fractional "format" as an int would
  // be undefined.
  if (!doc.is_object() || !doc.contains("format") || doc["format"] != 1 || !doc.contains("packs") ||
      !doc["packs"].is_array()) {
    error = "index is not a format 1 pack index";
    return std::nullopt;
  }
  PackIndex index;
  if (doc.contains("version")) {
    // A negative or fractional number fails here, even 3.0.
    if (!doc["version"].is_number_unsigned()) {
      error = "index version is not a whole number";
      return std::nullopt;
    }
    index.version = doc["version"].get<uint64_t>();
  }
  for (const nlohmann::json& p : doc["packs"]) {
    IndexEntry e;
    std::optional<PackPath> path;
    if (p.is_object() && p.contains("path") && p["path"].is_string())
      path = PackPath::parse(p["path"].get<std::string>());
    const bool ok = path && p.contains("file") && p["file"].is_string() && p.contains("size") &&
                    p["size"].is_number_unsigned() && p.contains("sha256") &&
                    p["sha256"].is_string() && parseHex(p["sha256"].get<std::string>(), e.sha256);
    if (ok) {
      e.path = *path;
      e.file = p["file"].get<std::string>();
      e.size = p["size"].get<uint64_t>();
    }
    // `ok` comes first because e.path and e.file are set only when it holds.
    if (!ok || !validArchiveName(e) || index.find(e.path.text())) {
      error = "index entry malformed: " + p.dump().substr(0, 120);
      return std::nullopt;
    }
    index.packs.push_back(std::move(e));
  }
  return index;
}

}  // namespace tt::packs
