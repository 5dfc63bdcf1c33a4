// Small images for tests that load pictures without the asset build.
#pragma once

#include <string>

namespace tt::testing {

// A grey 24-bit BMP of w x h pixels, as the platform's image decoder reads it.
std::string bmp(int w, int h);

}  // namespace tt::testing
