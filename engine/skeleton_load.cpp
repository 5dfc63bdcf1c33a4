// Reading an animation file: every check of the format (README, "Skeletal
// animations") and the slot images, all or nothing.
#include "engine/skeleton.h"

#include "engine/image.h"
#include "engine/json_depth.h"
#include "engine/platform.h"
#include "engine/skeleton_model.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace tt {

namespace {

// Bounds that keep a damaged file from asking for absurd amounts of memory.
constexpr int kMaxCanvas = 16384;
constexpr size_t kMaxBones = 1024;
constexpr size_t kMaxSlots = 1024;
constexpr int kMaxFrames = 30 * 60 * 10;  // ten minutes

// --- reading the file: every check fails the whole load with a reason ---

struct Reader {
  std::string error;  // the first failure; empty while all is well

  // Returns false so that a check can report and leave in one statement. Later failures do not
  // replace the first reason.
  bool fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }

  // Refuses members other than `allowed`, so a misspelt key is not silently
  // ignored.
  bool onlyMembers(const Json& object, std::initializer_list<std::string_view> allowed,
                   std::string_view where) {
    for (const auto& [key, value] : object.items()) {
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
        return fail(std::string(where) + ": unknown member \"" + key + "\"");
    }
    return true;
  }

  // An optional finite number member; `out` keeps its default when absent.
  bool number(const Json& object, const char* key, float& out, std::string_view where) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>()))
      return fail(std::string(where) + ": \"" + key + "\" is not a number");
    out = it->get<float>();
    return true;
  }

  // Both elements are checked before either output is written, so a refused pair leaves the
  // defaults in place.
  bool pair(const Json& value, float& a, float& b, std::string_view where) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number() ||
        !std::isfinite(value[0].get<double>()) || !std::isfinite(value[1].get<double>()))
      return fail(std::string(where) + ": expected [number, number]");
    a = value[0].get<float>();
    b = value[1].get<float>();
    return true;
  }

  // Unlike number(), a missing member is a failure here.
  bool text(const Json& object, const char* key, std::string& out, std::string_view where) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
      return fail(std::string(where) + ": \"" + key + "\" must be a non-empty string");
    out = it->get<std::string>();
    return true;
  }

  // A reference to an element of `names` by name or by index.
  bool reference(const Json& value, const std::unordered_map<std::string, int>& names, size_t count,
                 int& out, std::string_view where) {
    // A string is looked up as a name even when it consists of digits: "2" means the bone called
    // 2, while the number 2 means the third bone.
    if (value.is_string()) {
      const auto it = names.find(value.get<std::string>());
      if (it == names.end())
        return fail(std::string(where) + ": no bone named \"" + value.get<std::string>() + "\"");
      out = it->second;
      return true;
    }
    if (value.is_number_integer()) {
      const auto index = value.get<long long>();
      if (index < 0 || static_cast<size_t>(index) >= count)
        return fail(std::string(where) + ": no bone " + std::to_string(index));
      out = static_cast<int>(index);
      return true;
    }
    return fail(std::string(where) + ": a bone is named by a string or an index");
  }

  // Keys of one channel: [frame, value...] with `values` numbers and an
  // optional ease name last.
  bool channel(const Json& keys, size_t values, int frames, SkeletonChannel& out,
               std::string_view where) {
    // An empty channel is refused; a bone or slot that should keep its setup value leaves the
    // member out.
    if (!keys.is_array() || keys.empty())
      return fail(std::string(where) + ": expected a non-empty array of keys");
    out.reserve(keys.size());
    for (const Json& key : keys) {
      // With values = 2, both [5, 10, 20] and [5, 10, 20, "in"] pass, at sizes 3 and 4. With
      // values = 1 the sizes are 2 and 3.
      if (!key.is_array() || (key.size() != values + 1 && key.size() != values + 2))
        return fail(std::string(where) + ": a key is [frame, " + (values == 1 ? "value" : "x, y") +
                    "] with an optional ease");
      if (!key[0].is_number_integer())
        return fail(std::string(where) + ": a key's frame is an integer");
      const auto frame = key[0].get<long long>();
      // Frames count from 0, so a track of 30 frames takes keys at 0 to 29.
      if (frame < 0 || frame >= frames)
        return fail(std::string(where) + ": key frame " + std::to_string(frame) +
                    " outside the track's " + std::to_string(frames) + " frames");
      // sampleChannel searches the keys by bisection and divides by the gap between neighbours, so
      // two keys on one frame or keys out of order would break it.
      if (!out.empty() && frame <= out.back().frame)
        return fail(std::string(where) + ": key frames must increase");
      SkeletonKey k;
      k.frame = static_cast<int>(frame);
      // A one-value channel fills k.a and leaves k.b at its default; its readers ignore b.
      for (size_t i = 1; i <= values; ++i) {
        if (!key[i].is_number() || !std::isfinite(key[i].get<double>()))
          return fail(std::string(where) + ": a key's value is not a number");
        (i == 1 ? k.a : k.b) = key[i].get<float>();
      }
      // The ease sits right after the values and shapes the stretch from this key to the next.
      // Left out, the key keeps its default ease.
      if (key.size() == values + 2 && !easeName(key[values + 1], k.ease))
        return fail(std::string(where) + ": unknown ease");
      out.push_back(k);
    }
    return true;
  }

  static bool easeName(const Json& value, Ease& out) {
    static constexpr std::pair<std::string_view, Ease> kNames[] = {
        {"linear", Ease::kLinear}, {"in", Ease::kIn},     {"out", Ease::kOut},
        {"inout", Ease::kInOut},   {"step", Ease::kStep},
    };
    if (!value.is_string()) return false;
    for (const auto& [name, kind] : kNames) {
      if (value.get_ref<const std::string&>() == name) {
        out = kind;
        return true;
      }
    }
    return false;
  }
};

