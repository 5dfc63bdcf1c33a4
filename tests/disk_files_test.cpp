#include "platform/common/disk_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tt::platform {
namespace {

namespace fs = std::filesystem;

// Files go to base_/data, so an escape to base_ can be seen.
class DiskFilesTest : public ::testing::Test {
 protected:
  // Process id and test name together keep tests that run side by side in separate processes out
  // of each other's folders.
  DiskFilesTest()
      : base_(fs::temp_directory_path() /
              ("tinytunes-disk-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        root_(base_ / "data") {
    // Only the parent is made here; the data root is left to the DiskFiles constructor or to the
    // test.
    fs::create_directories(base_);
  }
  ~DiskFilesTest() override { fs::remove_all(base_); }

  // Lists one level only, in the unspecified order of the directory, so a caller that expects
  // several names must sort them first. A missing folder throws, which fails the test.
  static std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  // Reads past DiskFiles, so it also works for files outside the root and for one that DiskFiles
  // has been told it cannot read. A missing file gives an empty string.
  static std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Must stay declared before root_, which is built from it: members are initialized in order of
  // declaration.
  fs::path base_;
  fs::path root_;
};

TEST_F(DiskFilesTest, OnlySafeRelativePathsAreUsed) {
  // The rule goes by segment: dots inside a name are fine, as in "a..b", but an empty, "." or ".."
  // segment is refused, and so are a leading slash, a backslash, a colon and a null byte. The last
  // row states its length, 3, because a view of the bare literal would end at the null and test
  // plain "a".
  const struct {
    std::string_view path;
    bool safe;
  } cases[] = {
      {"a.map", true},
      {"misc/discovered_rooms.map", true},
      {".hidden", true},
      {"a..b", true},
      {"", false},
      {"../x", false},
      {"/etc/passwd", false},
      {"a/../b", false},
      {"a//b", false},
      {"a/", false},
      {"./a", false},
      {"a/.", false},
      {"..", false},
      {"a\\b", false},
      {"C:x", false},
      {std::string_view("a\0b", 3), false},
  };
  DiskFiles files(root_);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path));
    EXPECT_EQ(isSafeRelativePath(c.path), c.safe);
    // Safe paths stop here, since writing them would fill the root that must be empty at the end.
    if (c.safe) continue;
    EXPECT_FALSE(files.write(c.path, "x"));
    EXPECT_FALSE(files.append(c.path, "x"));
    EXPECT_EQ(files.read(c.path), std::nullopt);
    EXPECT_FALSE(files.exists(c.path));
    EXPECT_FALSE(files.remove(c.path));
  }
  // The root exists although every write was refused, because the constructor makes it. A "../x"
  // that got through would be listed beside it.
  EXPECT_EQ(namesIn(base_), std::vector<std::string>{"data"});
  EXPECT_TRUE(namesIn(root_).empty());
}

TEST_F(DiskFilesTest, WriteCreatesFoldersAndReplacesWithoutLeftovers) {
  DiskFiles files(root_);
  std::vector<std::string> observed;
  files.setWriteObserver([&](std::string_view path) { observed.emplace_back(path); });
  const std::string path = "misc/discovered_rooms.map";
  // The explicit length keeps the leading null byte; without it the string would be empty.
  const std::string binary("\0\xff\n", 3);

  // The first text has 21 bytes and the second 3, so a write over the old bytes without a replace
  // would leave a tail for the read to find.
  ASSERT_TRUE(files.write(path, "first version, longer"));
  ASSERT_TRUE(files.write(path, binary));
  EXPECT_EQ(files.read(path), binary);
  EXPECT_TRUE(files.exists(path));
  EXPECT_FALSE(files.exists("misc"));  // a folder is not a file
  // The exact listing also rules out a temporary file left beside the target.
  EXPECT_EQ(namesIn(root_ / "misc"), std::vector<std::string>{"discovered_rooms.map"});
  EXPECT_EQ(observed, (std::vector<std::string>{path, path}));

  EXPECT_TRUE(files.remove(path));
  EXPECT_FALSE(files.exists(path));
  EXPECT_EQ(files.read(path), std::nullopt);
  // The result says that the file is gone, not that something was deleted, so a missing file
  // counts as success.
  EXPECT_TRUE(files.remove(path));  // nothing left to remove
}

