// The command line of the game program (README, "Scenario runs").
//
// Strict: an unknown option, a malformed value or a script that is not
// valid stops the program before the run, with a message on `err` and exit
// code 2.
#pragma once

#include "app/runner.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tt::app {

inline constexpr int kUsageError = 2;

struct CommandLine {
  std::optional<platform::RunOptions> options;  // none: do not run, exit with exit_code
  int exit_code = 0;
};

// `args` excludes the program name. Defaults that come from the machine
// (data folder, locale, clock, entropy) are read only when not given.
CommandLine parseCommandLine(const std::vector<std::string>& args, std::ostream& out,
                             std::ostream& err);

// Runs a session in a window (the desktop backend); the exit code.
using WindowRunner =
    std::function<int(const platform::RunOptions& options, std::ostream& out, std::ostream& err)>;

// Parses and runs: headless, or in the window through `window`. Without a
// window runner a run that is not headless is refused (exit code 2).
int runCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const WindowRunner& window = {});

// An ads fill as the command line gives it: "always", "never", or N >= 1
// (every N-th request fills); nullopt for anything else. adsFillText is the
// inverse.
std::optional<services::AdsFill> parseAdsFill(std::string_view text);
std::string adsFillText(const services::AdsFill& fill);
// The ads stand-in's consent flow by name (none, consent, age_gate), and back.
std::optional<services::AdsConsent> parseAdsConsent(std::string_view text);
std::string adsConsentText(services::AdsConsent flow);

// Device language from the locale variables, in their order of precedence
// (nullptr = unset): the first two letters, lower-cased; "en" for the C
// locale or anything without two leading letters.
std::string localeLanguage(const char* lc_all, const char* lc_messages, const char* lang);

}  // namespace tt::app
