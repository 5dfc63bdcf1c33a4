/*
 * Tests the value types and the storage that keeps maps of them on disk. Dates and typed readers
 * are checked in memory; the other tests save a map through MapStorage, in some cases change the
 * file underneath through DiskFiles, and load it again. A load must give back either exactly the
 * saved map or nothing, and a save that fails must leave the earlier version readable. Each test
 * works in a directory of its own, shared by the fixture's file access and storage.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/map_storage.h"
#include "engine/value.h"
#include "platform/common/disk_files.h"

namespace tt {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSecret = "test-secret";
constexpr std::string_view kName = "progress.map";

class StorageTest : public ::testing::Test {
 protected:
  // The process id and the test name make the directory unique, so tests running in parallel
  // processes do not meet. files_ and storage_ are built from the members declared before them, so
  // that order has to stay.
  StorageTest()
      : dir_(fs::temp_directory_path() /
             ("tinytunes-storage-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        files_(dir_),
        storage_(files_, kSecret) {}
  ~StorageTest() override { fs::remove_all(dir_); }

  fs::path dir_;
  platform::DiskFiles files_;
  MapStorage storage_;
};

// Numbers are written as doubles, the number type of a ValueMap.
const ValueMap kProgress = {{"run", 1.0}, {"stars", 3.0}, {"muted", false}};

TEST_F(StorageTest, CivilDatesMatchKnownEpochSeconds) {
  struct Case {
    int y, mon, d, h, min, s;
    double seconds;
  };
  // The cases cover the edges of the calendar: one second before the epoch is -1, 2000 is a
  // century year with a leap day, the 2038 value is the first that no longer fits a signed 32-bit
  // number, and 1600 lies far before the epoch.
  const Case cases[] = {
      {1970, 1, 1, 0, 0, 0, 0},
      {1969, 12, 31, 23, 59, 59, -1},
      {2000, 3, 1, 0, 0, 0, 951868800},
      {2024, 2, 29, 12, 0, 0, 1709208000},
      {2038, 1, 19, 3, 14, 8, 2147483648.0},
      {1600, 3, 1, 0, 0, 0, -11670912000.0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTime::fromCivil(c.y, c.mon, c.d, c.h, c.min, c.s).seconds, c.seconds)
        << c.y << "-" << c.mon << "-" << c.d;
  }
  const DateTime leapDay = DateTime::fromCivil(2024, 2, 29, 12, 0, 0);
  // Adding one day to 29 February has to cross into March. Parts of a day count as well: 0.5 moves
  // the time on by 12 hours.
  EXPECT_EQ(leapDay.plusDays(1), DateTime::fromCivil(2024, 3, 1, 12, 0, 0));
  EXPECT_LT(leapDay, leapDay.plusDays(0.5));
}

TEST_F(StorageTest, ReadersFallBackOnMissingKeyOrOtherType) {
  const ValueMap map = {{"n", 2.5}, {"s", std::string("hi")}, {"b", true}, {"d", DateTime{7}}};
  EXPECT_EQ(getNumber(map, "n", 9), 2.5);
  EXPECT_EQ(getText(map, "s", "x"), "hi");
  EXPECT_TRUE(getBool(map, "b", false));
  EXPECT_EQ(getDate(map, "d").seconds, 7);

  // The same map is now read with the wrong type or an absent key. Values are not converted: a
  // number read as text gives the fallback and not "2.5".
  EXPECT_EQ(getNumber(map, "s", 9), 9);
  EXPECT_EQ(getNumber(map, "missing", 9), 9);
  EXPECT_EQ(getText(map, "n", "x"), "x");
  EXPECT_TRUE(getBool(map, "n", true));
  EXPECT_EQ(getDate(map, "n", DateTime{5}).seconds, 5);  // a number is not a date
}

TEST_F(StorageTest, RoundTripKeepsValuesAndTypes) {
  // Picks values that are easily lost in a text format: the smallest positive double, an infinity,
  // which JSON numbers cannot express, a fraction of a second, and text with quotes, a backslash,
  // a line break and non-ASCII letters, also in a key. The name is split into two literals because
  // the "fe" after \xA4 would otherwise be read as part of the hex escape.
  const ValueMap map = {
      {"neg", -12.75},
      {"tenth", 0.1},
      {"huge", 1e300},
      {"tiny", 5e-324},
      {"whole", 3.0},
      {"inf", -std::numeric_limits<double>::infinity()},
      {"name", std::string("K\xC3\xA4"
                           "fer \"Bo\" \xF0\x9F\x8E\xB5 \\ \n")},
      {"empty", std::string()},
      {"on", true},
      {"off", false},
      {"first_day", DateTime::fromCivil(2024, 2, 29, 23, 59, 59)},
      {"moment", DateTime{1709251199.25}},
      {"Schl\xC3\xBCssel", 1.0},
  };
  ASSERT_TRUE(storage_.save(kName, map));
  EXPECT_EQ(storage_.load(kName), map);

  ASSERT_TRUE(storage_.save("empty.map", {}));
  // A saved empty map loads as an empty map, which differs from nullopt, the answer for a file
  // that cannot be loaded.
  EXPECT_EQ(storage_.load("empty.map"), ValueMap{});

  // NaN never equals itself, so it is checked on its own.
  ASSERT_TRUE(storage_.save("nan.map", {{"x", std::numeric_limits<double>::quiet_NaN()}}));
  const auto nan = storage_.load("nan.map");
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(getNumber(*nan, "x")));
}

TEST_F(StorageTest, DamagedOrForeignFilesFailToLoad) {
  using Damage = std::function<void()>;
  // Only builds the damage; it runs later, after the case loop has saved a good file. The edit is
  // captured by copy because the argument is gone by then. A failed ASSERT inside leaves just the
  // inner function, which therefore returns nothing.
  const auto rewrite = [this](std::function<std::string(std::string)> edit) -> Damage {
    return [this, edit] {
      const auto text = files_.read(kName);
      ASSERT_TRUE(text.has_value());
      ASSERT_TRUE(files_.write(kName, edit(*text)));
    };
  };
  const auto editJson = [&](std::function<void(nlohmann::json&)> edit) {
    return rewrite([edit](std::string text) {
      // The map is stored as text inside the document: edit it as JSON.
      nlohmann::json doc = nlohmann::json::parse(text);
      doc["data"] = nlohmann::json::parse(doc["data"].get<std::string>());
      edit(doc);
      doc["data"] = doc["data"].dump();
      return doc.dump();
    });
  };
  // Saves kProgress with `storage` under a name as long as kName, then copies
  // that file over kName.
  const auto copyFrom = [this](MapStorage& storage) -> Damage {
    // The storage is held by reference, so it has to live until the case loop has run.
    return [this, &storage] {
      ASSERT_TRUE(storage.save("progress.bak", kProgress));
      const auto text = files_.read("progress.bak");
      ASSERT_TRUE(text.has_value());
      ASSERT_TRUE(files_.write(kName, *text));
    };
  };
  MapStorage otherSecret(files_, "other-secret");

  const struct {
    const char* what;
    Damage damage;
  } cases[] = {
      {"missing", [this] { ASSERT_TRUE(files_.remove(kName)); }},
      {"empty", rewrite([](std::string) { return std::string(); })},
      {"truncated", rewrite([](std::string s) { return s.substr(0, s.size() / 2); })},
      {"last byte cut", rewrite([](std::string s) { return s.substr(0, s.size() - 1); })},
      {"random bytes", rewrite([](std::string s) {
         // The fixed seed produces the same bytes on every run, so a failure can be repeated.
         std::mt19937 random(7);
         for (char& c : s) c = static_cast<char>(random());
         return s;
       })},
      {"value edited", editJson([](nlohmann::json& doc) { doc["data"]["run"]["v"] = 99.0; })},
      {"type tag edited", editJson([](nlohmann::json& doc) { doc["data"]["run"]["t"] = "d"; })},
      {"entry added", editJson([](nlohmann::json& doc) {
         doc["data"]["gems"] = {{"t", "n"}, {"v", 500.0}};
       })},
      {"format changed", editJson([](nlohmann::json& doc) { doc["format"] = 2; })},
      {"mac removed", editJson([](nlohmann::json& doc) { doc.erase("mac"); })},
      {"mac flipped", editJson([](nlohmann::json& doc) {
         std::string mac = doc["mac"];
         // Chooses a digit that is sure to differ from the present one; writing a constant could
         // leave the mac unchanged.
         mac[0] = mac[0] == '0' ? '1' : '0';
         doc["mac"] = mac;
       })},
      {"saved under another name", copyFrom(storage_)},
      {"saved with another secret", copyFrom(otherSecret)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a freshly saved file that is proven to load, so a failed load
    // afterwards can only come from the damage of this case.
    ASSERT_TRUE(storage_.save(kName, kProgress));
    ASSERT_EQ(storage_.load(kName), kProgress);
    c.damage();
    EXPECT_EQ(storage_.load(kName), std::nullopt);
  }
}

TEST_F(StorageTest, InterruptedSaveKeepsPreviousVersion) {
  const ValueMap next = {{"run", 2.0}};
  ASSERT_TRUE(storage_.save(kName, kProgress));

  // Makes the save stop after its temporary file is written and before that replaces the real one,
  // as if the process had been interrupted there.
  files_.setFailAfterTempWrite(true);
  EXPECT_FALSE(storage_.save(kName, next));
  EXPECT_EQ(storage_.load(kName), kProgress);
  int leftovers = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) {
    // The comparison adds 1 for each file with the temporary prefix.
    leftovers += entry.path().filename().string().starts_with("progress.map.tmp-");
  }
  EXPECT_EQ(leftovers, 1);  // the hook really wrote the new version aside

  files_.setFailAfterTempWrite(false);
  // The next save has to succeed although the temporary file of the failed one is still lying
  // there.
  ASSERT_TRUE(storage_.save(kName, next));
  EXPECT_EQ(storage_.load(kName), next);
}

}  // namespace
}  // namespace tt
