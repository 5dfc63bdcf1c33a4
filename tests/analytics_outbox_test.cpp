// The analytics outbox in the data folder: appended a line per report,
// bounded with the oldest lines going first, kept across runs, and safe
// from a damaged file; and the trace line each report leaves.
#include "platform/services/analytics_outbox.h"
#include "app/headless_session.h"
#include "platform/common/disk_files.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tt::services {
namespace {

namespace fs = std::filesystem;

// Answers nothing later: the outbox only stores.
struct NoOutbox : Outbox {
  void post(Json, int) override {}
  void postWhenDue(Producer, int) override {}
  bool online() const override { return false; }
};

// The data folder, counting how the outbox writes to it.
class CountingFiles final : public Files {
 public:
  // Each call goes straight through to a real DiskFiles on the same root, so the tests see true
  // file effects; write and append are counted before the disk answers, so a refused one counts
  // too.
  explicit CountingFiles(const fs::path& root) : disk(root) {}
  std::optional<std::string> read(std::string_view path) override { return disk.read(path); }
  bool write(std::string_view path, std::string_view bytes) override {
    ++writes;
    return disk.write(path, bytes);
  }
  bool append(std::string_view path, std::string_view bytes) override {
    ++appends;
    return disk.append(path, bytes);
  }
  bool exists(std::string_view path) override { return disk.exists(path); }
  bool remove(std::string_view path) override { return disk.remove(path); }

