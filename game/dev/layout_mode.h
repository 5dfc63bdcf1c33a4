// The developer layout mode of Windows builds: the parts of an open dialog
// (dlg_btn, dlg_text, dlg_pic) are dragged into place, and Home writes
// their positions back into the layout rows of the source tree
// (game/ui/dlg_layout.cpp under project_directory), so the next build uses
// them. Android and iOS builds never enter it.
//
// Tab toggles dev_mode on every open part; a press records the grab and, in
// dev_mode, a button does nothing else; while dev_mode and held, a button
// snaps to the rows and columns of the other buttons (within 10 units), a
// text or picture to the screen's vertical centre line (within 15).
#pragma once

#include "game/ui/dlg.h"

#include <optional>
#include <string>
#include <string_view>

namespace tt::game {

// The layout table source, relative to project_directory.
inline constexpr std::string_view kLayoutSource = "game/ui/dlg_layout.cpp";
inline constexpr float kButtonSnap = 10;  // layout units
inline constexpr float kCentreSnap = 15;
inline constexpr float kCentreLineBottom = 512;

enum class LayoutTable { kButtons, kTexts, kPictures };

// The source line of a row: a tab, then `case 3: return LayoutPos{512,441.5};`.
// Whole numbers are written without a fraction, others with up to two
// decimals.
std::string layout_row(int ind, float x, float y);

// `source` with the row of `ind` in `table` replaced by `row`; the whole
// index must match, so no other row ever changes. Unchanged when the table
// has no row for `ind`.
std::string replace_layout_row(std::string_view source, LayoutTable table, int ind,
                               std::string_view row);

// Whether the mode is available on the system the game runs on.
bool layout_mode_available(const App& app);

// Home: writes the part's row into the source tree, atomically; a debug
// line "save: " and the row. False when there is no source tree to write.
bool save_layout_row(App& app, LayoutTable table, int ind, float x, float y);

// The handlers the parts share. Each returns whether it consumed the event.
void dev_tab(App& app, DevModeFields& part);
void dev_grab(Entity& part, DevModeFields& fields, float pointer_x, float pointer_y);
// Frame handler while dragging; `button` snaps to the other buttons,
// otherwise to the centre line.
void dev_drag(Entity& part, DevModeFields& fields, float pointer_x, float pointer_y, bool button);
// Drawing in dev_mode: the guides of a dragged button; the centre line of a
// text or picture near it.
void dev_draw_button_guides(const dlg_btn& button);
void dev_draw_centre_line(const Entity& part, const DevModeFields& fields);

}  // namespace tt::game
