#include "platform/common/disk_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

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
  DiskFilesTest()
      : base_(fs::temp_directory_path() /
              ("tinytunes-disk-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        root_(base_ / "data") {
    fs::create_directories(base_);
  }
  ~DiskFilesTest() override { fs::remove_all(base_); }

  static std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path base_;
  fs::path root_;
};

TEST_F(DiskFilesTest, OnlySafeRelativePathsAreUsed) {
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
    if (c.safe) continue;
    EXPECT_FALSE(files.write(c.path, "x"));
    EXPECT_FALSE(files.append(c.path, "x"));
    EXPECT_EQ(files.read(c.path), std::nullopt);
    EXPECT_FALSE(files.exists(c.path));
    EXPECT_FALSE(files.remove(c.path));
  }
  EXPECT_EQ(namesIn(base_), std::vector<std::string>{"data"});
  EXPECT_TRUE(namesIn(root_).empty());
}

TEST_F(DiskFilesTest, WriteCreatesFoldersAndReplacesWithoutLeftovers) {
  DiskFiles files(root_);
  std::vector<std::string> observed;
  files.setWriteObserver([&](std::string_view path) { observed.emplace_back(path); });
  const std::string path = "misc/discovered_rooms.map";
  const std::string binary("\0\xff\n", 3);

  ASSERT_TRUE(files.write(path, "first version, longer"));
  ASSERT_TRUE(files.write(path, binary));
  EXPECT_EQ(files.read(path), binary);
  EXPECT_TRUE(files.exists(path));
  EXPECT_FALSE(files.exists("misc"));  // a folder is not a file
  EXPECT_EQ(namesIn(root_ / "misc"), std::vector<std::string>{"discovered_rooms.map"});
  EXPECT_EQ(observed, (std::vector<std::string>{path, path}));

  EXPECT_TRUE(files.remove(path));
  EXPECT_FALSE(files.exists(path));
  EXPECT_EQ(files.read(path), std::nullopt);
  EXPECT_TRUE(files.remove(path));  // nothing left to remove
}

TEST_F(DiskFilesTest, AppendAddsInPlaceUnobservedAndCreatesFolders) {
  DiskFiles files(root_);
  int observed = 0;
  files.setWriteObserver([&](std::string_view) { ++observed; });
  const std::string path = "logs/outbox.jsonl";
  ASSERT_TRUE(files.append(path, "a\n"));
  ASSERT_TRUE(files.append(path, std::string("\0b\n", 3)));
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
  // A target that is a folder: the rename over it fails.
  fs::create_directories(root_ / "slot.map");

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
  EXPECT_TRUE(namesIn(root_ / "slot.map").empty());
  const std::string warning = "tinytunes: cannot write to the data folder ";
  EXPECT_EQ(err.find(warning + fileRoot.string()), 0u) << err;
  const size_t second = err.find(warning + root_.string());
  ASSERT_NE(second, std::string::npos) << err;
  EXPECT_EQ(err.find(warning, second + 1), std::string::npos) << err;  // one per folder
}

}  // namespace
}  // namespace tt::platform
