/*
 * Turns the configured start-up frames into delayed notifications on the outbox; a negative frame
 * leaves that report out, and assets_copied is posted on Android only, whatever frame other
 * systems have configured.
 */
#include "platform/common/device_events.h"

namespace tt::platform {

void postDeviceEvents(const platform::RunConfig& config, services::Outbox& out) {
  if (config.system == SystemKind::kAndroid && config.assets_copied_frame >= 0)
    out.post({{"service", "system"}, {"event", "assets_copied"}}, config.assets_copied_frame);
  if (config.connection_ready_frame >= 0)
    out.post({{"service", "connection"}, {"event", "ready"}}, config.connection_ready_frame);
  if (config.remote_config_frame >= 0)
    out.post({{"service", "remote_config"},
              {"event", "fetched"},
              {"result", config.remote_config_result}},
             config.remote_config_frame);
}

}  // namespace tt::platform
