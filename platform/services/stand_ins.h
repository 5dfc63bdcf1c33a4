#pragma once

#include "platform/services/service.h"

#include <memory>
#include <vector>

namespace tt::services {

// Every desktop stand-in, ready to add to a backend.
std::vector<std::unique_ptr<Service>> makeStandIns();

}  // namespace tt::services