  // Public, so that a test can hang a write observer on the inner disk.
  platform::DiskFiles disk;
  int writes = 0, appends = 0;
};

// The whole file as raw bytes, so size() is its size on disk. A file that is not there can't be
// opened and reads as an empty string.
std::string fileText(const testing::TempDir& dir) {
  std::ifstream in(dir.path() / std::string(AnalyticsOutbox::kFile), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The event names of the file's lines; each line must be a JSON object.
std::vector<std::string> fileEvents(const testing::TempDir& dir) {
  std::vector<std::string> out;
  std::istringstream lines(fileText(dir));
  for (std::string line; std::getline(lines, line);) {
    // With exceptions off, a bad line parses to a discarded value that is not an object; it fails
    // the check but still adds a "?", so the later names keep their positions.
    const Json j = Json::parse(line, nullptr, false);
    EXPECT_TRUE(j.is_object()) << line;
    out.push_back(j.is_object() ? j.value("event", "?") : "?");
  }
  return out;
}

void writeFile(const testing::TempDir& dir, std::string_view text) {
  // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
  // before an outbox is built.
  std::ofstream(dir.path() / std::string(AnalyticsOutbox::kFile), std::ios::binary) << text;
}

TEST(AnalyticsOutboxFile, ReportsAreAppendedBehindTheLinesOfAnEarlierRun) {
  testing::TempDir dir("tt-outbox");
  writeFile(dir, "{\"event\":\"old1\"}\n{\"event\":\"old2\",\"doc\":\"{}\"}\n");
  CountingFiles files(dir.path());
  int observed = 0;
  // Set on the inner disk, so it hears of whatever DiskFiles itself announces, separately from the
  // two counters.
  files.disk.setWriteObserver([&](std::string_view) { ++observed; });
  AnalyticsOutbox outbox(&files);
  NoOutbox out;
  for (const char* e : {"a", "b", "c"}) outbox.call("event", {e}, out);

  EXPECT_EQ(fileEvents(dir), (std::vector<std::string>{"old1", "old2", "a", "b", "c"}));
  EXPECT_EQ(files.appends, 3);
  EXPECT_EQ(files.writes, 0);
  EXPECT_EQ(observed, 0) << "appends are traced as analytics lines, not file lines";
}

TEST(AnalyticsOutboxFile, TheBoundDropsTheOldestLinesAndRewritesSeldom) {
  testing::TempDir dir("tt-outbox");
  constexpr size_t kBound = 16 * 1024;
  constexpr int kReports = 3000;
  CountingFiles files(dir.path());
  AnalyticsOutbox outbox(&files, kBound);
  NoOutbox out;
  size_t largest = 0;
  for (int i = 0; i < kReports; ++i) {
    outbox.call("event", {"e" + std::to_string(i)}, out);
    // Measured after each report, because an overshoot that a later rewrite trims away would not
    // show at the end.
    largest = std::max(largest, fileText(dir).size());
  }
  EXPECT_LE(largest, kBound);
  // Dropping old lines must not empty the file much below its bound: 16384 - 256 - 20 = 16108
  // bytes have to be in use at the end.
  EXPECT_GT(fileText(dir).size(), kBound - kBound / 64 - 20);
  // Newest last, and no gap: exactly the oldest went.
  const std::vector<std::string> events = fileEvents(dir);
  ASSERT_FALSE(events.empty());
  // If 900 lines are left, the first must be e2100 and the last e2999; a lost or doubled report in
  // between shifts the numbers and fails.
  const int first = kReports - static_cast<int>(events.size());
  for (size_t i = 0; i < events.size(); ++i)
    ASSERT_EQ(events[i], "e" + std::to_string(first + static_cast<int>(i)));
  // Each report costs exactly one file operation, an append or a rewrite, and fewer than 300 of
  // the 3000 may be rewrites. Rewriting for each report once the file is full would break this.
  EXPECT_EQ(files.appends + files.writes, kReports);
  EXPECT_LT(files.writes, kReports / 10);
}

TEST(AnalyticsOutboxFile, ADamagedFileKeepsItsGoodLinesAndTakesNewReports) {
  // `kept` lists the earlier events that must survive, in order; an empty list marks the case that
  // is checked by its last lines instead.
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> kept;
  };
  // The text begins with a null byte, so it is turned into a string by length, with sizeof less
  // one for the terminator. The lines [1] and 7 are valid JSON but not objects, so they have to go
  // as well.
  static constexpr char kGarbage[] = "\0\xff\xfe junk\n{\"event\":\"a\"}\n\n[1]\n7\n";
  std::string over_bound;
  // Ten lines of 15 bytes and ninety of 16 make 1590 bytes, well over the bound of 1000 used
  // below.
  for (int i = 0; i < 100; ++i) over_bound += "{\"event\":\"o" + std::to_string(i) + "\"}\n";
  const std::vector<Case> cases = {
      {"a torn last line", "{\"event\":\"a\"}\n{\"event\":\"b", {"a"}},
      {"no line break at the end", "{\"event\":\"a\"}", {"a"}},
      {"garbage", std::string(kGarbage, sizeof kGarbage - 1), {"a"}},
      {"broken UTF-8", "{\"event\":\"\xc3\"}\n{\"event\":\"a\"}\n", {"a"}},
      {"nested too deep",
       "{\"event\":\"d\",\"doc\":" + std::string(100, '[') + std::string(100, ']') +
           "}\n{\"event\":\"a\"}\n",
       {"a"}},
      {"over the bound", over_bound, {}},  // checked below
  };
  constexpr size_t kBound = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir("tt-outbox");
    writeFile(dir, c.text);
    platform::DiskFiles files(dir.path());
    AnalyticsOutbox outbox(&files, kBound);
    NoOutbox out;
    // One report is enough to show the repair: it must get a line of its own even where the old
    // text ends without a line break, and the bad lines must be gone from the file afterwards.
    outbox.call("event", {"new"}, out);
    const std::vector<std::string> events = fileEvents(dir);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "new");
    EXPECT_LE(fileText(dir).size(), kBound);
    if (c.kept.empty()) {
      // The newest of the old lines stands right before the new report, so the trimming took lines
      // from the front.
      EXPECT_EQ(events[events.size() - 2], "o99");
      continue;
    }
    std::vector<std::string> expected = c.kept;
    expected.push_back("new");
    EXPECT_EQ(events, expected);
  }
}

TEST(AnalyticsOutboxFile, AFolderInItsPlaceIsReplacedByTheFile) {
  testing::TempDir dir("tt-outbox");
  // The folder is not empty, so neither a plain remove nor a rename over it would succeed; its
  // content has to go first.
  fs::create_directories(dir.path() / std::string(AnalyticsOutbox::kFile) / "inside");
  platform::DiskFiles files(dir.path());
  AnalyticsOutbox outbox(&files);
  NoOutbox out;
  outbox.call("event", {"a"}, out);
  outbox.call("event", {"b"}, out);
  EXPECT_EQ(fileEvents(dir), (std::vector<std::string>{"a", "b"}));
}

