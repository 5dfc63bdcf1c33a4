/*
 * Records a game's service call in the trace, then passes it to a service of that name and returns
 * the reply.
 */
#include "platform/headless/service_calls.h"

namespace tt::headless {

services::Json routeServiceCall(const std::vector<std::unique_ptr<services::Service>>& services,
                                Trace& trace, uint64_t frame, std::string_view service,
                                std::string_view call, const services::Json& args,
                                services::Outbox& out) {
  // Analytics calls get their own kind of trace line; a first argument that is missing or no
  // string gives an empty event name.
  if (service == "analytics") {
    // One line per event: its name, and its parameter text when it has one.
    const std::string event = args.is_array() && !args.empty() && args[0].is_string()
                                  ? args[0].get<std::string>()
                                  : std::string();
    if (args.is_array() && args.size() > 1 && args[1].is_string())
      trace.write(frame, "analytics", event, {{"doc", args[1].get<std::string>()}});
    else
      trace.write(frame, "analytics", event);
  } else {
    trace.write(frame, "service", service, {{"call", call}, {"args", args}});
  }
  // Searched from the back, so of two services with one name the later added answers.
  for (auto it = services.rbegin(); it != services.rend(); ++it)
    if ((*it)->name() == service) return (*it)->call(call, args, out);
  // A call that no service takes has still been traced.
  return nullptr;
}

}  // namespace tt::headless