// What the file says, gathered before the image store is touched. A failed parse leaves it half
// filled, and the caller then drops it.
struct Parsed {
  int width = 0, height = 0;
  float origin_x = 0, origin_y = 0;
  Skeleton skeleton;
  struct Image {
    std::string path;  // relative to the file's folder
    // Without a value the slot's image turns about its centre.
    std::optional<std::pair<float, float>> pivot;
  };
  std::vector<Image> slot_images;  // one per slot
};

// Works in passes: read the bones and collect their names, resolve the parents, reject cycles,
// then build the order in which poseSkeleton walks the bones. Slots and tracks refer to bones by
// their position in this array, so the file's order is kept in s.bones.
bool parseBones(Reader& r, const Json& bones, Skeleton& s) {
  if (!bones.is_array() || bones.empty() || bones.size() > kMaxBones)
    return r.fail("\"bones\" must be a non-empty array");
  std::unordered_map<std::string, int> names;
  s.bones.resize(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    const Json& b = bones[i];
    const std::string where = "bone " + std::to_string(i);
    if (!b.is_object()) return r.fail(where + ": not an object");
    if (!r.onlyMembers(b, {"name", "parent", "x", "y", "rotation", "scale"}, where)) return false;
    SkeletonBone& bone = s.bones[i];
    if (!r.text(b, "name", bone.name, where)) return false;
    // emplace does not overwrite, so a false `second` means that the name was already there.
    if (!names.emplace(bone.name, static_cast<int>(i)).second)
      return r.fail(where + ": a second bone named \"" + bone.name + "\"");
    if (!r.number(b, "x", bone.setup.x, where) || !r.number(b, "y", bone.setup.y, where) ||
        !r.number(b, "rotation", bone.setup.rotation, where))
      return false;
    if (b.contains("scale") &&
        !r.pair(b["scale"], bone.setup.scale_x, bone.setup.scale_y, where + " scale"))
      return false;
  }
  // Parents by name may point forwards, so they are resolved once all
  // names are known.
  for (size_t i = 0; i < bones.size(); ++i) {
    const auto it = bones[i].find("parent");
    if (it == bones[i].end()) continue;
    const std::string where = "bone \"" + s.bones[i].name + "\"";
    if (!r.reference(*it, names, bones.size(), s.bones[i].parent, where)) return false;
  }
  // Depth of each bone, walking up; a walk longer than the bone count is a
  // cycle.
  std::vector<int> depth(s.bones.size(), 0);
  for (size_t i = 0; i < s.bones.size(); ++i) {
    int steps = 0;
    // A negative parent marks a root and ends the walk. In a sound tree of n bones the walk takes
    // at most n - 1 steps. Two bones that are each other's parent reach step 3, which exceeds 2,
    // and are refused; without the limit the loop would not end.
    for (int p = s.bones[i].parent; p >= 0; p = s.bones[static_cast<size_t>(p)].parent) {
      if (++steps > static_cast<int>(s.bones.size()))
        return r.fail("bone \"" + s.bones[i].name + "\" is its own ancestor");
    }
    depth[i] = steps;
  }
  s.order.resize(s.bones.size());
  for (size_t i = 0; i < s.order.size(); ++i) s.order[i] = static_cast<int>(i);
  // A parent's depth is one less than its child's, so sorting by depth puts it first. For hand
  // (parent arm), arm (parent body) and body, the depths 2, 1, 0 give the order 2, 1, 0. Bones of
  // equal depth keep the file's order.
  std::stable_sort(s.order.begin(), s.order.end(), [&](int a, int b) {
    return depth[static_cast<size_t>(a)] < depth[static_cast<size_t>(b)];
  });
  return true;
}

