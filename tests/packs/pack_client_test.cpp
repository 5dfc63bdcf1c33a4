// The pack client against a server on 127.0.0.1 started by each test: whole
// downloads, broken and forged ones, cancels and hostile addresses.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <ostream>
#include <thread>

#include "tests/packs/http_server.h"
#include "tests/packs/pack_fixture.h"
#include "tests/support/temp_dir.h"

namespace tt::packs::test {
namespace {
namespace fs = std::filesystem;
using Mode = HttpServer::Mode;
using Kind = PackEvent::Kind;

constexpr auto kDeadline = std::chrono::seconds(20);

// Transfers that stall for a second fail fast in tests.
FetchSettings quickStall() {
  FetchSettings f;
  f.connect_timeout_seconds = 5;
  f.stall_seconds = 1;
  f.stall_bytes_per_second = 100000;
  return f;
}

class PackClientTest : public ::testing::Test {
 protected:
  // Serves the pack "sound/de" (`archive`) under an index, changed by the
  // case if it likes, signed by `signer`.
  void publish(const std::string& archive, Mode mode = Mode::whole, IndexEntry* tweak = nullptr) {
    IndexEntry entry = tweak ? *tweak : entryFor("sound/de", archive);
    index_ = indexJson({entry});
    server_.serve("/index.json", index_);
    server_.serve("/index.json.sig", signer_.sign(index_));
    server_.serve("/sound/de.tar.gz", archive, mode);
  }

  std::unique_ptr<PackClient> makeClient(std::string source, FetchSettings fetch = quickStall()) {
    ClientSettings s;
    s.source = std::move(source);
    s.root = data_.path();
    s.public_key = signer_.public_key;
    s.fetch = fetch;
    s.log = [this](std::string_view line) { logs_.emplace_back(line); };
    s.installed = [this](std::string_view path) {
      EXPECT_EQ(std::this_thread::get_id(), test_thread_);  // inside poll(), never the worker
      installed_.emplace_back(path);
    };
    return std::make_unique<PackClient>(std::move(s));
  }

  // Every event until the download ends (complete or error), bounded in time.
  std::vector<PackEvent> eventsToEnd(PackClient& client) {
    std::vector<PackEvent> events;
    const auto until = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < until) {
      if (std::optional<PackEvent> e = client.poll()) {
        events.push_back(*e);
        if (e->kind != Kind::progress) return events;
      } else {
        std::this_thread::yield();
      }
    }
    ADD_FAILURE() << "the download did not end in time";
    return events;
  }

  template <typename Pred>
  bool waitUntil(PackClient& client, Pred done) {
    const auto until = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      client.poll();
      std::this_thread::yield();
    }
    return false;
  }

  std::string allLogs() const {
    std::string all;
    for (const std::string& l : logs_) all += l + "\n";
    return all;
  }

  HttpServer server_;
  Signer signer_;
  tt::testing::TempDir data_{"packs-data"};
  std::string index_;
  std::vector<std::string> logs_;
  std::vector<std::string> installed_;
  const std::thread::id test_thread_ = std::this_thread::get_id();
};

