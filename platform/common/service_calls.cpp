#include "platform/common/service_calls.h"

#include "platform/services/analytics_outbox.h"

#include <optional>

namespace tt::platform {

services::Json routeServiceCall(const std::vector<std::unique_ptr<services::Service>>& services,
                                Trace& trace, uint64_t frame, std::string_view service,
                                std::string_view call, const services::Json& args,
                                services::Outbox& out) {
  // A report: one line with its name, and its parameter text when it has
  // one; any other call of the analytics service is traced as a call.
  const std::optional<services::AnalyticsReport> report =
      service == "analytics" ? services::analyticsReport(call, args) : std::nullopt;
  if (report && report->doc) {
    trace.write(frame, "analytics", report->event, {{"doc", *report->doc}});
  } else if (report) {
    trace.write(frame, "analytics", report->event);
  } else {
    trace.write(frame, "service", service, {{"call", call}, {"args", args}});
  }
  for (auto it = services.rbegin(); it != services.rend(); ++it)
    if ((*it)->name() == service) return (*it)->call(call, args, out);
  return nullptr;
}

}  // namespace tt::platform