// Whatever stands where the outbox goes, no report lands outside the data
// folder: a link or a pipe there is replaced by a regular file.
TEST(AnalyticsOutboxFile, ALinkOrPipeInItsPlaceIsReplacedNotFollowed) {
  const struct {
    const char* what;
    bool link;              // else a pipe, or a hard link when `hard`
    bool to_existing_file;  // the link's target is there
    bool made_during_run;   // else left by an earlier run
    bool hard = false;      // the link another name of the file outside
  } cases[] = {
      {"link to a file outside", true, true, false},
      {"link to nothing outside", true, false, false},
      {"pipe", false, false, false},
      {"link made during the run", true, true, true},
      {"hard link to a file outside", true, true, false, true},
      {"hard link made during the run", true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir outside("tt-outbox-outside");
    testing::TempDir dir("tt-outbox");
    const fs::path target = outside.path() / "elsewhere.jsonl";
    const fs::path file = dir.path() / std::string(AnalyticsOutbox::kFile);
    if (c.to_existing_file) std::ofstream(target) << "outside\n";
    // Clears the name first, since a link or pipe can't be created over an existing entry.
    // Removing a symbolic or hard link leaves the file outside as it was.
    const auto make = [&] {
      fs::remove(file);
      if (c.hard) {
        fs::create_hard_link(target, file);
      } else if (c.link) {
        fs::create_symlink(target, file);
      } else {
        ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
      }
    };
    if (!c.made_during_run) make();
    platform::DiskFiles files(dir.path());
    AnalyticsOutbox outbox(&files);
    NoOutbox out;
    outbox.call("event", {"a"}, out);
    // This also takes away the file that already holds "a". Both reports are still expected below,
    // so the outbox must write its earlier lines again and not just append "b".
    if (c.made_during_run) make();
    outbox.call("event", {"b"}, out);

    // symlink_status looks at the entry itself, where status would follow a link and report its
    // target. A hard link passes this check as a regular file, so the content of the target is
    // compared too.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(fileEvents(dir), (std::vector<std::string>{"a", "b"}));
    if (c.to_existing_file) {
      std::ifstream in(target);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "outside\n");
    } else {
      // Opening a dangling link for writing would create its target, so the target must still be
      // missing.
      EXPECT_FALSE(fs::exists(target));
    }
  }
}