// parseBones has refused duplicate names, so emplace drops nothing here and the map covers the
// whole skeleton.
std::unordered_map<std::string, int> boneNames(const Skeleton& s) {
  std::unordered_map<std::string, int> names;
  for (size_t i = 0; i < s.bones.size(); ++i) names.emplace(s.bones[i].name, static_cast<int>(i));
  return names;
}

// Needs the bones parsed first, since a slot's bone is checked against them. The array's order is
// the drawing order: drawAnimation goes through the slots from first to last, so later ones cover
// earlier ones.
bool parseSlots(Reader& r, const Json& slots, Parsed& p) {
  Skeleton& s = p.skeleton;
  if (!slots.is_array() || slots.empty() || slots.size() > kMaxSlots)
    return r.fail("\"slots\" must be a non-empty array");
  const auto bones = boneNames(s);
  std::unordered_map<std::string, int> names;
  for (size_t i = 0; i < slots.size(); ++i) {
    const Json& j = slots[i];
    const std::string where = "slot " + std::to_string(i);
    if (!j.is_object()) return r.fail(where + ": not an object");
    if (!r.onlyMembers(j, {"name", "bone", "image", "pivot", "opacity"}, where)) return false;
    SkeletonSlot slot;
    Parsed::Image image;
    if (!r.text(j, "name", slot.name, where)) return false;
    if (!names.emplace(slot.name, static_cast<int>(i)).second)
      return r.fail(where + ": a second slot named \"" + slot.name + "\"");
    if (!j.contains("bone")) return r.fail(where + ": no \"bone\"");
    if (!r.reference(j["bone"], bones, s.bones.size(), slot.bone, where)) return false;
    if (!r.text(j, "image", image.path, where)) return false;
    if (j.contains("pivot")) {
      float px = 0, py = 0;
      if (!r.pair(j["pivot"], px, py, where + " pivot")) return false;
      image.pivot = {px, py};
    }
    if (!r.number(j, "opacity", slot.opacity, where)) return false;
    // Tested after the read, so that a value from the file cannot raise a slot above the opacity
    // of the whole animation.
    if (slot.opacity < 0 || slot.opacity > 1) return r.fail(where + ": opacity outside 0..1");
    // The two lists grow together; loadAnimation relies on slot i matching slot_images[i].
    s.slots.push_back(std::move(slot));
    p.slot_images.push_back(std::move(image));
  }
  return true;
}

