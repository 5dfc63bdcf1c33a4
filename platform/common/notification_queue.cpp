/*
 * Holds notifications until the frame they are due at. Posting just appends and marks the list
 * unsorted; takeDue sorts it if needed, cuts off the due front part and delivers that, running
 * producers as it goes.
 */
#include "platform/common/notification_queue.h"

#include <algorithm>
#include <iterator>

namespace tt::platform {

void NotificationQueue::post(uint64_t due, services::Json note) {
  pending_.push_back({due, order_++, std::move(note), nullptr});
  sorted_ = false;
}

void NotificationQueue::postWhenDue(uint64_t due, services::Outbox::Producer make) {
  pending_.push_back({due, order_++, nullptr, std::move(make)});
  sorted_ = false;
}

void NotificationQueue::takeDue(uint64_t frame, std::vector<services::Json>& out) {
  if (pending_.empty()) return;
  if (!sorted_)
    std::stable_sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
      // Posts due at 5, 3 and 5 leave takeDue(5) as second, first, third.
      return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
  sorted_ = true;
  size_t n = 0;
  while (n < pending_.size() && pending_[n].due <= frame) ++n;
  if (n == 0) return;
  // Out of the queue before any producer runs: a producer may post again.
  const auto end = pending_.begin() + static_cast<std::ptrdiff_t>(n);
  // A note posted by a running producer waits for the next takeDue, even if already due.
  due_.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(end));
  pending_.erase(pending_.begin(), end);
  for (Pending& p : due_) {
    if (!p.make) {
      out.push_back(std::move(p.note));
      continue;
    }
    services::Json note = p.make();
    // A producer that returns null delivers nothing.
    if (!note.is_null()) out.push_back(std::move(note));
  }
  due_.clear();
}

}  // namespace tt::platform
