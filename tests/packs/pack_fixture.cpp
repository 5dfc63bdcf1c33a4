/*
 * Builds the inputs of the pack client's tests in memory and reads back what an install left on
 * disk. Entries become a gzipped tar, the archive's size and SHA-256 go into an index entry, and
 * entries are printed as the JSON text that Signer signs. A change to the archive after entryFor,
 * or to the text after signing, makes the pieces disagree, which the failure cases use on purpose.
 */
#include "tests/packs/pack_fixture.h"

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tt::packs::test {
namespace fs = std::filesystem;

std::string makeArchive(const std::vector<ArchiveEntry>& entries) {
  std::string out;
  archive* a = archive_write_new();
  archive_write_add_filter_gzip(a);
  archive_write_set_format_pax_restricted(a);
  archive_write_open(
      a, &out, nullptr,
      [](archive*, void* user, const void* data, size_t size) -> la_ssize_t {
        // Reporting the full size tells libarchive that the block was taken whole.
        static_cast<std::string*>(user)->append(static_cast<const char*>(data), size);
        return static_cast<la_ssize_t>(size);
      },
      nullptr);
  archive_entry* e = archive_entry_new();
  for (const ArchiveEntry& item : entries) {
    // One entry object is reused, so clearing it keeps a link target or size from leaking into the
    // next header.
    archive_entry_clear(e);
    archive_entry_set_pathname(e, item.name.c_str());
    archive_entry_set_perm(e, 0644);
    switch (item.type) {
      case ArchiveEntry::Type::file:
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_size(e, static_cast<la_int64_t>(item.content.size()));
        break;
      case ArchiveEntry::Type::folder:
        archive_entry_set_filetype(e, AE_IFDIR);
        archive_entry_set_perm(e, 0755);
        break;
      case ArchiveEntry::Type::symlink:
        archive_entry_set_filetype(e, AE_IFLNK);
        archive_entry_set_symlink(e, item.content.c_str());
        break;
      case ArchiveEntry::Type::hardlink:
        // A hard link is a regular entry with a target in `content`; it has no size set and gets
        // no data below.
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_hardlink(e, item.content.c_str());
        break;
    }
    archive_write_header(a, e);
    if (item.type == ArchiveEntry::Type::file)
      archive_write_data(a, item.content.data(), item.content.size());
  }
  archive_entry_free(e);
  // Closing flushes the last compressed bytes into `out`, so it must come before the return.
  archive_write_close(a);
  archive_write_free(a);
  return out;
}

std::vector<ArchiveEntry> voicePack(const std::string& flavour) {
  std::vector<ArchiveEntry> files;
  std::string manifest;
  for (const char* name : {"hello", "cat", "dog", "horse"}) {
    files.push_back({std::string(name) + ".ogg", flavour + " voice of " + name});
    // The empty manifest picks the opening brace, later rounds a comma:
    // {"hello":{"path":"hello.ogg","length":1},"cat":...
    manifest += std::string(manifest.empty() ? "{" : ",") + "\"" + name + "\":{\"path\":\"" + name +
                ".ogg\",\"length\":1}";
  }
  files.push_back({"sounds.json", manifest + "}"});
  return files;
}

// Noise hardly compresses, so the archive grows by about `bytes`: with 64 KiB added last, a cut at
// 3/5 of the archive falls inside noise.ogg. The fixed seed repeats the same bytes on each run.
std::vector<ArchiveEntry> withNoise(std::vector<ArchiveEntry> entries, size_t bytes) {
  std::string noise(bytes, '\0');
  randombytes_buf_deterministic(noise.data(), noise.size(), std::array<unsigned char, 32>{}.data());
  entries.push_back({"noise.ogg", std::move(noise)});
  return entries;
}

Signer::Signer() {
  // sodium_init gives 1 when already initialised, so only a negative result is a failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium");
  crypto_sign_keypair(public_key.data(), secret_key.data());
}

std::string Signer::sign(const std::string& bytes) const {
  std::string sig(crypto_sign_BYTES, '\0');
  crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                       secret_key.data());
  return sig;
}

// `path` must be one that PackPath::parse accepts, as the result is dereferenced at once.
IndexEntry entryFor(const std::string& path, const std::string& archive) {
  IndexEntry e;
  e.path = *PackPath::parse(path);
  e.file = path + ".tar.gz";
  e.size = archive.size();
  crypto_hash_sha256(e.sha256.data(), reinterpret_cast<const unsigned char*>(archive.data()),
                     archive.size());
  return e;
}

std::string indexJson(const std::vector<IndexEntry>& entries, uint64_t version) {
  nlohmann::json packs = nlohmann::json::array();
  for (const IndexEntry& e : entries) {
    // 32 hash bytes make 64 hex digits, plus the terminating zero.
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, e.sha256.data(), e.sha256.size());
    packs.push_back({{"path", e.path.text()}, {"file", e.file}, {"size", e.size}, {"sha256", hex}});
  }
  // ordered_json keeps format, version and packs in this order.
  return nlohmann::ordered_json{{"format", 1}, {"version", version}, {"packs", packs}}.dump(1) +
         "\n";
}

// A missing root yields an empty list, since errors go to `ec` and end the walk. Sorting makes the
// result comparable, as directory order is unspecified.
std::vector<std::string> filesUnder(const fs::path& root) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec))
    if (!it->is_directory()) out.push_back(fs::relative(it->path(), root).string());
  std::sort(out.begin(), out.end());
  return out;
}

std::map<std::string, std::string> packFiles(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const std::string& name : filesUnder(folder)) {
    // The store's own marker is not from the archive, so it is left out of the comparison.
    if (name == PackStore::kMarker) continue;
    std::ifstream in(folder / name, std::ios::binary);
    out[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

}  // namespace tt::packs::test