// Runs after the bones and slots, because a track's timelines are laid out by their indexes and
// looked up by their names.
bool parseTracks(Reader& r, const Json& tracks, Skeleton& s) {
  if (!tracks.is_array() || tracks.empty()) return r.fail("\"tracks\" must be a non-empty array");
  const auto bones = boneNames(s);
  std::unordered_map<std::string, int> slots;
  for (size_t i = 0; i < s.slots.size(); ++i) slots.emplace(s.slots[i].name, static_cast<int>(i));
  for (size_t i = 0; i < tracks.size(); ++i) {
    const Json& j = tracks[i];
    std::string where = "track " + std::to_string(i);
    if (!j.is_object()) return r.fail(where + ": not an object");
    if (!r.onlyMembers(j, {"name", "frames", "bones", "slots"}, where)) return false;
    SkeletonTrack t;
    if (!r.text(j, "name", t.name, where)) return false;
    where = "track \"" + t.name + "\"";
    // findTrack returns the first match, so a second track of the same name could not be reached
    // by name.
    for (const SkeletonTrack& other : s.tracks)
      if (other.name == t.name) return r.fail(where + ": named twice");
    const auto frames = j.find("frames");
    // The range is tested on the wide integer before it is narrowed to int below.
    if (frames == j.end() || !frames->is_number_integer() || frames->get<long long>() < 1 ||
        frames->get<long long>() > kMaxFrames)
      return r.fail(where + ": \"frames\" must be a whole number of frames, at least 1");
    t.frames = frames->get<int>();
    // One timeline per bone and per slot, keyed or not, because sampleBone and sampleOpacity index
    // these arrays without a check. An empty timeline means the setup value.
    t.bones.resize(s.bones.size());
    t.slots.resize(s.slots.size());
    // Counts keys over bones and slots together: two position keys and one opacity key make 3. A
    // track that ends at 0 animates nothing and is refused.
    size_t keyed = 0;
    if (const auto b = j.find("bones"); b != j.end()) {
      if (!b->is_object()) return r.fail(where + ": \"bones\" is not an object");
      for (const auto& [name, channels] : b->items()) {
        // Object members have text names, so bones are found by name here and not by index as in a
        // slot's "bone".
        const auto bone = bones.find(name);
        const std::string at = where + " bone \"" + name + "\"";
        if (bone == bones.end()) return r.fail(at + ": no such bone");
        if (!channels.is_object()) return r.fail(at + ": not an object");
        if (!r.onlyMembers(channels, {"position", "rotation", "scale"}, at)) return false;
        BoneTimeline& line = t.bones[static_cast<size_t>(bone->second)];
        if (channels.contains("position") &&
            !r.channel(channels["position"], 2, t.frames, line.position, at + " position"))
          return false;
        if (channels.contains("rotation") &&
            !r.channel(channels["rotation"], 1, t.frames, line.rotation, at + " rotation"))
          return false;
        if (channels.contains("scale") &&
            !r.channel(channels["scale"], 2, t.frames, line.scale, at + " scale"))
          return false;
        keyed += line.position.size() + line.rotation.size() + line.scale.size();
      }
    }
    if (const auto sl = j.find("slots"); sl != j.end()) {
      if (!sl->is_object()) return r.fail(where + ": \"slots\" is not an object");
      for (const auto& [name, channels] : sl->items()) {
        const auto slot = slots.find(name);
        const std::string at = where + " slot \"" + name + "\"";
        if (slot == slots.end()) return r.fail(at + ": no such slot");
        if (!channels.is_object()) return r.fail(at + ": not an object");
        if (!r.onlyMembers(channels, {"opacity"}, at)) return false;
        SkeletonChannel& line = t.slots[static_cast<size_t>(slot->second)];
        if (channels.contains("opacity") &&
            !r.channel(channels["opacity"], 1, t.frames, line, at + " opacity"))
          return false;
        // channel() knows no value range, so opacity is checked here. The eases keep t within
        // 0..1, so values between two accepted keys stay in range as well.
        for (const SkeletonKey& k : line)
          if (k.a < 0 || k.a > 1) return r.fail(at + ": opacity outside 0..1");
        keyed += line.size();
      }
    }
    if (keyed == 0) return r.fail(where + ": no keys");
    s.tracks.push_back(std::move(t));
  }
  return true;
}

// Checks the file's outer members first and then the three arrays, each of which builds on the one
// before. On false the reason is in r.error and p must not be used.
bool parse(Reader& r, const Json& root, Parsed& p) {
  if (!root.is_object()) return r.fail("not a JSON object");
  if (!r.onlyMembers(root, {"canvas", "origin", "fps", "bones", "slots", "tracks"}, "file"))
    return false;
  const auto canvas = root.find("canvas");
  if (canvas == root.end() || !canvas->is_object()) return r.fail("no \"canvas\" object");
  if (!r.onlyMembers(*canvas, {"w", "h"}, "canvas")) return false;
  for (const auto& [key, out] : {std::pair{"w", &p.width}, std::pair{"h", &p.height}}) {
    const auto v = canvas->find(key);
    if (v == canvas->end() || !v->is_number_integer() || v->get<long long>() < 1 ||
        v->get<long long>() > kMaxCanvas)
      return r.fail(std::string("canvas \"") + key + "\" must be a whole number of pixels");
    *out = v->get<int>();
  }
  if (root.contains("origin") && !r.pair(root["origin"], p.origin_x, p.origin_y, "origin"))
    return false;
  // The engine runs at 30 frames per second; a file timed otherwise would
  // play at the wrong speed.
  if (const auto fps = root.find("fps"); fps != root.end() && *fps != 30)
    return r.fail("\"fps\" must be 30");
  // Looking up a missing key with operator[] on a const Json is undefined behaviour, so presence
  // is settled before the lookups below.
  for (const char* key : {"bones", "slots", "tracks"})
    if (!root.contains(key)) return r.fail(std::string("no \"") + key + "\"");
  // The && chain stops at the first failure, so slots are not matched against bones that were
  // refused.
  return parseBones(r, root["bones"], p.skeleton) && parseSlots(r, root["slots"], p) &&
         parseTracks(r, root["tracks"], p.skeleton);
}