TEST_F(DiskFilesTest, AppendAddsInPlaceUnobservedAndCreatesFolders) {
  DiskFiles files(root_);
  int observed = 0;
  files.setWriteObserver([&](std::string_view) { ++observed; });
  const std::string path = "logs/outbox.jsonl";
  // The first append has to make both the folder and the file.
  ASSERT_TRUE(files.append(path, "a\n"));
  ASSERT_TRUE(files.append(path, std::string("\0b\n", 3)));
  // Two bytes from the first append and three from the second; the length is needed because of the
  // null in the middle.
  EXPECT_EQ(files.read(path), std::string("a\n\0b\n", 5));
  EXPECT_EQ(namesIn(root_ / "logs"), std::vector<std::string>{"outbox.jsonl"});
  EXPECT_EQ(observed, 0);
  ASSERT_TRUE(files.write(path, "c\n"));  // a replace is seen, and replaces
  ASSERT_TRUE(files.append(path, "d\n"));
  EXPECT_EQ(files.read(path), "c\nd\n");
  EXPECT_EQ(observed, 1);
}

TEST_F(DiskFilesTest, FailedWritesWarnOnceAndLeaveNoTemporary) {
  // A root that is a regular file: no folder can be made in it.
  const fs::path fileRoot = base_ / "not-a-folder";
  std::ofstream(fileRoot) << "occupied";
  // A target that is a folder nested deeper than a save empties one: the
  // rename over it fails.
  fs::path deep = root_ / "slot.map";
  for (int level = 0; level < 40; ++level) deep /= "d";
  fs::create_directories(deep);

  testing::internal::CaptureStderr();
  DiskFiles blocked(fileRoot);
  DiskFiles files(root_);
  int observed = 0;
  files.setWriteObserver([&](std::string_view) { ++observed; });
  EXPECT_FALSE(blocked.write("a.map", "x"));
  EXPECT_FALSE(blocked.write("misc/b.map", "x"));
  EXPECT_EQ(blocked.read("a.map"), std::nullopt);
  EXPECT_FALSE(files.write("slot.map", "x"));
  EXPECT_FALSE(files.write("slot.map", "x"));
  const std::string err = testing::internal::GetCapturedStderr();

  EXPECT_EQ(observed, 0);
  EXPECT_EQ(namesIn(root_), std::vector<std::string>{"slot.map"});
  EXPECT_EQ(namesIn(root_ / "slot.map"), std::vector<std::string>{"d"});
  const std::string warning = "tinytunes: cannot write to the data folder ";
  EXPECT_EQ(err.find(warning + fileRoot.string()), 0u) << err;
  const size_t second = err.find(warning + root_.string());
  ASSERT_NE(second, std::string::npos) << err;
  EXPECT_EQ(err.find(warning, second + 1), std::string::npos) << err;  // one per folder
}

// Synced behind: every access after a write sees it, whatever is still
// landing; the last of a path's writes wins; a file that replaces the folder
// of a pending write waits for it; a rename that fails later warns and
// leaves what was there; the end waits for all and leaves no temporary.
TEST_F(DiskFilesTest, WritesSyncedBehindLandInTurnAndAreSeenAtOnce) {
  fs::path deep = root_ / "slot.map";  // a folder too deep to be emptied
  for (int level = 0; level < 40; ++level) deep /= "d";
  fs::create_directories(deep);
  testing::internal::CaptureStderr();
  {
    DiskFiles files(root_);
    files.syncBehind();
    int observed = 0;
    files.setWriteObserver([&](std::string_view) { ++observed; });
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(files.write("a.map", "version " + std::to_string(i)));
    EXPECT_EQ(files.read("a.map"), "version 39");
    ASSERT_TRUE(files.write("log.jsonl", "a\n"));
    ASSERT_TRUE(files.append("log.jsonl", "b\n"));
    EXPECT_EQ(files.read("log.jsonl"), "a\nb\n");
    ASSERT_TRUE(files.write("misc/x.map", "inside"));
    EXPECT_TRUE(files.exists("misc/x.map"));
    ASSERT_TRUE(files.write("misc", "a file now"));
    EXPECT_EQ(files.read("misc"), "a file now");
    EXPECT_FALSE(files.exists("misc/x.map"));
    EXPECT_TRUE(files.write("slot.map", "x"));  // only the rename behind fails
    EXPECT_EQ(observed, 44);
    files.setFailAfterTempWrite(true);  // an injected fault stays in the caller's thread
    EXPECT_FALSE(files.write("b.map", "x"));
    files.setFailAfterTempWrite(false);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(files.write("c.map", std::to_string(i)));
  }
  const std::string err = testing::internal::GetCapturedStderr();
  DiskFiles later(root_);  // after the first one's end; clears b.map's temporary
  EXPECT_EQ(later.read("a.map"), "version 39");
  EXPECT_EQ(later.read("c.map"), "19");
  EXPECT_EQ(later.read("misc"), "a file now");
  std::vector<std::string> names = namesIn(root_);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.map", "c.map", "log.jsonl", "misc", "slot.map"}));
  EXPECT_EQ(namesIn(root_ / "slot.map"), std::vector<std::string>{"d"});
  const std::string warning = "tinytunes: cannot write to the data folder " + root_.string();
  EXPECT_EQ(err.find(warning), 0u) << err;
  EXPECT_EQ(err.find(warning, 1), std::string::npos) << err;
}

