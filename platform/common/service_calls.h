// Routing of service calls to the stand-ins, with the trace line each call
// leaves. Shared by every backend, so a session traces the same either way.
#pragma once

#include "platform/common/trace.h"
#include "platform/services/service.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tt::platform {

// Writes the call's trace line (an "analytics" line for a report to the
// analytics service, a "service" line for any other call), then asks the latest stand-in
// added under that name, so a test can replace one. Null without a stand-in.
services::Json routeServiceCall(const std::vector<std::unique_ptr<services::Service>>& services,
                                Trace& trace, uint64_t frame, std::string_view service,
                                std::string_view call, const services::Json& args,
                                services::Outbox& out);

// The same for a yes-or-no call without arguments (Platform::serviceFlag):
// the trace line of the call with an empty array, written only while the
// trace is open; the stand-in's typed answer when it has one.
bool routeServiceFlag(const std::vector<std::unique_ptr<services::Service>>& services, Trace& trace,
                      uint64_t frame, std::string_view service, std::string_view call,
                      services::Outbox& out);

}  // namespace tt::platform
