// Notifications waiting for the frame they are due at.
//
// Due ones come out in the order they
// were posted; a producer makes its notification only when it is due, so it
// reflects that moment, and may post again while it runs.
#pragma once

#include "platform/services/service.h"

#include <cstdint>
#include <vector>

namespace tt::platform {

class NotificationQueue {
 public:
  void post(uint64_t due, services::Json note);
  void postWhenDue(uint64_t due, services::Outbox::Producer make);
  // Moves the notifications due at `frame` (or earlier) into `out`.
  void takeDue(uint64_t frame, std::vector<services::Json>& out);

 private:
  struct Pending {
    uint64_t due;
    uint64_t order;
    services::Json note;
    services::Outbox::Producer make;  // when set, makes the note at delivery
  };
  std::vector<Pending> pending_;
  std::vector<Pending> due_;  // reused each frame
  uint64_t order_ = 0;
  bool sorted_ = true;  // pending_ in delivery order; sorting may allocate
};

}  // namespace tt::platform
