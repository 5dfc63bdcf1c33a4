// Views a service shows on the device above the game's own view, as an ads
// SDK's banner and full-screen adverts sit above a phone's game view.
//
// Both backends draw them after the game's overlay pass (through
// Platform::drawAboveGame) and, while one covers the game, hand it the
// pointers and the back key before the game sees them. The game knows
// nothing of them: it sees only the service's calls and notifications.
#pragma once

#include "engine/image.h"
#include "engine/input.h"
#include "engine/render.h"
#include "engine/text.h"
#include "platform/services/service.h"

#include <array>
#include <string_view>
#include <vector>

namespace tt::services {

// Where a view draws: the window of the frame being drawn.
struct ViewTarget {
  Renderer& renderer;  // set to the window, plain drawing, blending on
  TextRenderer& text;
  ImageStore& images;  // the store the renderer draws from; views add their own images here
  int width = 0;       // window pixels
  int height = 0;
};

// A pointer event as a view receives it, window pixels.
struct ViewPointer {
  enum class Phase : uint8_t { kDown, kMove, kUp };
  int pointer = 0;  // 0-4
  Phase phase = Phase::kDown;
  float x = 0, y = 0;
};

class DeviceView {
 public:
  virtual ~DeviceView() = default;
  // Whether anything is on the display now.
  virtual bool showing() const = 0;
  virtual void drawView(const ViewTarget& target) = 0;
  // True while the view covers the game: every pointer event and the back
  // key go to it, and the game's held pointers are cancelled.
  virtual bool takesInput() const = 0;
  virtual void viewPointer(const ViewPointer& /*event*/, Outbox& /*out*/) {}
  virtual void viewBack(Outbox& /*out*/) {}
};

// The views of a backend's services, and the routing of input to them. A
// pointer pressed while a view takes input stays that view's until it
// lifts, even if the view goes meanwhile.
class DeviceViews {
 public:
  // Registers the service's view, if it has one, in place of the view of an
  // earlier service of the same name (calls go to the latest one).
  void add(Service& service);

  bool showing() const;
  void draw(const ViewTarget& target);

  // Call at the start of each frame, before its input: while a view takes
  // input, pointers the game holds lift without a release (a cancel, as when
  // a view opens over a touch on a phone).
  void beginFrame(InputState& input);
  // A pointer event (window pixels, clamped) before the game sees it: true
  // when a view took it, and then the game must not see it.
  bool touch(int pointer, float x, float y, bool down, Outbox& out);
  // A lift where the pointer is; true, as for touch, when a view took it.
  bool release(int pointer, Outbox& out);
  // The back key; true when a view took it.
  bool back(Outbox& out);

 private:
  struct Entry {
    std::string_view service;
    DeviceView* view;
  };
  struct Held {
    DeviceView* view = nullptr;  // none: the game's
    float x = 0, y = 0;
  };
  DeviceView* taking() const;  // the topmost view that takes input, or none

  std::vector<Entry> views_;  // drawn in order: later ones on top
  std::array<Held, kPointerCount> held_{};
};

}  // namespace tt::services