TEST_F(PackClientTest, DownloadReportsProgressThenInstallsThePackFromEitherSource) {
  const std::string archive = makeArchive(voicePack("de"));
  publish(archive);
  // The same files as a file:// folder, as the build publishes them.
  tt::testing::TempDir folder("packs-source");
  fs::create_directories(folder.path() / "sound");
  for (const auto& [name, bytes] :
       std::map<std::string, std::string>{{"index.json", index_},
                                          {"index.json.sig", signer_.sign(index_)},
                                          {"sound/de.tar.gz", archive}})
    std::ofstream(folder.path() / name, std::ios::binary) << bytes;

  for (const std::string& source : {server_.address(), "file://" + folder.path().string()}) {
    SCOPED_TRACE(source);
    fs::remove_all(data_.path() / "sound");
    installed_.clear();
    auto client = makeClient(source);
    ASSERT_EQ(client->download("sound/de"), PackClient::Start::started);
    const std::vector<PackEvent> events = eventsToEnd(*client);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back().kind, Kind::complete) << allLogs();
    EXPECT_EQ(events.back().path.text(), "sound/de");
    uint64_t last = 0;
    for (size_t i = 0; i + 1 < events.size(); ++i) {
      EXPECT_EQ(events[i].kind, Kind::progress);
      EXPECT_EQ(events[i].total, archive.size());
      EXPECT_GE(events[i].downloaded, last);
      last = events[i].downloaded;
    }
    EXPECT_EQ(events.back().downloaded, archive.size());
    EXPECT_TRUE(client->isReady("sound/de"));
    // The install is told once, with the complete event.
    EXPECT_EQ(installed_, std::vector<std::string>{"sound/de"});
    std::map<std::string, std::string> expected;
    for (const ArchiveEntry& e : voicePack("de")) expected[e.name] = e.content;
    EXPECT_EQ(packFiles(data_.path() / "sound/de"), expected);
    for (const std::string& f : filesUnder(data_.path()))
      EXPECT_TRUE(f.starts_with("sound/de/") || f == PackStore::kIndexVersionFile) << f;
    // Once it has ended, the next download starts at once and replaces the pack.
    ASSERT_EQ(client->download("sound/de"), PackClient::Start::started);
    EXPECT_EQ(eventsToEnd(*client).back().kind, Kind::complete) << allLogs();
    EXPECT_EQ(packFiles(data_.path() / "sound/de"), expected);
  }
}

struct Failure {
  const char* name;
  Mode mode;
  void (*tweak)(IndexEntry& entry, std::string& archive);  // may be null
  bool forge_signature;
  const char* logged;  // part of the debug line that says why
};

// The case's name in test listings, not its bytes.
void PrintTo(const Failure& c, std::ostream* os) {
  *os << c.name;
}

class PackClientFailureTest : public PackClientTest,
                              public ::testing::WithParamInterface<Failure> {};