// On a nearly full disk the outbox keeps to its bound, never takes the room
// kept for the saved maps, and goes on queueing while there is room.
TEST(AnalyticsOutboxFile, ANearlyFullDiskKeepsTheBoundAndTheRoomForSaves) {
  constexpr size_t kBound = 4096;
  constexpr size_t kReserve = 1024;
  constexpr int kReports = 400;  // past the bound several times
  // The free sizes are set around the reserve. With 1024 + 4096 + 256 = 5376 bytes, a full outbox
  // leaves 1280, just 256 above the reserve and too little for a second copy. The 300 earlier
  // lines take 5590 bytes, already past the bound of 4096. With 300 bytes above the reserve, most
  // of the 400 reports find no room.
  const struct {
    const char* what;
    uint64_t free;
    int earlier_lines;       // left by an earlier run
    bool queues_to_the_end;  // the last report is in the file
  } cases[] = {
      {"room for everything", 1 << 20, 0, true},
      {"no room for a copy of the outbox", kReserve + kBound + 256, 0, true},
      {"an earlier run's outbox past the bound, no room for a copy", kReserve + 256, 300, true},
      {"room for a few reports", kReserve + 300, 0, false},
      {"full already", 100, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir("tt-outbox");
    std::string earlier;
    for (int i = 0; i < c.earlier_lines; ++i)
      earlier += "{\"event\":\"old" + std::to_string(i) + "\"}\n";
    // Without earlier lines no file is made, so those runs start from a missing outbox and not
    // from an empty one.
    if (!earlier.empty()) writeFile(dir, earlier);
    platform::DiskFiles files(dir.path());
    files.setSimulatedFreeSpace(c.free);
    AnalyticsOutbox outbox(&files, kBound, kReserve);
    NoOutbox out;
    // The outbox may use space down to the reserve. Where less than that is free from the start,
    // as with 100 bytes, it may take nothing, so the floor is the starting amount.
    const uint64_t floor = std::min<uint64_t>(c.free, kReserve);
    for (int i = 0; i < kReports; ++i) {
      outbox.call("event", {"e" + std::to_string(i)}, out);
      ASSERT_LE(fileText(dir).size(), kBound) << i;
      ASSERT_GE(*files.freeBytes(), floor) << i;
    }
    std::string queued;
    for (const std::string& line : outbox.lines()) queued += line;
    // Memory and disk must agree byte for byte, so a report the disk had no room for may not
    // linger in lines(). Each entry there carries its own line break.
    EXPECT_EQ(fileText(dir), queued);
    const std::vector<std::string> events = fileEvents(dir);
    // The emptiness test comes first because back() on an empty vector is undefined, and the full
    // disk may leave no events.
    EXPECT_EQ(!events.empty() && events.back() == "e" + std::to_string(kReports - 1),
              c.queues_to_the_end);
    // The 400 bytes fit in the reserve of 1024 even after the outbox has used up the rest. A disk
    // that began below the reserve is left out.
    if (c.free >= kReserve) {
      EXPECT_TRUE(files.write("setting.json", std::string(400, 's')));  // a map still saves
    }
  }
}

TEST(AnalyticsOutboxFile, ReportsAndOnlyReportsLeaveAnalyticsTraceLines) {
  testing::TempDir dir("tt-outbox-trace");
  platform::RunConfig c;
  c.data_dir = dir.path();
  headless::HeadlessPlatform p(c);
  // The platform owns the service, which in turn keeps its lines in the platform's own files.
  p.addService(std::make_unique<AnalyticsOutbox>(&p.files()));
  p.trace().setKeep(true);
  struct Case {
    const char* call;
    Json args;
    const char* line;
  };
  // A report needs a text as its event name: the number 7 and the flush call are traced as
  // ordinary service calls. The document travels as text, so its quotes are escaped. Json::array()
  // is spelled out because empty braces would give null, not [].
  const std::vector<Case> cases = {
      {"event", {"a"}, R"({"frame":0,"analytics":"a"})"},
      {"event", {"b", "{\"k\":1}"}, R"({"frame":0,"analytics":"b","doc":"{\"k\":1}"})"},
      {"report_event_json", {"c", "{}"}, R"({"frame":0,"analytics":"c","doc":"{}"})"},
      {"event", {7}, R"({"frame":0,"service":"analytics","call":"event","args":[7]})"},
      {"flush", Json::array(), R"({"frame":0,"service":"analytics","call":"flush","args":[]})"},
  };
  for (const Case& k : cases) {
    p.trace().clearLines();
    p.callService("analytics", k.call, k.args);
    // Exactly one line for each call, so a report doesn't also leave a general service line.
    ASSERT_EQ(p.trace().lines().size(), 1u) << k.call;
    EXPECT_EQ(p.trace().lines()[0], k.line);
  }
  // Of the five calls, the three traced as analytics are in the file; the other two left nothing
  // there.
  EXPECT_EQ(fileEvents(dir), (std::vector<std::string>{"a", "b", "c"}));
}

// A whole session: the outbox in the data folder holds every report the
// trace shows, in order, with its document unchanged.
TEST(AnalyticsOutboxFile, ASessionQueuesWhatItTraces) {
  testing::TempDir dir("tt-outbox-session");
  platform::RunConfig c;
  c.data_dir = dir.path();
  app::Session session(c);
  session.platform().trace().setKeep(true);
  ASSERT_TRUE(testing::bootToMenu(session));
  session.steps(400);  // heartbeats too

  std::vector<Json> traced;
  for (const std::string& text : session.platform().trace().lines()) {
    Json line = Json::parse(text);
    EXPECT_NE(line.value("file", ""), AnalyticsOutbox::kFile);
    if (!line.contains("analytics")) continue;
    // Rebuilds the object as the file holds it, with "doc" present just where the trace line has
    // it, so both lists can be compared whole.
    Json report = {{"event", line["analytics"]}};
    if (line.contains("doc")) report["doc"] = line["doc"];
    traced.push_back(std::move(report));
  }
  // Guards the comparison below, which two empty lists would pass.
  ASSERT_GT(traced.size(), 3u);
  std::vector<Json> queued;
  std::istringstream lines(fileText(dir));
  for (std::string line; std::getline(lines, line);) queued.push_back(Json::parse(line));
  EXPECT_EQ(queued, traced);
}

}  // namespace
}  // namespace tt::services
