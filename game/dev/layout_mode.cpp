/*
 * Moves the parts of an open dialog with the pointer and turns a part's position into a source
 * line that replaces its old row. dev_grab stores the offset between part and pointer; dev_drag
 * adds it back on later frames and then snaps. The two drawing functions test the same distances
 * as the snapping, so a guide shows what a part lines up with. Saving is a separate path: the
 * whole source is read, one row is swapped in memory, and everything is written back.
 */
#include "game/dev/layout_mode.h"

#include "engine/files.h"
#include "game/base/helpers.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace tt::game {

namespace {

constexpr Color kGuideRed = Color::rgb(0xFF0000);
constexpr float kGuideWidth = 2;

// A position in plain decimal: whole numbers bare, others to two decimals
// with trailing zeros dropped.
std::string number(float v) {
  // Rounding comes before the whole-number test, so 511.999 becomes 512 and is written bare. 441.5
  // prints as 441.50 and loses one zero; the trimming stops within the fraction because whole
  // values have already returned.
  const double rounded = std::round(static_cast<double>(v) * 100) / 100;
  if (rounded == std::floor(rounded)) return std::to_string(static_cast<long long>(rounded));
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", rounded);
  std::string s(text);
  while (s.back() == '0') s.pop_back();
  return s;
}

// The text that marks where a table starts in the layout source. It must match the function's name
// there, bracket included, or no row is found.
std::string_view tableFunction(LayoutTable table) {
  switch (table) {
    case LayoutTable::kButtons:
      return "get_btn_pos(";
    case LayoutTable::kTexts:
      return "get_text_pos(";
    case LayoutTable::kPictures:
      return "get_pic_pos(";
  }
  return {};
}

float centreX(const App& app) {
  return screen_centre(app).x;
}

}  // namespace

std::string layout_row(int ind, float x, float y) {
  return "\tcase " + std::to_string(ind) + ": return LayoutPos{" + number(x) + "," + number(y) +
         "};";
}

std::string replace_layout_row(std::string_view source, LayoutTable table, int ind,
                               std::string_view row) {
  // Offsets are found in source but applied to out, which holds the same text until the single
  // replacement.
  std::string out(source);
  const size_t table_start = source.find(tableFunction(table));
  if (table_start == std::string_view::npos) return out;
  // The table's rows end where its switch closes: the first line holding
  // only "  }" after the function's name.
  size_t table_end = source.find("\n  }", table_start);
  if (table_end == std::string_view::npos) table_end = source.size();
  // The colon ends the index: "case 1:" never matches "case 10:".
  const std::string key = "\tcase " + std::to_string(ind) + ":";
  // pos stands on the newline before the line to test, so the search begins below the line with
  // the function's name. The bound at table_end keeps a case of the same index in a later table
  // untouched.
  for (size_t pos = source.find('\n', table_start); pos < table_end;) {
    const size_t line = pos + 1;
    const size_t end = std::min(source.find('\n', line), source.size());
    const std::string_view text = source.substr(line, end - line);
    if (text.starts_with(key)) {
      out.replace(line, end - line, row);
      return out;
    }
    pos = end;
  }
  return out;
}

bool layout_mode_available(const App& app) {
  return app.system() == SystemKind::kWindows;
}

bool save_layout_row(App& app, LayoutTable table, int ind, float x, float y) {
  Files* tree = app.platform().projectFiles();
  if (!tree) {
    dlog(app, "save: no source tree to write to");
    return false;
  }
  const FileRead source = tree->readFile(kLayoutSource);
  // A failed read has to end here, because the write below replaces the whole file with whatever
  // was read.
  if (source.status != ReadStatus::kOk) {
    dlog(app, "save: " + std::string(kLayoutSource) + " not read: " + source.reason);
    return false;
  }
  const std::string row = layout_row(ind, x, y);
  // The whole file goes back, row replaced or not, as one atomic replace.
  if (!tree->write(kLayoutSource, replace_layout_row(source.bytes, table, ind, row))) {
    dlog(app, "save: " + std::string(kLayoutSource) + " not written");
    return false;
  }
  dlog(app, "save: " + row);
  return true;
}

void dev_tab(App& app, DevModeFields& part) {
  if (layout_mode_available(app)) part.dev_mode = !part.dev_mode;
}

// The offset keeps the part from jumping to the pointer: a part at x 500 grabbed at 490 stores 10,
// and moving the pointer to 520 puts it at 530. It is recorded outside dev_mode too; dev_drag
// tests the mode.
void dev_grab(Entity& part, DevModeFields& fields, float pointer_x, float pointer_y) {
  fields.md = true;
  fields.md_x = part.x - pointer_x;
  fields.md_y = part.y - pointer_y;
}

void dev_drag(Entity& part, DevModeFields& fields, float pointer_x, float pointer_y, bool button) {
  if (!fields.dev_mode || !fields.md) return;
  part.x = pointer_x + fields.md_x;
  part.y = pointer_y + fields.md_y;
  World& w = part.world();
  if (button) {
    // Rows and columns are separate passes, so y can come from one button and x from another. A
    // match moves the part at once and later buttons are compared with the new place: from y 100,
    // a button at 108 and then one at 115 bring it to 115.
    w.forEachOf<dlg_btn>([&](dlg_btn& other) {
      if (&other != &part && std::abs(other.y - part.y) < kButtonSnap) part.y = other.y;
    });
    w.forEachOf<dlg_btn>([&](dlg_btn& other) {
      if (&other != &part && std::abs(other.x - part.x) < kButtonSnap) part.x = other.x;
    });
    return;
  }
  const App& app = w.context<App>();
  if (layout_mode_available(app) && std::abs(part.x - centreX(app)) < kCentreSnap)
    part.x = centreX(app);
}

void dev_draw_button_guides(const dlg_btn& button) {
  if (!button.dev_mode || !button.md) return;
  World& w = button.world();
  Renderer& r = w.platform().renderer();
  w.forEachOf<dlg_btn>([&](dlg_btn& other) {
    if (&other != &button && std::abs(other.y - button.y) < kButtonSnap)
      r.drawLine(other.x, other.y, button.x, button.y, kGuideWidth, kGuideRed, 1);
  });
  w.forEachOf<dlg_btn>([&](dlg_btn& other) {
    if (&other != &button && std::abs(other.x - button.x) < kButtonSnap)
      r.drawLine(other.x, other.y, button.x, button.y, kGuideWidth, kGuideRed, 1);
  });
}

// md is not tested, so the line also shows for a part at rest near the centre.
void dev_draw_centre_line(const Entity& part, const DevModeFields& fields) {
  const App& app = part.world().context<App>();
  if (!fields.dev_mode || !layout_mode_available(app)) return;
  const float cx = centreX(app);
  // The counterpart of the test in dev_drag: at exactly kCentreSnap there is neither a snap nor a
  // line.
  if (std::abs(part.x - cx) >= kCentreSnap) return;
  part.world().platform().renderer().drawLine(cx, 0, cx, kCentreLineBottom, kGuideWidth, kGuideRed,
                                              1);
}

}  // namespace tt::game
