// Skeletal animations: the loader's checks, posing, playing tracks on an
// entity, drawing through the renderer and freeing the slot images.
#include "engine/skeleton.h"
#include "engine/skeleton_model.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "tests/support/bmp.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace tt {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test builds an Anim, which writes one small animation and its bitmap into a temporary
// assets folder, then loads it through loadAnimation and works from the returned image id.
// skeletonOf turns that id into the bones and slots, which the tests address by their place in the
// file, so reordering the fixture breaks indexes further down. compose is first checked against
// plain point arithmetic in apply; the drawing test then uses compose to work out where each slot
// should land. A file must be written before load, and the entity tests start a screen before they
// create anything on it.
constexpr char kPath[] = "anim/test.json";

using testing::bmp;

// The stream is a temporary that closes at the end of its statement, so the bytes are on disk when
// this returns and a load may follow at once. An existing file is truncated, which lets a test
// replace the fixture.
void writeFile(const fs::path& file, std::string_view bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An arm turning on a root, a hand on the arm that steps outwards, and a
// slot that fades in; a second, short track.
json fixture() {
  // Bones are numbered in file order: hand 0, root 1, arm 2. The hand comes before its parent on
  // purpose for the tests' indexes, and the arm names its parent by index while the hand does so
  // by name, so one file covers both forms.
  return json::parse(R"({
    "canvas": {"w": 200, "h": 100}, "origin": [100, 50], "fps": 30,
    "bones": [
      {"name": "hand", "parent": "arm", "x": 5},
      {"name": "root"},
      {"name": "arm", "parent": 1, "x": 10, "rotation": 90, "scale": [2, 2]}
    ],
    "slots": [
      {"name": "a", "bone": "arm", "image": "pic.bmp", "pivot": [1, 1]},
      {"name": "b", "bone": "hand", "image": "pic.bmp", "opacity": 0.5},
      {"name": "c", "bone": "root", "image": "pic.bmp", "pivot": [1, 1]}
    ],
    "tracks": [
      {"name": "wave", "frames": 10,
       "bones": {"arm": {"rotation": [[0, 0], [4, 40]]},
                 "hand": {"position": [[0, 5, 0], [4, 15, 0, "step"], [8, 25, 0]]}},
       "slots": {"b": {"opacity": [[0, 0], [8, 1]]}}},
      {"name": "rest", "frames": 3, "bones": {"root": {"position": [[0, 0, 0]]}}}
    ]})");
}

// Member order matters: config() reads both folders' paths while platform is being built, and
// world is built on platform. Destruction runs the other way, so the folders outlive their users.
struct Anim {
  testing::TempDir data{"tt-skel-data"}, assets{"tt-skel-assets"};
  headless::HeadlessPlatform platform{config()};
  World world{platform};

  // The second bitmap sits one level above the animation's folder. It makes "../pic.bmp" name a
  // file that exists, so that damage case is about the path and not about a missing picture.
  Anim() {
    writeFile(assets.path() / "anim/pic.bmp", bmp(4, 2));
    writeFile(assets.path() / "pic.bmp", bmp(4, 2));
    write(fixture());
  }
  platform::RunConfig config() const {
    platform::RunConfig c;
    c.data_dir = data.path();
    c.assets_dir = assets.path();
    c.assets_copied_frame = c.connection_ready_frame = c.remote_config_frame = -1;
    return c;
  }
  // Replaces the file the constructor wrote, so it has to come before load() to have an effect.
  void write(const json& file) const { writeFile(assets.path() / kPath, file.dump()); }
  ImageId load() { return loadAnimation(platform, world.images(), kPath); }
  headless::RecordingRenderer& renderer() {
    // The cast is unchecked and holds only while the headless platform's renderer is a
    // RecordingRenderer.
    return static_cast<headless::RecordingRenderer&>(platform.renderer());
  }
};

