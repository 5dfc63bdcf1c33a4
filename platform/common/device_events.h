// The device's own start-up reports, posted at the frames the configuration
// gives; shared by every backend so a window and a headless run see them alike.
#pragma once

#include "platform/common/run_options.h"
#include "platform/services/service.h"

namespace tt::platform {

void postDeviceEvents(const platform::RunConfig& config, services::Outbox& out);

}  // namespace tt::platform
