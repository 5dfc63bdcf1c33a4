// The dialogs' layout rows: where each button, text and picture of a dialog
// sits, in layout units of the 1024 x 575 reference view with the window at
// its centre. The row's index is its key.
//
// The developer layout mode (game/dev/layout_mode.h) rewrites single rows of
// this file in place, from a developer build's source tree. Keep every row
// on one line of exactly this form, a tab first:
//	case 3: return LayoutPos{512,441.5};
// and each table's rows between its function's name and the closing brace
// of its switch.
#include "game/ui/dlg.h"

namespace tt::game {

// clang-format off
std::optional<LayoutPos> get_btn_pos(int ind) {
  switch (ind) {
	case 0: return LayoutPos{294,449.5};
	case 1: return LayoutPos{639,449.5};
	case 2: return LayoutPos{512,430.5};
	case 3: return LayoutPos{512,441.5};
  }
  return std::nullopt;
}

std::optional<LayoutPos> get_text_pos(int ind) {
  switch (ind) {
	case 0: return LayoutPos{512,152.5};
	case 1: return LayoutPos{512,224.5};
	case 2: return LayoutPos{512,298.5};
  }
  return std::nullopt;
}

std::optional<LayoutPos> get_pic_pos(int ind) {
  switch (ind) {
	case 0: return LayoutPos{512,279.5};
	case 1: return LayoutPos{512,175.5};
  }
  return std::nullopt;
}
// clang-format on

}  // namespace tt::game
