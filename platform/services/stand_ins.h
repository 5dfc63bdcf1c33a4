#pragma once

#include "engine/files.h"
#include "platform/services/ads_sdk.h"
#include "platform/services/service.h"
#include "platform/services/store_prompts.h"

#include <memory>
#include <vector>

namespace tt::services {

// Every desktop stand-in, ready to add to a backend. `files` is the
// backend's data folder (the analytics outbox lives there); it must
// outlive the stand-ins.
std::vector<std::unique_ptr<Service>> makeStandIns(Files& files, const AdsSdkSettings& ads = {},
                                                   const UpdatePromptSettings& update = {});

}  // namespace tt::services
