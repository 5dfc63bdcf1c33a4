// The loader on folders the tests write: manifest reading, the strip
// conversion, and what it refuses.
#include "platform/assets/asset_folder.h"
#include "platform/assets/image_decode.h"
#include "platform/assets/regular_file.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#ifndef TINYTUNES_ASSETS_DIR
#error "TINYTUNES_ASSETS_DIR: the built included files"
#endif

namespace tt::platform {
namespace {

namespace fs = std::filesystem;

// Checks the asset loader on small folders written into temporary directories, filled mostly with
// copies of one built picture or with damaged bytes. The strip and manifest tests call their
// functions directly on data in memory, while the folder tests write the manifest and pictures
// first, then make an AssetFolder on that root and load through it. The fixture stores the same
// picture under several names, so a difference between the loads comes from the manifest. The last
// tests start from a program's path and check which neighbouring folder is picked.
void writeFile(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A failed read is recorded here, but the caller still gets an empty string: gtest's ASSERT macros
// return without a value, so they cannot be used in a function that returns one. Callers that need
// the bytes must check for empty themselves, as SetUp does.
std::string builtFile(std::string_view path) {
  const std::optional<std::string> bytes = AssetFolder(TINYTUNES_ASSETS_DIR).readAsset(path);
  EXPECT_TRUE(bytes) << path;
  return bytes.value_or("");
}

TEST(SplitStripTest, FramesBecomeFrameMajorWithAMaskOfTheirAlpha) {
  // 3 frames of 2x2 side by side: pixel (x, y) of the 6x2 strip holds x + 10y
  // in every channel, alpha 0 where x is even.
  std::vector<uint8_t> strip;
  // The strip is written row by row across all three frames, so a frame's two rows are not next to
  // each other in it. That is the order splitStrip has to undo.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 6; ++x) {
      const auto v = static_cast<uint8_t>(x + 10 * y);
      strip.insert(strip.end(), {v, v, v, static_cast<uint8_t>(x % 2 ? 200 : 0)});
    }
  const std::optional<ImageDesc> d = splitStrip(6, 2, 3, strip);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->width, 2);
  EXPECT_EQ(d->height, 2);
  EXPECT_EQ(d->frames, 3);
  ASSERT_EQ(d->rgba.size(), strip.size());
  ASSERT_EQ(d->mask.size(), 12u);
  for (int f = 0; f < 3; ++f)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) {
        // Pixels are expected frame by frame, then row by row. For f 2, x 0, y 1 the index is (2 *
        // 2 + 1) * 2 + 0 = 10, and the value comes from strip column 4 of row 1: 4 + 10 = 14.
        const size_t i = static_cast<size_t>((f * 2 + y) * 2 + x);
        EXPECT_EQ(d->rgba[i * 4], 2 * f + x + 10 * y) << f << "," << x << "," << y;
        // Frames are 2 wide, so the strip column 2 * f + x is odd exactly when x is. The alpha
        // pattern is therefore the same in each frame.
        EXPECT_EQ(d->mask.solid(i), x % 2 == 1) << f << "," << x << "," << y;
      }
}

TEST(SplitStripTest, ARepeatedFrameKeepsItsPixelsOnce) {
  // Frames of 2x1, drawn A B A A B C: each kept once, in first-seen order,
  // while the mask still has every frame (frame 2's clear pixel too).
  const uint8_t look[3][2] = {{10, 0}, {20, 21}, {30, 31}};  // alpha of each pixel
  const int order[] = {0, 1, 0, 0, 1, 2};
  std::vector<uint8_t> strip;
  // The strip is one row high, so appending the frames one after another already gives the side by
  // side layout.
  for (const int f : order)
    for (const uint8_t a : look[f]) strip.insert(strip.end(), {a, a, a, a});
  const std::optional<ImageDesc> d = splitStrip(12, 1, 6, strip);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->frames, 6);
  EXPECT_EQ(d->storedFrames(), 3);
  // Three kept frames of 2 pixels at 4 bytes each make 24 bytes, where all six frames would take
  // 48. The mask below still has 6 * 2 = 12 entries.
  ASSERT_EQ(d->rgba.size(), 3u * 2 * 4);
  ASSERT_EQ(d->mask.size(), 12u);
  for (int f = 0; f < 6; ++f)
    for (int x = 0; x < 2; ++x) {
      // Pixels are looked up through pixelFrame, the mask by the frame's own number. Frame 5 is C,
      // kept third, so its pixel 1 is kept pixel 2 * 2 + 1 = 5 with its alpha at byte 23, while
      // its mask entry is 11.
      const auto kept = static_cast<size_t>(d->pixelFrame(f) * 2 + x);
      EXPECT_EQ(d->rgba[kept * 4 + 3], look[order[f]][x]) << f << "," << x;
      EXPECT_EQ(d->mask.solid(static_cast<size_t>(f * 2 + x)), look[order[f]][x] > 0);
    }
}

