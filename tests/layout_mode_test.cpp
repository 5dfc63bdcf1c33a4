// The developer layout mode on a copy of the layout table file: Tab, the
// drag's snapping, Home's row writing, and the phones' refusal.
#include "game/dev/layout_mode.h"
#include "app/headless_session.h"
#include "game/ui/dlg.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tt::game {
namespace {

namespace fs = std::filesystem;
using app::Session;
using headless::HeadlessPlatform;

// Binary mode keeps line endings as they are on each platform, which the byte-for-byte comparisons
// of the table file need.
std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits at newlines and drops them; a final newline adds no empty last line. A carriage return,
// if there is one, stays in the line.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// A session whose project folder holds a copy of the real table file, with
// the rate dialog open (two buttons on one row, a text, a picture).
class Layout {
 public:
  explicit Layout(SystemKind system = SystemKind::kWindows) {
    // Home writes into the project folder, so the session gets a copy in a temporary one and the
    // table in the source tree is left alone.
    const fs::path copy = project_.path() / kLayoutSource;
    fs::create_directories(copy.parent_path());
    fs::copy_file(fs::path(TT_SOURCE_DIR) / kLayoutSource, copy);
    original = readAll(copy);
    platform::RunConfig c;
    c.system = system;
    c.data_dir = data_.path();
    c.project_dir = project_.path().string();
    c.assets_copied_frame = 1;
    c.connection_ready_frame = c.remote_config_frame = -1;
    s = std::make_unique<Session>(c);
    s->platform().trace().setKeep(true);
    s->boot();
    EXPECT_TRUE(testing::bootToMenu(*s));
    s->app().g.ad = 0;  // no promotion badge over the dialog
    // The dialog is opened by a dev notification instead of by playing up to it; the frames after
    // it run before a test looks for the buttons.
    s->step([](HeadlessPlatform& p) {
      p.notify({{"service", "dev"}, {"event", "dialog"}, {"kind", "rate_us"}});
    });
    s->step();
    s->step();
  }
  std::string file() { return readAll(project_.path() / kLayoutSource); }
  // Finds a button by its current `ind`, so a test that changes the index must look it up under
  // the new one. If several share an index, the last one visited is returned.
  dlg_btn& button(int ind) {
    dlg_btn* found = nullptr;
    s->world().forEachOf<dlg_btn>([&](dlg_btn& b) { found = b.ind == ind ? &b : found; });
    return testing::existing(found, "dialog button");
  }
  void key(const char* name) {
    s->step([&](HeadlessPlatform& p) { p.key(name); });
  }
  // Presses on (x, y), slides to (x + dx, y + dy) over two frames, lifts.
  void drag(float x, float y, float dx, float dy) {
    s->step([&](HeadlessPlatform& p) { p.touch(0, x, y, true); });
    s->step([&](HeadlessPlatform& p) { p.touch(0, x + dx / 2, y + dy / 2, true); });
    s->step([&](HeadlessPlatform& p) { p.touch(0, x + dx, y + dy, true); });
    s->step([](HeadlessPlatform& p) { p.release(0); });
  }

