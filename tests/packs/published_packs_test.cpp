// The packs this build published (tools/packs/, signed with the build's key)
// download and install through the client with the build's own settings.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tests/packs/pack_fixture.h"
#include "tests/support/temp_dir.h"

namespace tt::packs::test {
namespace {
namespace fs = std::filesystem;

#ifdef TINYTUNES_PACKS_PUBLISHED
TEST(PublishedPacksTest, EveryLanguageIsListedAndOneInstallsWithItsVoiceLines) {
  tt::testing::TempDir data("packs-published");
  ClientSettings settings = defaultSettings(data.path());
  std::string logs;
  settings.log = [&](std::string_view line) { logs += std::string(line) + "\n"; };
  PackClient client(std::move(settings));

  client.refreshIndex();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (client.listing().empty() && std::chrono::steady_clock::now() < until) {
    client.poll();
    std::this_thread::yield();
  }
  std::vector<std::string> expected;
  std::istringstream languages(TINYTUNES_PACK_LANGUAGES);
  for (std::string code; languages >> code;) expected.push_back("sound/" + code);
  ASSERT_EQ(client.listing(), expected) << logs;
  // The version the build signed into its index, kept as the newest seen.
  EXPECT_EQ(PackStore(data.path()).newestIndex(), TINYTUNES_PACK_INDEX_VERSION);

  ASSERT_EQ(client.download("sound/de"), PackClient::Start::started);
  std::optional<PackEvent> end;
  while (!end && std::chrono::steady_clock::now() < until) {
    if (std::optional<PackEvent> e = client.poll(); e && e->kind != PackEvent::Kind::progress)
      end = e;
    std::this_thread::yield();
  }
  ASSERT_TRUE(end);
  ASSERT_EQ(end->kind, PackEvent::Kind::complete) << logs;
  EXPECT_TRUE(client.isReady("sound/de"));
  // Its own manifest lists the greeting and the eight animals, each present.
  const std::map<std::string, std::string> files = packFiles(data.path() / "sound/de");
  ASSERT_TRUE(files.contains("sounds.json"));
  const nlohmann::json manifest = nlohmann::json::parse(files.at("sounds.json"));
  for (const char* name :
       {"hello", "cat", "dog", "horse", "wolf", "duck", "cow", "goat", "parrot"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(manifest.contains(name));
    EXPECT_GT(manifest[name]["length"].get<double>(), 0.2);
    EXPECT_TRUE(files.contains(manifest[name]["path"].get<std::string>()));
  }
}
#endif

}  // namespace
}  // namespace tt::packs::test
