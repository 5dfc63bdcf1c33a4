// The year picker's scrolling, apart from its entity: rows 80 pixels apart,
// a drag that moves them at twice the finger's speed, a glide that loses 2
// pixels per frame of speed, and the snap that makes every glide end on a
// row. Units: pixels of the layout and frames; `offset` 0 puts row 0 at the
// picker's centre line, positive speeds move the rows up.
#pragma once

#include <optional>

namespace tt::game {

class AgeListPhysics {
 public:
  static constexpr double kSpace = 80;        // row pitch
  static constexpr int kPlaceholderRow = 14;  // "----" on a first choice
  static constexpr int kOldestAge = 120;      // rows without the placeholder: 0..120
  static constexpr double kDragStart = 10;    // a touch that moves farther is a drag
  static constexpr double kMaxReleaseSpeed = 90;

  // Resting on `age`'s row, or, with no age, a first choice resting on the
  // placeholder row (which adds a row).
  void setStart(std::optional<int> age);

  // The finger went down on the drag area at (px, py).
  void press(double px, double py);
  // One frame; (px, py) is the finger while it is down.
  void frame(double px, double py);
  // The finger lifted at pointer y `py`; `centre_y` is the picker's centre
  // line. Nothing when no press is held.
  void release(double py, double centre_y);
  // The snap: from a planned glide of `d` pixels over speed 2t, the speed
  // whose glide ends nearest a row, and the start moved so that it ends on
  // it exactly.
  void calcSpeed(double d, double t);

  // The row at the centre line: offset / 80, rounded.
  int row() const;
  // The age a row stands for (a row past the placeholder is one year less).
  int ageOfRow(int r) const { return first_choose && r > kPlaceholderRow ? r - 1 : r; }
  bool onPlaceholder() const { return first_choose && row() == kPlaceholderRow; }
  bool moving() const { return scroll_speed != 0; }

  bool first_choose = true;
  int total_years = kOldestAge + 1;  // index of the last row
  double offset = 0;
  double min_offset = 0, max_offset = 0;
  double scroll_speed = 0;
  bool md = false;
  bool scroll = false;
  double prev_y = 0, start_x = 0, start_y = 0;
};

}  // namespace tt::game