// A pipe must not hang the start; a link must not lead a read or a write out
// of the data folder.
TEST_F(DiskFilesTest, SpecialFilesInPlaceOfADataFileAreNeitherFollowedNorWaitedFor) {
  const fs::path outside = base_ / "outside.txt";
  const fs::path elsewhere = base_ / "elsewhere";
  const struct {
    const char* what;
    std::string path;
    std::function<void(const fs::path& at)> make;  // what the path's first segment becomes
    ReadStatus read;
    bool write_replaces;  // a save puts a regular file there
  } cases[] = {
      {"pipe", "a.map", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
       ReadStatus::kDamaged, true},
      {"link to a file outside", "a.map",
       [&](const fs::path& at) { fs::create_symlink(outside, at); }, ReadStatus::kDamaged, true},
      {"link to nothing", "a.map",
       [&](const fs::path& at) { fs::create_symlink(base_ / "nothing", at); }, ReadStatus::kDamaged,
       true},
      {"folder", "a.map", [](const fs::path& at) { fs::create_directory(at); },
       ReadStatus::kDamaged, true},
      {"folder holding files and a link out", "a.map",
       [&](const fs::path& at) {
         fs::create_directories(at / "deeper");
         std::ofstream(at / "deeper" / "f") << "x";
         fs::create_directory_symlink(elsewhere, at / "out");
       },
       ReadStatus::kDamaged, true},
      // Another name of a file outside: an append would grow that file.
      {"hard link to a file outside", "a.map",
       [&](const fs::path& at) { fs::create_hard_link(outside, at); }, ReadStatus::kDamaged, true},
      {"linked folder", "misc/a.map",
       [&](const fs::path& at) { fs::create_directory_symlink(elsewhere, at); },
       ReadStatus::kMissing, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_);
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    std::ofstream(outside) << "outside\n";
    std::ofstream(elsewhere / "a.map") << "outside\n";
    DiskFiles files(root_);
    c.make(root_ / c.path.substr(0, c.path.find('/')));

    EXPECT_EQ(files.readFile(c.path).status, c.read);
    EXPECT_FALSE(files.exists(c.path));
    EXPECT_FALSE(files.append(c.path, "appended\n"));
    EXPECT_EQ(files.write(c.path, "saved"), c.write_replaces);
    if (c.write_replaces) {
      EXPECT_EQ(files.read(c.path), "saved");
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(root_ / c.path)));
    }
    EXPECT_EQ(contentOf(outside), "outside\n");
    EXPECT_EQ(contentOf(elsewhere / "a.map"), "outside\n");
    EXPECT_EQ(namesIn(elsewhere), std::vector<std::string>{"a.map"});
    EXPECT_FALSE(fs::exists(base_ / "nothing"));
  }
}

