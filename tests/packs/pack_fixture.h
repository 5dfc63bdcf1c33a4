// Packs made in memory for the client's tests: archives with chosen entries
// (including hostile ones), and an index signed with a key pair of the test's
// own.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/packs/pack_client.h"

namespace tt::packs::test {

struct ArchiveEntry {
  enum class Type { file, folder, symlink, hardlink };
  std::string name;
  std::string content;  // a file's bytes, or a link's target
  Type type = Type::file;
};

// A .tar.gz of the entries, in their order.
std::string makeArchive(const std::vector<ArchiveEntry>& entries);
// A small well-formed pack: a few voice files and sounds.json.
std::vector<ArchiveEntry> voicePack(const std::string& flavour);
// `entries` and a file of `bytes` pseudo-random bytes, which gzip cannot shrink.
std::vector<ArchiveEntry> withNoise(std::vector<ArchiveEntry> entries, size_t bytes);

struct Signer {
  Signer();
  PublicKey public_key{};
  std::array<unsigned char, 64> secret_key{};

  std::string sign(const std::string& bytes) const;
};

IndexEntry entryFor(const std::string& path, const std::string& archive);
// The index text listing `entries`, as tools/packs/publish.py writes it.
std::string indexJson(const std::vector<IndexEntry>& entries, uint64_t version = 1);

// Every regular file under `root`, as paths relative to it, sorted.
std::vector<std::string> filesUnder(const std::filesystem::path& root);
// name -> bytes of the files in a pack folder, the marker left out.
std::map<std::string, std::string> packFiles(const std::filesystem::path& folder);

}  // namespace tt::packs::test
