// Every built frame shows its whole figure: no solid pixel lies on a frame's
// outermost row or column, since a figure that reaches its box's edge has
// been cut by it (a flat line across ears, a note or a badge). Art meant to
// run to its edges (backgrounds, stretched or tiled pieces) is listed below.
#include "platform/assets/asset_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>

namespace tt::platform {
namespace {

using nlohmann::json;

// Alpha at or below this is the faint rim of anti-aliasing a shape leaves
// when it comes within a pixel of the edge without crossing it.
constexpr uint8_t kFaintAlpha = 8;

// Images drawn to their frame's edges on purpose. The ones the manifest marks
// "opaque" (full-screen backgrounds) bleed by definition and are not listed.
const std::set<std::string, std::less<>> kBleeds = {
    // The white keys stand edge to edge, their half-width outlines meeting
    // in one line, and each carries the half of a black key its edge cuts.
    "UI/piano/key_do.png",
    "UI/piano/key_re.png",
    "UI/piano/key_mi.png",
    "UI/piano/key_fa.png",
    "UI/piano/key_sol.png",
    "UI/piano/key_la.png",
    "UI/piano/key_si.png",
    "UI/piano/key_do2.png",
    // The download bar's fill: the game cuts it from its left end to the
    // share done, and it fills the groove's height; its round end is cut
    // from the fill's length, and drawn on after the cut.
    "lang/progress_full.png",
    "lang/progress_end.png",
    // The parental gate's window: its outline ends exactly on the image's
    // top and right edges, and the gate places its close button from that
    // box, so moving the outline in would move the button.
    "UI/spr_dlg_base.png",
    // The end-of-play curtain: the folds overlap side by side, their tops
    // hidden under the valance, which runs off the screen's sides and top.
    "UI/win_end/fold.png",
    "UI/win_end/valance.png",
};

struct EdgeCount {
  const char* name;
  const char* along;  // the axis its pixels are counted on
  size_t solid = 0;
  int first = -1;  // the first solid pixel along the edge
};

// Solid pixels on each edge of frame f, as "top: 12 from x 40; ..." or empty.
std::string edgeFault(const ImageDesc& image, int f) {
  const int w = image.width, h = image.height;
  const auto alpha = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(image.pixelFrame(f)) * h + y) * w + x;
    return image.rgba[i * 4 + 3];
  };
  EdgeCount edges[] = {{"top", "x"}, {"bottom", "x"}, {"left", "y"}, {"right", "y"}};
  const auto count = [](EdgeCount& edge, int at, uint8_t a) {
    if (a <= kFaintAlpha) return;
    if (edge.solid++ == 0) edge.first = at;
  };
  for (int x = 0; x < w; ++x) {
    count(edges[0], x, alpha(x, 0));
    count(edges[1], x, alpha(x, h - 1));
  }
  for (int y = 0; y < h; ++y) {
    count(edges[2], y, alpha(0, y));
    count(edges[3], y, alpha(w - 1, y));
  }
  std::ostringstream out;
  for (const EdgeCount& edge : edges) {
    if (edge.solid == 0) continue;
    out << edge.name << ": " << edge.solid << " from " << edge.along << " " << edge.first << "; ";
  }
  return out.str();
}

TEST(BuiltImagesTest, NoFrameCutsItsFigureAtTheEdge) {
  AssetFolder folder(TINYTUNES_ASSETS_DIR);
  const std::optional<std::string> text = folder.readAsset("images.json");
  ASSERT_TRUE(text) << "images.json missing next to the built images";
  const json manifest = json::parse(*text, nullptr, false);
  ASSERT_TRUE(manifest.is_object());
  for (const std::string& listed : kBleeds)
    EXPECT_TRUE(manifest.contains(listed)) << listed << " is not an image any more";
  for (const auto& [path, entry] : manifest.items()) {
    if (entry.value("opaque", false)) continue;
    SCOPED_TRACE(path);
    const std::optional<ImageDesc> image = folder.loadImage(path);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->rgba.size(),
              static_cast<size_t>(image->width) * image->height * image->storedFrames() * 4);
    std::string cut;
    for (int f = 0; f < image->frames; ++f)
      if (const std::string fault = edgeFault(*image, f); !fault.empty())
        cut += "\n  frame " + std::to_string(f) + ": " + fault;
    if (kBleeds.count(path))
      EXPECT_FALSE(cut.empty()) << "listed as bleeding but stays inside its frames";
    else
      EXPECT_TRUE(cut.empty()) << "solid pixels on the frame's edge (cut off):" << cut;
  }
}

}  // namespace
}  // namespace tt::platform
