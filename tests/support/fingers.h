// Touch input and heard notes for tests of the music screens.
#pragma once

#include "app/headless_session.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tt::testing {

// Touches asked for in layout units, applied through the view at the start
// of the next step, in the order asked.
class Fingers {
 public:
  explicit Fingers(app::Session& session) : session_(session) {}

  // Finger `f` goes down at (or slides to) layout point (lx, ly).
  void touchAt(int f, float lx, float ly);
  void lift(int f);
  // One frame, with the touches asked for since the last one.
  void step();
  void steps(int n);

 private:
  struct Touch {
    int finger;
    float x, y;  // window pixels
    bool down;
  };
  app::Session& session_;
  std::vector<Touch> pending_;
};

struct Play {
  uint64_t frame;
  std::string sound;
  friend bool operator==(const Play&, const Play&) = default;
};
std::ostream& operator<<(std::ostream& os, const Play& p);

// Sounds whose name starts with `prefix` played since the last call, in
// order; each must be a note (priority 0, not looping). Clears the kept
// trace lines.
std::vector<Play> takePlays(app::Session& session, std::string_view prefix);

}  // namespace tt::testing
