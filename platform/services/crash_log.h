// Stand-in of the crash-report service. Its set-up calls ("init",
// "set_project") are accepted and answered with null; the log lines
// themselves go through Platform::crashLog, which each backend keeps.
#pragma once

#include "platform/services/service.h"

namespace tt::services {

class CrashLog final : public Service {
 public:
  std::string_view name() const override { return "crash_log"; }
  Json call(std::string_view call, const Json& args, Outbox& out) override;
};

}  // namespace tt::services