TEST_P(PackClientFailureTest, EndsInAnErrorWithNothingInstalled) {
  const Failure& f = GetParam();
  std::string archive = makeArchive(voicePack("de"));
  IndexEntry entry = entryFor("sound/de", archive);
  if (f.tweak) f.tweak(entry, archive);
  publish(archive, f.mode, &entry);
  if (f.forge_signature) {
    Signer other;
    server_.serve("/index.json.sig", other.sign(index_));
  }
  auto client = makeClient(server_.address());
  ASSERT_EQ(client->download("sound/de"), PackClient::Start::started);
  const std::vector<PackEvent> events = eventsToEnd(*client);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, Kind::error);
  EXPECT_FALSE(client->isReady("sound/de"));
  EXPECT_TRUE(installed_.empty());
  EXPECT_TRUE(waitUntil(*client, [&] { return !client->busy(); }));
  std::vector<std::string> left = filesUnder(data_.path());
  std::erase(left, PackStore::kIndexVersionFile);  // kept once the index verified
  EXPECT_EQ(left, std::vector<std::string>{});
  EXPECT_NE(allLogs().find(f.logged), std::string::npos) << allLogs();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackClientFailureTest,
    ::testing::Values(
        Failure{"dropped_mid_transfer", Mode::drop, nullptr, false, "not downloaded"},
        Failure{"stalled", Mode::stall, nullptr, false, "not downloaded"},
        Failure{"wrong_checksum", Mode::whole,
                [](IndexEntry& e, std::string&) { e.sha256[0] ^= 1; }, false, "SHA-256"},
        Failure{"longer_than_listed", Mode::whole, [](IndexEntry& e, std::string&) { e.size -= 1; },
                false, "more than"},
        Failure{"shorter_than_listed", Mode::whole,
                [](IndexEntry& e, std::string&) { e.size += 1; }, false, "size differs"},
        Failure{"bad_signature", Mode::whole, nullptr, true, "signature does not verify"},
        // Cut inside a file's data, and listed with its own size and
        // checksum: only the unpacking can tell.
        Failure{"truncated_archive", Mode::whole,
                [](IndexEntry& e, std::string& a) {
                  a = makeArchive(withNoise(voicePack("de"), 64 * 1024));
                  a.resize(a.size() * 3 / 5);
                  e = entryFor("sound/de", a);
                },
                false, "cannot be read"},
        Failure{"archive_missing", Mode::whole,
                [](IndexEntry& e, std::string&) { e.file = "sound/de.tar.zst"; }, false, "404"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(PackClientTest, CancelStopsTheTransferSilentlyAndLeavesNoFiles) {
  const std::string archive = makeArchive(voicePack("de")) + std::string(1 << 20, 'x');
  IndexEntry entry = entryFor("sound/de", archive);
  publish(archive, Mode::stall, &entry);
  FetchSettings patient = quickStall();
  patient.stall_seconds = 60;  // the cancel, not the stall rule, must end it
  auto client = makeClient(server_.address(), patient);
  ASSERT_EQ(client->download("sound/de"), PackClient::Start::started);
  // Polled here only: waitUntil's own poll could take the one progress
  // event the stalled transfer gives.
  bool halfway = false;
  for (const auto until = std::chrono::steady_clock::now() + kDeadline;
       !halfway && std::chrono::steady_clock::now() < until; std::this_thread::yield()) {
    const std::optional<PackEvent> e = client->poll();
    halfway = e && e->kind == Kind::progress && e->downloaded > 0;
  }
  ASSERT_TRUE(halfway);
  EXPECT_EQ(client->download("sound/de"), PackClient::Start::busy);
  client->cancel();
  ASSERT_TRUE(waitUntil(*client, [&] { return !client->busy(); }));
  EXPECT_FALSE(client->poll().has_value());
  EXPECT_EQ(filesUnder(data_.path()),
            std::vector<std::string>{std::string(PackStore::kIndexVersionFile)});

  // The next download starts afresh and completes.
  publish(archive, Mode::whole, &entry);
  ASSERT_EQ(client->download("sound/de"), PackClient::Start::started);
  EXPECT_EQ(eventsToEnd(*client).back().kind, Kind::complete) << allLogs();
}

TEST_F(PackClientTest, ADownloadWhoseEndIsNotYetPolledStillCountsAsRunning) {
  publish(makeArchive(voicePack("de")));
  auto client = makeClient(server_.address());
  ASSERT_EQ(client->download("sound/de"), PackClient::Start::started);
  const auto until = std::chrono::steady_clock::now() + kDeadline;
  while (client->busy() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
  ASSERT_FALSE(client->busy());  // the worker is done; the caller has seen nothing yet
  EXPECT_EQ(client->download("sound/de"), PackClient::Start::busy);
  EXPECT_EQ(eventsToEnd(*client).back().kind, Kind::complete);
  EXPECT_EQ(client->download("sound/de"), PackClient::Start::started);
  EXPECT_EQ(eventsToEnd(*client).back().kind, Kind::complete);
}

TEST_F(PackClientTest, RefusesPathsOutsideThePacksAndPacksTheIndexLacks) {
  publish(makeArchive(voicePack("de")));
  auto client = makeClient(server_.address());
  for (const char* path : {"sound/DE", "sound/../de", "../sound/de", "sound/d", "sound/deu",
                           "/sound/de", "sound/de/", "music/de", ""})
    EXPECT_EQ(client->download(path), PackClient::Start::invalid) << path;
  client->refreshIndex();
  ASSERT_TRUE(waitUntil(*client, [&] { return !client->listing().empty(); }));
  EXPECT_EQ(client->listing(), std::vector<std::string>{"sound/de"});
  EXPECT_EQ(client->download("sound/fr"), PackClient::Start::unknown);
}

TEST_F(PackClientTest, RefusesSourcesOtherThanHttpHttpsAndFile) {
  for (const char* source :
       {"ftp://127.0.0.1:9/", "gopher://127.0.0.1:9/", "dict://127.0.0.1:9/", "127.0.0.1:9"}) {
    SCOPED_TRACE(source);
    logs_.clear();
    auto client = makeClient(source);
    ASSERT_EQ(client->download("sound/de"), PackClient::Start::started);
    EXPECT_EQ(eventsToEnd(*client).back().kind, Kind::error);
    EXPECT_NE(allLogs().find("only http, https and file"), std::string::npos) << allLogs();
  }
}

// An older index, though signed, is refused: played back it would bring
// back packs the publisher has replaced. The newest version accepted is kept
// across runs.
TEST_F(PackClientTest, AnIndexOlderThanTheNewestAcceptedIsRefused) {
  const std::string archive = makeArchive(voicePack("de"));
  const auto serveIndex = [&](uint64_t version) {
    index_ = indexJson({entryFor("sound/de", archive)}, version);
    server_.serve("/index.json", index_);
    server_.serve("/index.json.sig", signer_.sign(index_));
  };
  server_.serve("/sound/de.tar.gz", archive);
  const struct {
    uint64_t version;
    bool new_run;  // a new client on the same data folder
    Kind end;
  } steps[] = {
      {3, false, Kind::complete}, {2, false, Kind::error},    {2, true, Kind::error},
      {3, true, Kind::complete},  {4, false, Kind::complete}, {3, false, Kind::error},
  };
  std::unique_ptr<PackClient> client;
  for (const auto& step : steps) {
    SCOPED_TRACE("version " + std::to_string(step.version));
    if (!client || step.new_run) {
      client.reset();
      client = makeClient(server_.address());
    }
    serveIndex(step.version);
    ASSERT_EQ(client->download("sound/de"), PackClient::Start::started);
    const std::vector<PackEvent> events = eventsToEnd(*client);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, step.end) << allLogs();
    if (step.end == Kind::error) {
      EXPECT_NE(allLogs().find("version " + std::to_string(step.version) + " is older"),
                std::string::npos)
          << allLogs();
    }
  }
}

// Signed by the publisher yet not usable: too deep to print or copy (refused
// before any entry is read, as a bad entry's message prints it), or of a
// format number no int holds.
TEST(PackIndexTest, RefusesSignedIndexesTooDeepOrOfNoFormat) {
  const Signer signer;
  const std::string entry = indexJson({entryFor("sound/de", "archive")});
  const std::string nested = std::string(62, '[') + std::string(62, ']');  // with packs: 64
  const struct {
    std::string text;
    const char* refused;  // part of the reason; null: accepted
  } cases[] = {
      {entry, nullptr},
      // Read as an int it would be undefined (the fuzzer's find).
      {R"({"format": 8.88e21, "packs": []})", "not a format 1 pack index"},
      {R"({"format": 1, "version": -1, "packs": []})", "version is not a whole number"},
      {R"({"format": 1, "version": "2", "packs": []})", "version is not a whole number"},
      {R"({"format": 1, "packs": [)" + nested + "]}", "entry malformed"},  // 64 levels
      {R"({"format": 1, "packs": [[)" + nested + "]]}", "nested deeper than 64 levels"},
      {R"({"format": 1, "packs": [{"path": )" + std::string(100'000, '[') +
           std::string(100'000, ']') + "}]}",
       "nested deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    std::string error;
    const std::optional<PackIndex> index =
        verifyIndex(c.text, signer.sign(c.text), signer.public_key, error);
    EXPECT_EQ(index.has_value(), c.refused == nullptr) << error;
    if (c.refused) {
      EXPECT_NE(error.find(c.refused), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace tt::packs::test
