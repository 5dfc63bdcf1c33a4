// `consent_info`, the INI file that remembers whether the ads SDK's consent
// value has been reported in this installation: section "consent", key
// "init", 1 once reported (absent reads 0).
#pragma once

#include <string>
#include <string_view>

namespace tt {
class Files;
}

namespace tt::game {

inline constexpr std::string_view kConsentInfoFile = "consent_info";

// "init" of "consent" in an INI text; 0 when absent, not a number, or the
// text is not INI.
int consent_init(std::string_view ini_text);

// The file's text with "init" set to `value`, every other line kept as it
// was (a missing section is added at the end).
std::string with_consent_init(std::string_view ini_text, int value);

// Reads "init" from the data folder's file; 0 when it is missing or damaged.
int read_consent_init(Files& files);
// Writes it atomically; false when the write failed.
bool write_consent_init(Files& files, int value);

}  // namespace tt::game