  // Both folders are declared before the session, so they are destroyed after it.
  testing::TempDir project_{"tt-project"};
  testing::TempDir data_{"tt-layout"};
  std::string original;
  std::unique_ptr<Session> s;
};

TEST(LayoutMode, RowsAreWrittenInTheirOneLineForm) {
  // A row is a tab, the case and at most two decimals with no trailing zeros: 441.5 stays short, a
  // third becomes 0.33, and 2.999 rounds up to a bare 3.
  EXPECT_EQ(layout_row(3, 512, 441.5f), "\tcase 3: return LayoutPos{512,441.5};");
  EXPECT_EQ(layout_row(10, 294.25f, -3), "\tcase 10: return LayoutPos{294.25,-3};");
  EXPECT_EQ(layout_row(0, 1.0f / 3, 2.999f), "\tcase 0: return LayoutPos{0.33,3};");
}

TEST(LayoutMode, TheWholeIndexMatchesSoRowTenIsNeverRowOne) {
  const std::string source =
      "get_btn_pos(int ind) {\n  switch (ind) {\n\tcase 10: return LayoutPos{1,1};\n"
      "\tcase 1: return LayoutPos{2,2};\n  }\n}\n"
      "get_text_pos(int ind) {\n  switch (ind) {\n\tcase 1: return LayoutPos{3,3};\n  }\n}\n";
  // Case 10 stands before case 1 in the source, so a search for the mere prefix "case 1" would hit
  // the wrong row first. The text table has a case 1 too, which must survive an edit meant for the
  // buttons.
  const std::string row = layout_row(1, 9, 9);
  const std::string out = replace_layout_row(source, LayoutTable::kButtons, 1, row);
  EXPECT_EQ(out,
            "get_btn_pos(int ind) {\n  switch (ind) {\n\tcase 10: return LayoutPos{1,1};\n"
            "\tcase 1: return LayoutPos{9,9};\n  }\n}\n"
            "get_text_pos(int ind) {\n  switch (ind) {\n\tcase 1: return LayoutPos{3,3};\n"
            "  }\n}\n");
  // An index without a row, or a table whose function is not in the source, gives the text back
  // unchanged; no row is added.
  EXPECT_EQ(replace_layout_row(source, LayoutTable::kButtons, 7, layout_row(7, 0, 0)), source);
  EXPECT_EQ(replace_layout_row(source, LayoutTable::kPictures, 1, row), source);
}

TEST(LayoutMode, TabTogglesEveryPartAndAButtonSnapsWithinNineUnits) {
  Layout l;
  dlg_btn& feedback = l.button(1);
  const dlg_btn& rate = l.button(0);
  // The snap is measured against the other button's row, so the cases make sense only if both
  // start on the same one.
  ASSERT_EQ(feedback.y, rate.y);
  l.key("tab");
  EXPECT_TRUE(feedback.dev_mode && rate.dev_mode);
  const struct {
    float dy;
    bool snaps;
  } cases[] = {{-9, true}, {9, true}, {-10, false}, {10, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dy);
    const float row = rate.y, from_x = feedback.x, from_y = feedback.y;
    l.drag(from_x, from_y, 0, c.dy);
    // Dropped 9 units off, the button jumps back to the row; dropped 10 off, it stays there. The
    // limit is inclusive and the same in both directions.
    EXPECT_EQ(feedback.y, c.snaps ? row : row + c.dy);
    EXPECT_EQ(feedback.x, from_x);
    // Each case starts from the row again. After a snap the distance is already 0, so this drag
    // changes nothing.
    l.drag(feedback.x, feedback.y, 0, row - feedback.y);  // back onto the row
  }
  for (const std::string& line : l.s->platform().trace().lines())
    EXPECT_EQ(line.find("\"url\""), std::string::npos) << "a button in the layout mode only moves";
  l.key("tab");
  EXPECT_FALSE(feedback.dev_mode || rate.dev_mode);
}

TEST(LayoutMode, HomeRewritesExactlyTheMovedRow) {
  Layout l;
  dlg_btn& feedback = l.button(1);
  l.key("tab");
  // Sixty units up is far outside the nine-unit snap, so the button is not pulled back to its old
  // row.
  l.drag(feedback.x, feedback.y, 40, -60);
  l.key("home");
  const std::vector<std::string> before = lines(l.original), after = lines(l.file());
  ASSERT_EQ(before.size(), after.size());
  std::vector<std::string> changed;
  // Comparing by index is sound only because the line counts were just found equal; a row is
  // replaced in place, never inserted.
  for (size_t i = 0; i < before.size(); ++i)
    if (before[i] != after[i]) changed.push_back(after[i]);
  // Comparing the whole list also proves that no other line changed, although every button was in
  // the layout mode when Home was pressed.
  EXPECT_EQ(changed, std::vector<std::string>{layout_row(1, 679, 389.5f)});
  const auto& debug = l.s->platform().debugLines();
  EXPECT_NE(std::find(debug.begin(), debug.end(), "save: " + layout_row(1, 679, 389.5f)),
            debug.end());
}

TEST(LayoutMode, AnIndexWithNoRowLeavesTheFileByteIdentical) {
  Layout l;
  // Both buttons get indices without a row, so neither has a line that Home could rewrite, whether
  // it was moved or not.
  l.button(1).ind = 7;
  l.button(0).ind = 8;
  l.key("tab");
  l.drag(l.button(7).x, l.button(7).y, 30, 30);
  l.key("home");
  EXPECT_EQ(l.file(), l.original);
}

TEST(LayoutMode, PhonesIgnoreTheKeysAndNothingMoves) {
  for (SystemKind system : {SystemKind::kAndroid, SystemKind::kIos}) {
    SCOPED_TRACE(std::string(systemName(system)));
    Layout l(system);
    dlg_btn& feedback = l.button(0);
    const float x = feedback.x, y = feedback.y;
    l.key("tab");
    EXPECT_FALSE(feedback.dev_mode);
    // Moving the texts directly gives Home something new to save; without that, an unchanged file
    // would not show that the key was ignored.
    l.s->world().forEachOf<dlg_text>([](dlg_text& t) { t.x += 14; });  // near the centre line
    l.key("home");
    EXPECT_EQ(l.file(), l.original);
    // Another finger presses 300 units to the side of the button and slides. The button must not
    // follow a touch that never landed on it.
    l.s->step([&](HeadlessPlatform& p) { p.touch(1, x + 300, y, true); });
    l.s->step([&](HeadlessPlatform& p) { p.touch(1, x + 320, y - 20, true); });
    EXPECT_EQ(feedback.x, x);
    EXPECT_EQ(feedback.y, y);
  }
}

}  // namespace
}  // namespace tt::game
