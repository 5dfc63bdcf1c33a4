// The scenario script reader with the input as a script's text. A script it
// takes must write back, line by line, as lines it takes again with the
// same frame and action, as a recording does.
#include "platform/common/script.h"
#include "fuzz/fuzz_support.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tt::platform;
  const ParsedScript parsed =
      parseScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parsed.error) {
    if (parsed.error->line < 1 || parsed.error->reason.empty()) std::abort();
    return 0;
  }
  for (const ScriptStep& step : parsed.script.steps) {
    const std::string line = formatStep(step);
    const ParsedScript again = parseScript(line);
    if (again.error || again.script.steps.size() != 1) std::abort();
    const ScriptStep& back = again.script.steps.front();
    if (back.frame != step.frame || back.action.index() != step.action.index()) std::abort();
    if (formatStep(back) != line) std::abort();
  }
  return 0;
}
