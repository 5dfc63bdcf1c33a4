// Notifications waiting for the frame they are due at.
//
// Shared rule with the headless backend: due ones come out in the order they
// were posted; a producer makes its notification only when it is due, so it
// reflects that moment, and may post again while it runs.
#pragma once

#include "platform/services/service.h"

#include <cstdint>
#include <vector>

namespace tt::services {

class NotificationQueue {
 public:
  void post(uint64_t due, Json note);
  void postWhenDue(uint64_t due, Outbox::Producer make);
  // Moves the notifications due at `frame` (or earlier) into `out`.
  void takeDue(uint64_t frame, std::vector<Json>& out);

 private:
  struct Pending {
    uint64_t due;
    uint64_t order;
    Json note;
    Outbox::Producer make;  // when set, makes the note at delivery
  };
  std::vector<Pending> pending_;
  std::vector<Pending> due_;  // reused each frame
  uint64_t order_ = 0;
  bool sorted_ = true;  // pending_ in delivery order; sorting may allocate
};

}  // namespace tt::services