TEST_F(DiskFilesTest, LeftoverTempNamesAreOursOnly) {
  // Two endings count: ".tmp-" with 32 lower-case hex digits, or with two decimal numbers joined
  // by a dash. Something must stand before the ending, so ".tmp-12-3" is refused, and so are 31
  // digits or upper case.
  const struct {
    std::string_view name;
    bool leftover;
  } cases[] = {
      {"setting.json.tmp-0123456789abcdef0123456789abcdef", true},
      {"setting.json.tmp-4242-7", true},  // an older build's
      {"a.tmp-0123456789abcdef0123456789abcde", false},
      {"a.tmp-0123456789ABCDEF0123456789ABCDEF", false},
      {"a.tmp-12-", false},
      {"a.tmp-x-1", false},
      {".tmp-12-3", false},
      {"notes.tmp", false},
      {"setting.json", false},
      {"setting.json.damaged", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isLeftoverTempName(c.name), c.leftover) << c.name;
}

TEST_F(DiskFilesTest, TempNamesNeverRepeatAndLeftoversGoAtTheNextStart) {
  std::vector<std::string> temps;
  {
    DiskFiles killed(root_);  // a run killed after writing its temporary files
    // Makes a write stop between its temporary file and the rename, so the call fails and the file
    // stays, as after a kill.
    killed.setFailAfterTempWrite(true);
    // Two writes to one path give the names their best chance to collide.
    EXPECT_FALSE(killed.write("a.map", "1"));
    EXPECT_FALSE(killed.write("a.map", "2"));
    EXPECT_FALSE(killed.write("misc/b.map", "3"));
    for (const fs::path& dir : {root_, root_ / "misc"}) {
      for (const std::string& name : namesIn(dir)) {
        if (name != "misc") temps.push_back(name);
      }
    }
  }
  ASSERT_EQ(temps.size(), 3u);
  for (const std::string& name : temps) {
    EXPECT_TRUE(isLeftoverTempName(name)) << name;
    // The system reuses process ids, so a name that held one could meet a leftover of an earlier
    // run.
    EXPECT_EQ(name.find(std::to_string(::getpid())), std::string::npos) << name;
  }
  std::sort(temps.begin(), temps.end());
  // After the sort equal names would be neighbours, so finding no equal pair proves all three
  // differ.
  EXPECT_EQ(std::adjacent_find(temps.begin(), temps.end()), temps.end());

  // An older build's leftover blocked its save at every start.
  std::ofstream(root_ / "c.map.tmp-1-1") << "old";
  // Looks close, but "x" is not a number, so cleaning must leave it.
  std::ofstream(root_ / "notes.tmp-1-x") << "not ours";
  fs::create_directories(base_ / "elsewhere");
  std::ofstream(base_ / "elsewhere" / "d.map.tmp-1-1") << "outside";
  // Cleaning goes into real subfolders such as misc but must not pass through this link.
  fs::create_directory_symlink(base_ / "elsewhere", root_ / "linked");

  // The constructor does the cleaning: the listings that follow come before any other call on it.
  DiskFiles next(root_);
  EXPECT_EQ(namesIn(root_ / "misc"), std::vector<std::string>{});
  std::vector<std::string> left = namesIn(root_);
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"linked", "misc", "notes.tmp-1-x"}));
  EXPECT_EQ(namesIn(base_ / "elsewhere"), std::vector<std::string>{"d.map.tmp-1-1"});
  EXPECT_TRUE(next.write("c.map", "new"));
  EXPECT_EQ(next.read("c.map"), "new");
}

TEST_F(DiskFilesTest, AFileThatCannotBeReadIsNeverReplaced) {
  for (const int error : {EIO, EACCES}) {
    SCOPED_TRACE(std::strerror(error));
    fs::remove_all(root_);
    DiskFiles files(root_);
    // Both files are saved before the error is set, so there is real content to lose.
    ASSERT_TRUE(files.write("a.map", "precious"));
    ASSERT_TRUE(files.write("b.map", "other"));
    files.setReadError("a.map", error);
    const FileRead read = files.readFile("a.map");
    EXPECT_EQ(read.status, ReadStatus::kUnreadable);
    EXPECT_EQ(read.reason, std::strerror(error));

    // Even moving the file aside or removing it is refused: a read error says nothing about the
    // content, which may still be good.
    EXPECT_FALSE(files.write("a.map", "defaults"));
    EXPECT_FALSE(files.append("a.map", "x"));
    EXPECT_FALSE(files.dropFront("a.map", 1));
    EXPECT_FALSE(files.keepAside("a.map"));
    EXPECT_FALSE(files.remove("a.map"));
    // Read directly, since DiskFiles itself reports this file as unreadable.
    EXPECT_EQ(contentOf(root_ / "a.map"), "precious");
    EXPECT_TRUE(files.write("b.map", "still saved"));  // only that file is held
  }
}