TEST(SplitStripTest, OneFrameKeepsItsPixelsWhereTheyAre) {
  std::vector<uint8_t> px(3 * 2 * 4, 7);
  // Taken before the move, since px may not be relied on afterwards. Moving a vector hands over
  // its buffer, so an equal address at the end shows that the pixels were never copied.
  const uint8_t* where = px.data();
  const std::optional<ImageDesc> d = splitStrip(3, 2, 1, std::move(px));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->rgba.data(), where) << "a copy: a large picture takes twice its size to load";
  EXPECT_TRUE(d->mask.empty()) << "no pixel is clear: the picture needs no mask";
}

TEST(SplitStripTest, RefusesStripsThatDoNotHoldTheirFrames) {
  const std::vector<uint8_t> px(6 * 2 * 4, 255);
  // In order: 6 columns do not divide by 4, no frames, no width, no height, one pixel too few, and
  // negative sizes. The last matters because -6 * -2 is 12, which matches the 48 bytes given, so
  // comparing the byte count alone would let it through.
  const struct {
    int width, height, frames;
    size_t bytes;
  } cases[] = {{6, 2, 4, px.size()}, {6, 2, 0, px.size()},     {0, 2, 1, 0},
               {6, 0, 1, 0},         {6, 2, 3, px.size() - 4}, {-6, -2, 1, px.size()}};
  for (const auto& c : cases)
    EXPECT_FALSE(
        splitStrip(c.width, c.height, c.frames,
                   std::vector<uint8_t>(px.begin(), px.begin() + static_cast<ptrdiff_t>(c.bytes))))
        << c.width << "x" << c.height << " / " << c.frames;
}

TEST(ImageManifestTest, MalformedFieldsKeepTheirDefaults) {
  const ImageManifest m = parseImageManifest(R"({
    "ok.png": {"frames": 4, "origin": [12.5, 3], "source": "x.svg"},
    "zero.png": {"frames": 0}, "negative.png": {"frames": -2}, "text.png": {"frames": "3"},
    "fraction.png": {"frames": 1.5}, "huge.png": {"frames": 1000000},
    "short_origin.png": {"frames": 2, "origin": [1]}, "text_origin.png": {"origin": ["a", "b"]},
    "not_an_object.png": 7})");
  // Each field falls back by itself: short_origin.png keeps its 2 frames though its origin is
  // dropped. A frame count must be a whole number of at least 1, and a million is over the limit.
  const struct {
    const char* path;
    int frames;
    float origin_x, origin_y;
  } expected[] = {
      {"ok.png", 4, 12.5f, 3},       {"zero.png", 1, 0, 0},        {"negative.png", 1, 0, 0},
      {"text.png", 1, 0, 0},         {"fraction.png", 1, 0, 0},    {"huge.png", 1, 0, 0},
      {"short_origin.png", 2, 0, 0}, {"text_origin.png", 1, 0, 0}, {"not_an_object.png", 1, 0, 0}};
  // A malformed entry stays in the result with defaults, even one that is not an object, so the
  // count matches the nine names in the text.
  ASSERT_EQ(m.size(), std::size(expected));
  for (const auto& e : expected) {
    ASSERT_TRUE(m.contains(e.path)) << e.path;
    const ImageInfo& info = m.find(e.path)->second;
    EXPECT_EQ(info.frames, e.frames) << e.path;
    EXPECT_FLOAT_EQ(info.origin_x, e.origin_x) << e.path;
    EXPECT_FLOAT_EQ(info.origin_y, e.origin_y) << e.path;
  }
  // Text that does not parse, and valid JSON whose top level is not an object, both give an empty
  // manifest and no exception.
  for (const char* text : {"", "[1, 2]", "{\"a.png\": ", "null"})
    EXPECT_TRUE(parseImageManifest(text).empty()) << text;
}

