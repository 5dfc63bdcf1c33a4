#include "platform/services/store_prompts.h"

#include <array>
#include <utility>

namespace tt::services {
namespace {

constexpr std::array<std::pair<UpdateOutcome, std::string_view>, 4> kOutcomeNames{{
    {UpdateOutcome::kNone, "none"},
    {UpdateOutcome::kImmediateClose, "Immediate_close"},
    {UpdateOutcome::kFlexibleClose, "Flexible_close"},
    {UpdateOutcome::kLastVersion, "Last_ver"},
}};

// The modes of update_prompt's one argument.
constexpr int kFlexible = 0;
constexpr int kImmediate = 1;

bool isMode(const Json& args) {
  if (!args.is_array() || args.size() != 1 || !args[0].is_number_integer()) return false;
  const auto mode = args[0].get<int64_t>();
  return mode == kFlexible || mode == kImmediate;
}

}  // namespace

std::optional<UpdateOutcome> parseUpdateOutcome(std::string_view text) {
  for (const auto& [outcome, name] : kOutcomeNames)
    if (name == text) return outcome;
  return std::nullopt;
}

std::string_view updateOutcomeText(UpdateOutcome outcome) {
  for (const auto& [o, name] : kOutcomeNames)
    if (o == outcome) return name;
  return "none";
}

Json UpdatePrompt::call(std::string_view call, const Json& args, Outbox& out) {
  // Nothing shows and nothing is reported for a malformed request, one
  // made while a prompt is up, or when no outcome is set.
  if (call != "update_prompt" || !isMode(args) || up_ || settings_.outcome == UpdateOutcome::kNone)
    return nullptr;
  up_ = true;
  out.postWhenDue(
      [this]() -> Json {
        up_ = false;
        return {{"service", "update"}, {"event", updateOutcomeText(settings_.outcome)}};
      },
      settings_.result_frames);
  return nullptr;
}

}  // namespace tt::services