TEST_F(DiskFilesTest, DamagedFilesAreKeptAsideTheLastOneOnly) {
  DiskFiles files(root_);
  ASSERT_TRUE(files.write("misc/a.map", "first damage"));
  // The file moves to the same name plus ".damaged" in its folder, which frees the original name
  // for the next save.
  EXPECT_TRUE(files.keepAside("misc/a.map"));
  ASSERT_TRUE(files.write("misc/a.map", "second damage"));
  // Replaces the earlier damaged copy, so repeated damage cannot pile up files.
  EXPECT_TRUE(files.keepAside("misc/a.map"));
  EXPECT_EQ(namesIn(root_ / "misc"), std::vector<std::string>{"a.map.damaged"});
  EXPECT_EQ(files.read("misc/a.map.damaged"), "second damage");
  // Unlike remove, this reports false when there is no file.
  EXPECT_FALSE(files.keepAside("misc/a.map"));  // nothing left to move
}

// A folder where the map or its kept copy goes: a rename cannot replace it,
// so it is removed first, and the damaged map is kept aside all the same.
TEST_F(DiskFilesTest, AFolderInPlaceOfAMapOrItsDamagedCopyIsReplaced) {
  const struct {
    const char* what;
    bool map_is_folder;
    bool damaged_is_folder;
  } cases[] = {
      {"the map a folder", true, false},
      {"its .damaged a folder", false, true},
      {"both folders", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_);
    DiskFiles files(root_);
    ASSERT_TRUE(files.write("misc/a.map.damaged", "kept before"));
    ASSERT_TRUE(files.write("misc/a.map", "damage"));
    for (const auto& [is_folder, name] :
         {std::pair{c.map_is_folder, "a.map"}, std::pair{c.damaged_is_folder, "a.map.damaged"}}) {
      if (!is_folder) continue;
      fs::remove(root_ / "misc" / name);
      fs::create_directories(root_ / "misc" / name / "inside");
      std::ofstream(root_ / "misc" / name / "inside" / "f") << "x";
    }
    EXPECT_TRUE(files.keepAside("misc/a.map"));
    EXPECT_EQ(files.read("misc/a.map.damaged"),
              c.map_is_folder ? std::nullopt : std::optional<std::string>("damage"));
    EXPECT_TRUE(files.write("misc/a.map", "saved"));
    EXPECT_EQ(files.read("misc/a.map"), "saved");
  }
}

// A full disk: an append goes in whole or not at all, and a log is shortened
// in place without room for a copy.
TEST_F(DiskFilesTest, OnAFullDiskAppendsGoInWholeOrNotAndLogsShrinkInPlace) {
  DiskFiles files(root_);
  int observed = 0;
  files.setWriteObserver([&](std::string_view) { ++observed; });
  ASSERT_TRUE(files.append("log", "l1\nl2\nl3\n"));
  // The next append needs 8 bytes and only 4 are free, so half of it would fit. The read then
  // shows that no part of it stayed.
  files.setSimulatedFreeSpace(4);
  EXPECT_FALSE(files.append("log", "l4-long\n"));
  EXPECT_EQ(files.read("log"), "l1\nl2\nl3\n");
  // The refused append used up no space.
  EXPECT_EQ(files.freeBytes(), 4u);
  // The copy needs 6 bytes beside the old file, again more than the 4 available.
  EXPECT_FALSE(files.write("log", "l2\nl3\n"));  // no room for the copy
  EXPECT_EQ(namesIn(root_), std::vector<std::string>{"log"});

  files.setSimulatedFreeSpace(0);
  // Three bytes are exactly the first line, "l1" and its newline, and they go although no space at
  // all is free.
  EXPECT_TRUE(files.dropFront("log", 3));
  EXPECT_EQ(files.read("log"), "l2\nl3\n");
  // The space starts at 0 and the 3 dropped bytes come back.
  EXPECT_EQ(files.freeBytes(), 3u);
  EXPECT_EQ(observed, 1);  // a rewrite, as a replace would be
  // Asking for more than the 6 bytes left empties the file and succeeds; the file itself remains.
  EXPECT_TRUE(files.dropFront("log", 100));
  EXPECT_EQ(files.read("log"), "");
}

}  // namespace
}  // namespace tt::platform