// A folder with a copy of the built gear (96 pixels wide) under names the
// manifest gives different frame counts.
class AssetFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gear_ = builtFile("UI/spr_gear.png");
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on an empty
    // picture.
    ASSERT_FALSE(gear_.empty());
    for (const char* name : {"two.png", "five.png", "plain.png"}) writeFile(root() / name, gear_);
    writeFile(root() / "images.json",
              R"({"two.png": {"frames": 2, "origin": [24, 40]}, "five.png": {"frames": 5}})");
  }
  // One level below the temporary directory, so a test can put a file beside the root that is real
  // but outside it.
  fs::path root() const { return dir_.path() / "assets"; }

  testing::TempDir dir_{"tt-assets"};
  std::string gear_;
};

TEST_F(AssetFolderTest, FramesAndOriginComeFromTheManifest) {
  AssetFolder folder(root());
  const std::optional<ImageDesc> two = folder.loadImage("two.png");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->frames, 2);
  EXPECT_EQ(two->width, 48);
  EXPECT_FLOAT_EQ(two->origin_x, 24);
  EXPECT_FLOAT_EQ(two->origin_y, 40);
  const std::optional<ImageDesc> plain = folder.loadImage("plain.png");  // not listed
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->frames, 1);
  EXPECT_EQ(plain->width, 96);
  EXPECT_EQ(plain->origin_x, 0);
  EXPECT_EQ(plain->origin_y, 0);
  EXPECT_FALSE(folder.loadImage("five.png")) << "96 pixels do not make 5 equal frames";
}

TEST_F(AssetFolderTest, BadOrMissingFilesGiveNothing) {
  // A PNG starts with an 8-byte signature, then the header chunk: 4 bytes of length, 4 of type, 13
  // of data and 4 of checksum, 33 in all.
  std::string forged = gear_.substr(0, 33);  // signature and header only
  // Width and height are big-endian 4-byte numbers at offsets 16 and 20. The length 8 is passed
  // because the text holds zero bytes, which would otherwise end it at once. At 4 bytes a pixel
  // the claimed size would need 16 GiB.
  forged.replace(16, 8, std::string("\x00\x01\x00\x00\x00\x01\x00\x00", 8));  // 65536 x 65536
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"empty.png", ""},
               {"text.png", "not an image at all"},
               {"corrupt.png", gear_.substr(0, 8) + std::string(400, '\x5a')},
               {"truncated.png", gear_.substr(0, gear_.size() / 2)},
               {"scrambled.png", gear_.substr(0, 60) + std::string(gear_.size() - 60, '\0')},
               {"forged_size.png", forged}};
  for (const auto& c : cases) writeFile(root() / c.name, c.bytes);
  AssetFolder folder(root());
  for (const auto& c : cases) EXPECT_FALSE(folder.loadImage(c.name)) << c.name;
  for (const char* missing : {"missing.png", "UI/missing.png", "UI"}) {
    EXPECT_FALSE(folder.readAsset(missing)) << missing;
    EXPECT_FALSE(folder.loadImage(missing)) << missing;
  }
  // Made only now, so that the same name is tried first as missing and then as an existing folder.
  fs::create_directories(root() / "UI");
  EXPECT_FALSE(folder.readAsset("UI")) << "a folder is not a file";
  // Joined to an empty root, the name would be a relative path and would be looked up in the
  // working directory.
  EXPECT_FALSE(AssetFolder("").readAsset("images.json")) << "an empty root holds nothing";
}