TEST(SkeletonLoadTest, RefusesDamagedFilesAndLeavesNothingBehind) {
  using Damage = std::function<void(json&)>;
  // Each entry spoils one thing in a fresh fixture, often right at the limit. Parent index 3 is
  // one past the three bones; key frame 3 is one past the "rest" track's frames 0 to 2; and the
  // "out of order" key moves from 4 to 0, level with the key before it, so equal frames are
  // refused as well as falling ones.
  const struct {
    const char* what;
    Damage damage;
  } cases[] = {
      {"not an object", [](json& j) { j = json::array(); }},
      {"unknown parent", [](json& j) { j["bones"][0]["parent"] = "elbow"; }},
      {"parent index out of range", [](json& j) { j["bones"][2]["parent"] = 3; }},
      {"cycle", [](json& j) { j["bones"][2]["parent"] = "hand"; }},
      {"own parent", [](json& j) { j["bones"][1]["parent"] = "root"; }},
      {"bone named twice", [](json& j) { j["bones"][0]["name"] = "arm"; }},
      {"slot on an unknown bone", [](json& j) { j["slots"][1]["bone"] = "leg"; }},
      {"missing image", [](json& j) { j["slots"][2]["image"] = "none.bmp"; }},
      {"image outside the folder", [](json& j) { j["slots"][2]["image"] = "../pic.bmp"; }},
      {"no slots", [](json& j) { j["slots"] = json::array(); }},
      {"no tracks", [](json& j) { j["tracks"] = json::array(); }},
      {"track of no frames", [](json& j) { j["tracks"][1]["frames"] = 0; }},
      {"track without keys", [](json& j) { j["tracks"][1].erase("bones"); }},
      {"empty key list",
       [](json& j) { j["tracks"][1]["bones"]["root"]["position"] = json::array(); }},
      {"key after the last frame",
       [](json& j) { j["tracks"][1]["bones"]["root"]["position"][0][0] = 3; }},
      {"keys out of order", [](json& j) { j["tracks"][0]["bones"]["arm"]["rotation"][1][0] = 0; }},
      {"track on an unknown bone",
       [](json& j) { j["tracks"][0]["bones"]["leg"] = j["tracks"][0]["bones"]["arm"]; }},
      {"track on an unknown slot",
       [](json& j) { j["tracks"][0]["slots"]["z"] = j["tracks"][0]["slots"]["b"]; }},
      {"unknown ease",
       [](json& j) { j["tracks"][0]["bones"]["hand"]["position"][1][3] = "wobble"; }},
      {"text for a number", [](json& j) { j["bones"][2]["rotation"] = "90"; }},
      {"fractional key frame",
       [](json& j) { j["tracks"][0]["bones"]["arm"]["rotation"][1][0] = 2.5; }},
      {"scale of one number", [](json& j) { j["bones"][2]["scale"] = 2; }},
      {"opacity above 1", [](json& j) { j["slots"][1]["opacity"] = 1.5; }},
      {"misspelt member", [](json& j) { j["bones"][2]["rotaton"] = 1; }},
      {"no canvas", [](json& j) { j.erase("canvas"); }},
      {"canvas of no width", [](json& j) { j["canvas"]["w"] = 0; }},
      {"another frame rate", [](json& j) { j["fps"] = 60; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Anim per case gives an empty image store, so the count below can only come from this
    // load.
    Anim a;
    json file = fixture();
    c.damage(file);
    a.write(file);
    EXPECT_EQ(a.load(), kNoImage);
    // A refusal must also release what was loaded on the way. With the missing image, for
    // instance, the first two slots name a good picture that may already be in the store.
    EXPECT_EQ(a.world.images().liveCount(), 0u);
  }
  Anim a;
  writeFile(a.assets.path() / kPath, "{\"canvas\": ");
  EXPECT_EQ(a.load(), kNoImage) << "not JSON";
  EXPECT_EQ(loadAnimation(a.platform, a.world.images(), "anim/none.json"), kNoImage);
  EXPECT_EQ(a.world.images().liveCount(), 0u);
}

TEST(SkeletonLoadTest, AnimationImageIsItsCanvasWithTracksAndSharedParts) {
  Anim a;
  const ImageId id = a.load();
  ASSERT_NE(id, kNoImage);
  const ImageDesc* d = a.world.images().get(id);
  EXPECT_EQ(d->width, 200);
  EXPECT_EQ(d->height, 100);
  EXPECT_EQ(d->frames, 10) << "the first track's frames";
  EXPECT_FLOAT_EQ(d->origin_x, 100);
  EXPECT_FLOAT_EQ(d->origin_y, 50);
  // Slots a and c show the same file on the same pivot: one image; b's
  // pivot differs (the image's centre by default).
  const Skeleton* s = skeletonOf(a.world.images(), id);
  ASSERT_NE(s, nullptr);
  // Three images: the animation itself, the bitmap with pivot (1, 1) shared by a and c, and the
  // bitmap with b's default pivot.
  EXPECT_EQ(a.world.images().liveCount(), 3u);
  EXPECT_EQ(s->slots[0].image, s->slots[2].image);
  EXPECT_FLOAT_EQ(a.world.images().get(s->slots[0].image)->origin_x, 1);
  // The bitmap is 4 by 2 pixels, so its centre is (2, 1).
  EXPECT_FLOAT_EQ(a.world.images().get(s->slots[1].image)->origin_x, 2);
  EXPECT_FLOAT_EQ(a.world.images().get(s->slots[1].image)->origin_y, 1);

  EXPECT_EQ(findTrack(a.world.images(), id, "wave"), 0);
  EXPECT_EQ(findTrack(a.world.images(), id, "rest"), 1);
  EXPECT_EQ(findTrack(a.world.images(), id, "nope"), -1);
  EXPECT_EQ(trackFrames(a.world.images(), id, 1), 3);
  // Index 2 is one past the last track; the answer is 0 frames, not an error.
  EXPECT_EQ(trackFrames(a.world.images(), id, 2), 0);
  EXPECT_EQ(trackName(a.world.images(), id, 1), "rest");
  EXPECT_EQ(trackName(a.world.images(), s->slots[0].image, 0), "") << "a plain image";
}

// Where a pose puts the point (qx, qy) of its own space.
void apply(const BonePose& p, float qx, float qy, float& x, float& y) {
  const float rad = p.rotation * std::numbers::pi_v<float> / 180;
  const float c = std::cos(rad), s = std::sin(rad);
  const float sx = qx * p.scale_x, sy = qy * p.scale_y;
  x = p.x + sx * c + sy * s;
  y = p.y - sx * s + sy * c;
}

// A BonePose has a position, one angle and two scales, so it can't hold a shear; the cases keep to
// parents and children whose product still fits. Comparing mapped points instead of fields leaves
// compose free to choose between equal forms: a parent mirrored in x over a child at 30 degrees
// with scale (1, 2) is -30 degrees with (-1, 2), or just as well 150 degrees with (1, -2).
TEST(SkeletonPoseTest, ChildMapsPointsAsParentAfterLocalWhereNoShearIsNeeded) {
  const struct {
    const char* what;
    BonePose parent, local;
  } cases[] = {
      {"uniform scale, both turned", {30, -20, 35, 2, 2}, {10, 5, 50, 0.5f, 3}},
      {"mirrored in x", {100, 0, 0, -1, 1}, {10, 4, 30, 1, 2}},
      {"mirrored and turned", {0, 0, 60, 1.5f, -1.5f}, {-7, 3, -20, 2, 1}},
      {"unequal axes, child not turned", {5, 5, 25, 3, 0.5f}, {8, -2, 0, 2, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const BonePose world = compose(c.parent, c.local);
    // The origin shows the position alone and the next two points show one axis each. Those three
    // fix the whole mapping; the last mixes both axes.
    for (const auto& [qx, qy] :
         {std::pair{0.0f, 0.0f}, {7.0f, 0.0f}, {0.0f, -5.0f}, {3.0f, 4.0f}}) {
      float lx = 0, ly = 0, px = 0, py = 0, wx = 0, wy = 0;
      apply(c.local, qx, qy, lx, ly);
      apply(c.parent, lx, ly, px, py);
      apply(world, qx, qy, wx, wy);
      EXPECT_NEAR(wx, px, 1e-3) << qx << "," << qy;
      EXPECT_NEAR(wy, py, 1e-3) << qx << "," << qy;
    }
  }
}

TEST(SkeletonPoseTest, FramesInterpolateKeysAndComposeParents) {
  Anim a;
  const ImageId id = a.load();
  const Skeleton* s = skeletonOf(a.world.images(), id);
  ASSERT_NE(s, nullptr);
  // Takes degrees and returns radians, for std::cos and std::sin.
  const auto deg = [](float d) { return d * std::numbers::pi_v<float> / 180; };
  // The hand sits at the arm's end: the arm at (10, 0), scale 2, turning
  // 0 -> 40 degrees over frames 0-4; the hand's x moves 5 -> 15 linearly,
  // holds 15 (a step) until frame 8, then 25.
  const struct {
    int track;
    float frame;
    float arm_rotation, hand_x;
  } cases[] = {
      {0, 0, 0, 5},   {0, 2, 20, 10}, {0, 4, 40, 15},
      {0, 7, 40, 15}, {0, 8, 40, 25}, {0, 9, 40, 25},  // after the last key the last holds
      {-1, 0, 90, 5},                                  // no track: the setup pose
      {1, 1, 90, 5},                                   // a track that keys neither keeps the setup
  };
  // One pose per bone, in file order, even though the hand's entry depends on the arm's, which
  // comes later.
  std::vector<BonePose> pose(s->bones.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "track " << c.track << " frame " << c.frame);
    poseSkeleton(*s, c.track, c.frame, BonePose{}, pose);
    const BonePose& arm = pose[2];
    const BonePose& hand = pose[0];
    EXPECT_NEAR(arm.x, 10, 1e-4);
    EXPECT_NEAR(arm.rotation, c.arm_rotation, 1e-4);
    // The arm's scale of 2 stretches the hand's offset too. At frame 2 the reach is 2 * 10 = 20 at
    // 20 degrees, which puts the hand near (28.8, -6.8).
    const float r = deg(c.arm_rotation), reach = 2 * c.hand_x;
    EXPECT_NEAR(hand.x, 10 + reach * std::cos(r), 1e-3);
    EXPECT_NEAR(hand.y, -reach * std::sin(r), 1e-3);
    EXPECT_NEAR(hand.rotation, c.arm_rotation, 1e-4);
    EXPECT_FLOAT_EQ(hand.scale_x, 2);
  }
  // The arguments are track, slot and frame. Slot b goes from 0 to 1 over frames 0 to 8, so frame
  // 4 gives 4 / 8 = 0.5.
  EXPECT_FLOAT_EQ(sampleOpacity(*s, 0, 1, 4), 0.5f);
  EXPECT_FLOAT_EQ(sampleOpacity(*s, -1, 1, 4), 0.5f) << "setup opacity";

  const struct {
    Ease kind;
    float half;
  } eases[] = {{Ease::kLinear, 0.5f},
               {Ease::kIn, 0.25f},
               {Ease::kOut, 0.75f},
               {Ease::kInOut, 0.5f},
               {Ease::kStep, 0}};
  for (const auto& e : eases) {
    // The ease belongs to the key that opens the stretch, so only the first key's ease varies.
    // Halfway, kIn gives 25 and kOut 75, while kStep stays at 0 and jumps to 100 on reaching frame
    // 10.
    const SkeletonChannel channel = {{0, 0, 0, e.kind}, {10, 100, 0, Ease::kLinear}};
    float v = 0, unused = 0;
    ASSERT_TRUE(sampleChannel(channel, 5, v, unused));
    EXPECT_NEAR(v, 100 * e.half, 1e-3) << static_cast<int>(e.kind);
    ASSERT_TRUE(sampleChannel(channel, 10, v, unused));
    EXPECT_NEAR(v, 100, 1e-3) << "every ease arrives";
  }
}

// Stores the name as it stands during the callback, in a string of its own, so later track changes
// don't alter the log.
struct Player : Entity {
  void onAnimationEnd() override { ended.emplace_back(trackName()); }
  std::vector<std::string> ended;
};

TEST(SkeletonEntityTest, PlaysTracksWrapsAndReportsTheTrackThatEnded) {
  Anim a;
  const TypeId type = a.world.types().add<Player>("player");
  ScreenDef screen;
  screen.name = "rm";
  a.world.start(a.world.screens().add(screen));
  auto* p = static_cast<Player*>(a.world.create(type, 0, 0, 0));
  p->image = a.load();
  ASSERT_NE(p->image, kNoImage);
  EXPECT_EQ(p->frameCount(), 10);
  EXPECT_EQ(p->trackName(), "wave");
  // Each step moves one frame on, so nine steps reach the last frame, 9, without an end being
  // reported. The tenth wraps to 0 and reports it.
  for (int i = 0; i < 9; ++i) a.world.step();
  EXPECT_EQ(p->frameIndex(), 9);
  EXPECT_TRUE(p->ended.empty());
  a.world.step();
  EXPECT_EQ(p->frameIndex(), 0) << "wrapped";
  EXPECT_EQ(p->ended, std::vector<std::string>{"wave"});

  // A frame other than 0, so that a rewind by the refused startTrack would show.
  p->frame = 5;
  EXPECT_FALSE(p->startTrack("nope"));
  EXPECT_EQ(p->trackName(), "wave");
  EXPECT_EQ(p->frameIndex(), 5) << "an unknown track changes nothing";
  EXPECT_TRUE(p->startTrack("rest"));
  EXPECT_EQ(p->frameIndex(), 0);
  EXPECT_EQ(p->frameCount(), 3);
  for (int i = 0; i < 3; ++i) a.world.step();
  EXPECT_EQ(p->ended, (std::vector<std::string>{"wave", "rest"}));
}

TEST(SkeletonEntityTest, DrawsEachVisibleSlotWithTheEntitysLook) {
  Anim a;
  a.renderer().setKeepDraws(true);
  struct Thing : Entity {};
  const TypeId type = a.world.types().add<Thing>("thing");
  ScreenDef screen;
  screen.name = "rm";
  a.world.start(a.world.screens().add(screen));
  Entity* e = a.world.create(type, 300, 200, 0);
  e->image = a.load();
  // Stops the frame from advancing, so each look below is drawn in the same pose of frame 4.
  e->anim_speed = 0;
  e->frame = 4;  // arm at 40 degrees, hand 15 out, b half faded in
  e->alpha = 0.8f;
  e->tint = Color::rgb(0x784829);
  const struct { float angle, scale; } looks[] = {{0, 1}, {90, 2}, {-30, 0.5f}};
  for (const auto& look : looks) {
    SCOPED_TRACE(::testing::Message() << "angle " << look.angle << " scale " << look.scale);
    e->angle = look.angle;
    e->xscale = e->yscale = look.scale;
    a.world.step();
    const std::vector<ImageDraw> draws = a.renderer().imageDraws();
    ASSERT_EQ(draws.size(), 3u);
    // Expected: the canvas corner under the entity's transform, then the
    // bones in canvas pixels.
    const BonePose entity{300, 200, look.angle, look.scale, look.scale};
    // The entity's position is the canvas origin (100, 50), so the canvas corner lies at (-100,
    // -50) in the entity's space. Unturned at scale 1 that is (200, 150); at 90 degrees and scale
    // 2 it is (200, 400).
    const BonePose corner = compose(entity, BonePose{-100, -50, 0, 1, 1});
    const Skeleton* s = skeletonOf(a.world.images(), e->image);
    std::vector<BonePose> pose(s->bones.size());
    poseSkeleton(*s, 0, 4, BonePose{}, pose);
    // Slots a, b and c hang on arm, hand and root. The draws are expected in slot order, not bone
    // order.
    const int bone_of_slot[] = {2, 0, 1};
    const float opacity[] = {1, 0.5f, 1};
    for (size_t i = 0; i < 3; ++i) {
      const BonePose want = compose(corner, pose[static_cast<size_t>(bone_of_slot[i])]);
      EXPECT_EQ(draws[i].image, s->slots[i].image);
      EXPECT_NEAR(draws[i].x, want.x, 1e-3) << "slot " << i;
      EXPECT_NEAR(draws[i].y, want.y, 1e-3) << "slot " << i;
      EXPECT_NEAR(draws[i].angle, want.rotation, 1e-4);
      EXPECT_NEAR(draws[i].xscale, want.scale_x, 1e-5);
      // The entity's alpha multiplies the slot's opacity: b comes out at 0.8 * 0.5 = 0.4.
      EXPECT_NEAR(draws[i].alpha, 0.8f * opacity[i], 1e-5);
      EXPECT_EQ(draws[i].tint, e->tint);
    }
  }
  // The box and hit area are the canvas.
  e->angle = 0;
  e->xscale = e->yscale = 1;
  const Entity::Box box = e->bbox();
  EXPECT_FLOAT_EQ(box.left, 200);
  EXPECT_FLOAT_EQ(box.top, 150);
  EXPECT_FLOAT_EQ(box.right, 400);
  EXPECT_FLOAT_EQ(box.bottom, 250);
  // No slot's picture is near this corner of the canvas, so the hit comes from the canvas
  // rectangle and not from what is drawn.
  EXPECT_TRUE(e->hit(399, 249, true));
  EXPECT_FALSE(e->hit(401, 200, true));

  e->frame = 0;  // b fully faded: left out
  a.world.step();
  EXPECT_EQ(a.renderer().imageDraws().size(), 2u);
}

// Keeps the ids in the order the store reports them, so a test can check both the order and that
// none comes twice.
struct FreedLog : ImageListener {
  void imageFreed(ImageId id) override { freed.push_back(id); }
  void storeClosed() override {}
  std::vector<ImageId> freed;
};

TEST(SkeletonFreeTest, FreeingTheAnimationFreesItsPartsOnce) {
  Anim a;
  ImageStore store;
  FreedLog log;
  store.setListener(&log);
  const ImageId id = loadAnimation(a.platform, store, kPath);
  ASSERT_NE(id, kNoImage);
  // A copy, since the list is still needed after the animation that holds it has been freed.
  const std::vector<ImageId> parts = skeletonOf(store, id)->parts;
  ASSERT_EQ(parts.size(), 2u);
  store.free(parts[1]);  // freed on its own first: not again
  store.free(id);
  store.free(id);
  // The animation is reported before the part it still had, and neither the part freed earlier nor
  // the second free of id adds an entry.
  EXPECT_EQ(log.freed, (std::vector<ImageId>{parts[1], id, parts[0]}));
  EXPECT_EQ(store.liveCount(), 0u);
  // log is declared after store and so is destroyed first; detaching it keeps the store from being
  // left with a pointer to a dead listener.
  store.setListener(nullptr);
}

}  // namespace
}  // namespace tt
