/*
 * Stacks the services' device views above the game and decides whether a pointer or back key goes
 * to a view or to the game. Views draw in the order added, and input goes to the last added one
 * that takes it. A pointer pressed on a view belongs to it until lifted.
 */
#include "platform/services/device_view.h"

#include <algorithm>

namespace tt::services {

void DeviceViews::add(Service& service) {
  // Adding a name again replaces its entry and moves it to the top; a service without a view just
  // loses its old one.
  std::erase_if(views_, [&](const Entry& e) { return e.service == service.name(); });
  if (DeviceView* view = service.deviceView()) views_.push_back({service.name(), view});
}

bool DeviceViews::showing() const {
  return std::any_of(views_.begin(), views_.end(),
                     [](const Entry& e) { return e.view->showing(); });
}

void DeviceViews::draw(const ViewTarget& target) {
  // Whatever state the game's overlay pass left, views draw plainly.
  target.renderer.setTarget(DrawTarget::kWindow);
  target.renderer.setShader(kNone);
  target.renderer.setBlending(true);
  for (const Entry& e : views_)
    if (e.view->showing()) e.view->drawView(target);
}

DeviceView* DeviceViews::taking() const {
  for (auto it = views_.rbegin(); it != views_.rend(); ++it)
    if (it->view->takesInput()) return it->view;
  return nullptr;
}

void DeviceViews::beginFrame(InputState& input) {
  if (!taking()) return;
  for (size_t k = 0; k < held_.size(); ++k) {
    PointerState& p = input.pointers[k];
    // Pointers held by a view are skipped. The others lose their touch without a release, so the
    // game does not take it for a tap.
    if (held_[k].view || !p.held) continue;
    p.held = p.pressed = p.released = false;
  }
}

bool DeviceViews::touch(int pointer, float x, float y, bool down, Outbox& out) {
  if (pointer < 0 || pointer >= kPointerCount) return false;
  Held& h = held_[static_cast<size_t>(pointer)];
  using Phase = ViewPointer::Phase;
  // The owner gets the moves and the lift even if it has stopped taking input meanwhile.
  if (h.view) {
    h.x = x;
    h.y = y;
    DeviceView* view = h.view;
    if (!down) h.view = nullptr;
    view->viewPointer({pointer, down ? Phase::kMove : Phase::kUp, x, y}, out);
    return true;
  }
  DeviceView* view = taking();
  if (!view) return false;
  // A lift of a pointer the view never had: the game's touch, already
  // cancelled; nobody sees it.
  if (!down) return true;
  h = {view, x, y};
  view->viewPointer({pointer, Phase::kDown, x, y}, out);
  return true;
}

bool DeviceViews::release(int pointer, Outbox& out) {
  if (pointer < 0 || pointer >= kPointerCount) return false;
  const Held& h = held_[static_cast<size_t>(pointer)];
  if (!h.view) return taking() != nullptr;
  // A release brings no position, so the lift is sent from the last one stored.
  return touch(pointer, h.x, h.y, false, out);
}

bool DeviceViews::back(Outbox& out) {
  DeviceView* view = taking();
  if (!view) return false;
  view->viewBack(out);
  return true;
}

}  // namespace tt::services