// Each is opened without blocking and checked after the open, so a pipe with
// no writer, or one swapped in after a look at the name, never hangs a load.
TEST_F(AssetFolderTest, PipesDevicesAndFoldersAreRefusedWithoutWaiting) {
  ASSERT_EQ(::mkfifo((root() / "pipe.png").c_str(), 0600), 0);
  // Reading this device never reaches an end, so a loader that read until end of file would not
  // return.
  fs::create_symlink("/dev/zero", root() / "zero.png");
  fs::create_directories(root() / "folder.png");
  // mkfifo fails when the name already exists, so the fixture's manifest has to go first.
  fs::remove(root() / "images.json");
  ASSERT_EQ(::mkfifo((root() / "images.json").c_str(), 0600), 0);
  AssetFolder folder(root());
  const struct {
    const char* name;
    const char* kind;
  } cases[] = {{"pipe.png", "a named pipe"}, {"zero.png", "a device"}, {"folder.png", "a folder"}};
  for (const auto& c : cases) {
    EXPECT_FALSE(folder.readAsset(c.name)) << c.name;
    // readAsset gives only bytes or nothing, so the reason for the refusal is checked on the
    // lower-level read.
    const RegularFileRead read = readRegularFile(root() / c.name, 1 << 20);
    EXPECT_FALSE(read.bytes) << c.name;
    EXPECT_NE(read.reason.find(c.kind), std::string::npos) << c.name << ": " << read.reason;
  }
  const std::optional<ImageDesc> two = folder.loadImage("two.png");
  ASSERT_TRUE(two) << "a manifest that is a pipe reads as none";
  EXPECT_EQ(two->frames, 1);
}

TEST_F(AssetFolderTest, PathsOutsideTheFolderAreRefused) {
  // A valid picture, so the refusals below cannot be put down to a missing or broken file.
  writeFile(dir_.path() / "secret.png", gear_);
  AssetFolder folder(root());
  const std::string absolute = (dir_.path() / "secret.png").string();
  // Several of these would reach an existing file if passed on as they are. The last has its
  // length given to keep the zero byte inside: a C file call would stop there and open two.png.
  for (const std::string& path :
       {std::string("../secret.png"), std::string("./two.png"), std::string("x/../../secret.png"),
        absolute, std::string(""), std::string("two.png/"), std::string("UI//two.png"),
        std::string("..\\secret.png"), std::string("C:two.png"), std::string("two.png\0", 8)}) {
    EXPECT_FALSE(folder.readAsset(path)) << path;
    EXPECT_FALSE(folder.loadImage(path)) << path;
  }
  EXPECT_TRUE(folder.readAsset("two.png")) << "the control";
}

TEST(PictureScaleTest, TheScaleIsTheWindowsPixelsAUnitRoundedUpToABuiltOne) {
  // The smaller of width / 1024 and height / 575 wins: 2400 x 1080 gives 2.34 and 1.88, so 1.88.
  // The result may fall below 1, as for 1000 x 1000, and an empty window gives 1.
  const struct {
    int w, h;
    double per_unit;
  } windows[] = {
      {1024, 575, 1},  {2400, 1080, 1080.0 / 575}, {1080, 2400, 1080.0 / 1024}, {1024, 768, 1},
      {2048, 1536, 2}, {3000, 1000, 1000.0 / 575}, {1000, 1000, 1000.0 / 1024}, {0, 0, 1}};
  for (const auto& c : windows)
    EXPECT_DOUBLE_EQ(pixelsPerUnit(c.w, c.h), c.per_unit) << c.w << "x" << c.h;

  testing::TempDir dir("tt-scale");
  // The scale is rounded up, but a hair over 1 (1.0005) stays at 1. It then stops at the last
  // folder present without a gap: 2.7 asks for 3, gets 2 with only x2, and 1 with only x3, because
  // x2 is missing before it.
  const struct {
    double per_unit;
    std::vector<const char*> folders;  // scale folders the root holds
    int scale;
  } cases[] = {{1, {"x2"}, 1},         {1.0005, {"x2"}, 1}, {1.3, {"x2"}, 2},
               {1.9, {}, 1},           {2, {"x2"}, 2},      {2.7, {"x2"}, 2},
               {2.7, {"x2", "x3"}, 3}, {2.7, {"x3"}, 1}};  // scales are taken in order
  for (const auto& c : cases) {
    // The element's address minus the array's start is its index. Each case gets its own root, so
    // one case's scale folders are not seen by the next.
    const fs::path root = dir.path() / std::to_string(&c - cases);
    fs::create_directories(root);
    for (const char* folder : c.folders) fs::create_directories(root / folder);
    AssetFolder folder(root);
    folder.choosePictureScale(c.per_unit);
    EXPECT_EQ(folder.pictureScale(), c.scale) << c.per_unit << " with " << c.folders.size();
  }
}

