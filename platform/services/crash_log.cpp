#include "platform/services/crash_log.h"

namespace tt::services {

// Nothing to set up on a desktop; every call, known or not, answers null.
Json CrashLog::call(std::string_view, const Json&, Outbox&) {
  return nullptr;
}

}  // namespace tt::services
