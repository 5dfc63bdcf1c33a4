#include "platform/common/service_calls.h"

#include "platform/services/analytics_outbox.h"

#include <optional>

namespace tt::platform {

namespace {

// The latest stand-in added under `name`, so a test can replace one.
services::Service* latest(const std::vector<std::unique_ptr<services::Service>>& services,
                          std::string_view name) {
  for (auto it = services.rbegin(); it != services.rend(); ++it)
    if ((*it)->name() == name) return it->get();
  return nullptr;
}

}  // namespace

services::Json routeServiceCall(const std::vector<std::unique_ptr<services::Service>>& services,
                                Trace& trace, uint64_t frame, std::string_view service,
                                std::string_view call, const services::Json& args,
                                services::Outbox& out) {
  // A report: one line with its name, and its parameter text when it has
  // one; any other call of the analytics service is traced as a call.
  // The line is built only while the trace is open: no allocation else.
  if (trace.active()) {
    const std::optional<services::AnalyticsReport> report =
        service == "analytics" ? services::analyticsReport(call, args) : std::nullopt;
    if (report && report->doc) {
      trace.write(frame, "analytics", report->event, {{"doc", *report->doc}});
    } else if (report) {
      trace.write(frame, "analytics", report->event);
    } else {
      trace.write(frame, "service", service, {{"call", call}, {"args", args}});
    }
  }
  if (services::Service* s = latest(services, service)) return s->call(call, args, out);
  return nullptr;
}

bool routeServiceFlag(const std::vector<std::unique_ptr<services::Service>>& services, Trace& trace,
                      uint64_t frame, std::string_view service, std::string_view call,
                      services::Outbox& out) {
  services::Service* s = latest(services, service);
  const std::optional<bool> typed = s ? s->flag(call) : std::nullopt;
  if (!typed) {
    const services::Json answer =
        routeServiceCall(services, trace, frame, service, call, services::Json::array(), out);
    if (answer.is_boolean()) return answer.get<bool>();
    return answer.is_number() && answer.get<double>() != 0;
  }
  if (trace.active())
    trace.write(frame, "service", service, {{"call", call}, {"args", services::Json::array()}});
  return *typed;
}

}  // namespace tt::platform