TEST_F(AssetFolderTest, AMissingOrBrokenDenserPictureLoadsThe1xOne) {
  writeFile(root() / "x2" / "two.png", "not a picture");  // plain.png has no x2 copy
  AssetFolder folder(root());
  folder.choosePictureScale(2);
  // The scale stays 2 although the folder's only picture is broken, so the fallback has to happen
  // for each picture as it loads.
  ASSERT_EQ(folder.pictureScale(), 2);
  for (const char* name : {"two.png", "plain.png"}) {
    const std::optional<ImageDesc> d = folder.loadImage(name);
    ASSERT_TRUE(d) << name;
    EXPECT_EQ(d->pixelWidth(), d->width) << name;
    // Both names hold the whole 96 x 96 gear, as two frames of 48 or one of 96. For two.png this
    // relies on the gear's halves differing, since equal frames would be stored once.
    EXPECT_EQ(d->rgba.size(), static_cast<size_t>(96 * 96 * 4)) << name;
  }
}

// The cases fix the order of the search from the program's folder: assets one level up, then
// share/tinytunes/assets one level up, then assets two levels up. The first with a manifest wins.
TEST(AssetsDirTest, FoundNextToTheProgramWhereItHoldsTheManifest) {
  const struct {
    const char* name;
    std::vector<const char*> manifests;  // folders given an images.json
    const char* program;
    const char* expected;  // "": none
  } cases[] = {
      {"build tree", {"assets"}, "platform/tinytunes", "assets"},
      {"one folder deeper", {"assets"}, "tests/assets/tinytunes_assets_tests", "assets"},
      {"installed", {"share/tinytunes/assets"}, "bin/tinytunes", "share/tinytunes/assets"},
      {"build tree first", {"assets", "share/tinytunes/assets"}, "bin/tinytunes", "assets"},
      {"installed before two up",
       {"x/share/tinytunes/assets", "assets"},
       "x/bin/tinytunes",
       "x/share/tinytunes/assets"},
      {"none", {}, "bin/tinytunes", ""},
  };
  for (const auto& c : cases) {
    testing::TempDir dir("tt-assets-dir");
    fs::create_directories(dir.path() / "assets");  // a folder without a manifest never counts
    for (const char* folder : c.manifests) writeFile(dir.path() / folder / "images.json", "{}");
    // The program file is never created, so the search has to work from the path alone.
    const fs::path found = assetsDirNextTo(dir.path() / c.program);
    // Paths compare by their text, so the folder found must come back without any ".." left in it.
    const fs::path expected =
        *c.expected ? (dir.path() / c.expected).lexically_normal() : fs::path();
    EXPECT_EQ(found, expected) << c.name;
  }
}

// The build's own packs are found the same way, by their index.
TEST(PacksDirTest, FoundNextToTheProgramWhereItHoldsTheIndex) {
  const struct {
    const char* name;
    const char* index;  // the folder given an index.json; "": none
    const char* program;
    const char* expected;
  } cases[] = {
      {"build tree", "packs", "app/tinytunes", "packs"},
      {"one folder deeper", "packs", "tests/packs/tinytunes_packs_tests", "packs"},
      {"installed", "share/tinytunes/packs", "bin/tinytunes", "share/tinytunes/packs"},
      {"none", "", "bin/tinytunes", ""},
  };
  for (const auto& c : cases) {
    testing::TempDir dir("tt-packs-dir");
    fs::create_directories(dir.path() / "packs");  // a folder without an index never counts
    // Tests the first character, so an empty name writes no index and leaves just the bare packs
    // folder, which must give an empty path.
    if (*c.index) writeFile(dir.path() / c.index / "index.json", "{}");
    const fs::path expected =
        *c.expected ? (dir.path() / c.expected).lexically_normal() : fs::path();
    EXPECT_EQ(packsDirNextTo(dir.path() / c.program), expected) << c.name;
  }
}

}  // namespace
}  // namespace tt::platform