// Keeps the trailing slash so a file name can be appended directly: "anim/cat/walk.json" gives
// "anim/cat/", and "walk.json" gives an empty string.
std::string folderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace

// Goes from text to JSON to Parsed to decoded images, and adds to the store once nothing can be
// refused any more. Keep new checks above the first images.add, or a refusal would leave images
// behind.
ImageId loadAnimation(Platform& platform, ImageStore& images, std::string_view path) {
  // Reports the reason on the debug output and supplies the return value, so a failed load can be
  // traced without the caller's help.
  const auto refuse = [&](std::string_view why) {
    platform.debugLine("animation " + std::string(path) + ": " + std::string(why));
    return kNoImage;
  };
  const std::optional<std::string> text = platform.readAsset(path);
  if (!text) return refuse("missing");
  const Json root = parseBoundedJson(*text);
  if (root.is_discarded()) return refuse("not JSON");
  Reader reader;
  Parsed parsed;
  if (!parse(reader, root, parsed)) return refuse(reader.error);

  // Every image is decoded before any enters the store, so a missing one
  // leaves nothing behind. Slots naming the same file with the same pivot
  // share one image.
  const std::string folder = folderOf(path);
  std::vector<ImageDesc> decoded;
  // For each slot, the index of its image in `decoded`. Slots showing a.png, b.png and a.png
  // again, with no pivots, give 0, 1, 0 and two decoded images.
  std::vector<size_t> slot_part(parsed.slot_images.size());
  std::map<std::pair<std::string, std::optional<std::pair<float, float>>>, size_t> seen;
  for (size_t i = 0; i < parsed.slot_images.size(); ++i) {
    const Parsed::Image& want = parsed.slot_images[i];
    const std::string file = folder + want.path;
    // The pivot is part of the key because it is stored in the image as its origin, so one image
    // cannot serve two pivots. A slot without a pivot and one that spells out the centre count as
    // different and load separately.
    const auto key = std::pair{file, want.pivot};
    if (const auto it = seen.find(key); it != seen.end()) {
      slot_part[i] = it->second;
      continue;
    }
    std::optional<ImageDesc> image = platform.loadImage(file);
    if (!image) return refuse("cannot load the image " + file);
    // The default is the exact centre, halves included: a 101 x 50 image gets (50.5, 25).
    const auto [px, py] = want.pivot.value_or(
        std::pair{static_cast<float>(image->width) / 2, static_cast<float>(image->height) / 2});
    image->origin_x = px;
    image->origin_y = py;
    // The size before the push is the index the new image is about to take.
    slot_part[i] = decoded.size();
    seen.emplace(key, decoded.size());
    decoded.push_back(std::move(*image));
  }

  auto skeleton = std::make_shared<Skeleton>(std::move(parsed.skeleton));
  // Parts are added in the order of `decoded`, so the indexes in slot_part hold for parts too. The
  // list names a shared image once, however many slots show it.
  for (ImageDesc& image : decoded) skeleton->parts.push_back(images.add(std::move(image)));
  for (size_t i = 0; i < skeleton->slots.size(); ++i)
    skeleton->slots[i].image = skeleton->parts[slot_part[i]];
  // One pose per bone, sized here so that drawAnimation can pose into it without allocating.
  skeleton->scratch.resize(skeleton->bones.size());

  ImageDesc desc;
  desc.width = parsed.width;
  desc.height = parsed.height;
  // parseTracks refuses an empty list, so a first track exists. This must be read before the
  // skeleton pointer is moved into desc below.
  desc.frames = skeleton->tracks.front().frames;
  desc.origin_x = parsed.origin_x;
  desc.origin_y = parsed.origin_y;
  desc.skeleton = std::move(skeleton);
  // The animation enters the store last, when its slots already hold the handles of their images.
  return images.add(std::move(desc));
}

}  // namespace tt
