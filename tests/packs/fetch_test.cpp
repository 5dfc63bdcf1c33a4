// file:// addresses: which paths they name, and a read from disk that keeps
// the limits and errors of a network transfer.
#include "platform/packs/fetch.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tt::packs {
namespace {

TEST(FileAddressTest, NamesALocalPathWithItsEscapesDecoded) {
  const struct {
    const char* url;
    const char* path;  // nullptr: refused
  } cases[] = {
      {"file:///srv/packs/index.json", "/srv/packs/index.json"},
      {"FILE:///srv/packs", "/srv/packs"},
      {"file://localhost/srv/packs", "/srv/packs"},
      {"file:///my%20packs/%41%2fb", "/my packs/A/b"},
      {"file://example.com/srv/packs", nullptr},
      {"file://localhost.example.com/srv", nullptr},
      {"file://srv/packs", nullptr},
      {"file://", nullptr},
      {"file:///srv/%2", nullptr},
      {"file:///srv/%zz", nullptr},
      {"file:///srv/%00/x", nullptr},
      {"https://example.com/srv", nullptr},
  };
  for (const auto& c : cases) {
    const auto path = fileAddressPath(c.url);
    // The failure message dereferences path only when the expectation fails, which is when it
    // holds a value.
    if (c.path)
      EXPECT_EQ(path, std::filesystem::path(c.path)) << c.url;
    else
      EXPECT_FALSE(path) << c.url << " names " << path->string();
  }
}

TEST(FileAddressTest, IsReadWithTheTransfersLimitsAndErrors) {
  testing::TempDir dir("fetch-file");
  std::ofstream(dir.path() / "index.json", std::ios::binary) << "0123456789";
  const std::string base = "file://" + dir.path().string();
  Fetcher fetcher;
  std::atomic<bool> cancel = false;
  uint64_t told = 0;
  const Fetcher::Progress progress = [&](uint64_t received) { told = received; };
  std::string out, error;
  // The limit is inclusive: ten bytes pass with a limit of 10, and the first failure below lowers
  // it to 9.
  ASSERT_TRUE(fetcher.fetch(base + "/index.json", 10, {}, cancel, progress, out, error)) << error;
  EXPECT_EQ(out, "0123456789");
  EXPECT_EQ(told, 10u);

  // The last address names the file that was just read, so only its foreign host can cause the
  // refusal.
  const struct {
    std::string url;
    uint64_t max_bytes;
    bool cancelled;
    const char* says;
  } failures[] = {
      {base + "/index.json", 9, false, "more than 9 bytes"},
      {base + "/missing.json", 10, false, "No such file"},
      {base, 10, false, "not a regular file"},
      {base + "/index.json", 10, true, "cancelled"},
      {"file://example.com" + dir.path().string() + "/index.json", 10, false, "refused"},
  };
  for (const auto& f : failures) {
    // Set on every pass, so the cancelled case does not carry over into the next one.
    cancel = f.cancelled;
    // Filled beforehand so that the emptiness check proves a failed fetch clears the output.
    out = "stale";
    EXPECT_FALSE(fetcher.fetch(f.url, f.max_bytes, {}, cancel, progress, out, error)) << f.url;
    EXPECT_NE(error.find(f.says), std::string::npos) << f.url << ": " << error;
    EXPECT_TRUE(out.empty()) << f.url;
  }
}

}  // namespace
}  // namespace tt::packs
