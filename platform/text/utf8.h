// UTF-8 to code points for layout: each invalid sequence becomes U+FFFD, a
// tab a space, and carriage returns are dropped ("\r\n" breaks one line).
#pragma once

#include <string>
#include <string_view>

namespace tt::text {

std::u32string decodeUtf8(std::string_view text);

}  // namespace tt::text
