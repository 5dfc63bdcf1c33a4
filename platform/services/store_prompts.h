// Stand-ins of the store's two prompts: the in-app update prompt and the
// system review prompt.
//
// The update prompt ("update" "update_prompt" [mode], 1 = immediate, 0 =
// flexible) answers null, as the real one does, and reports how the prompt
// ended some frames later as {"service":"update","event":OUTCOME}. The
// outcome is a setting: a person at a phone most often turns a flexible
// update down, so the default is "Flexible_close". While one prompt is up
// another request shows nothing and reports nothing.
//
// The review prompt ("review" "review_prompt" []) answers null and reports
// nothing: the system alone decides whether its card shows, and the app is
// never told.
#pragma once

#include "platform/services/service.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace tt::services {

// How an update prompt ends; kNone: nothing is ever reported (no store on
// the device, say).
enum class UpdateOutcome : uint8_t { kNone, kImmediateClose, kFlexibleClose, kLastVersion };

// "Immediate_close", "Flexible_close", "Last_ver" or "none"; nullopt for
// anything else. updateOutcomeText is the inverse.
std::optional<UpdateOutcome> parseUpdateOutcome(std::string_view text);
std::string_view updateOutcomeText(UpdateOutcome outcome);

struct UpdatePromptSettings {
  // Reported whatever mode was asked for (the game asks only for flexible).
  UpdateOutcome outcome = UpdateOutcome::kFlexibleClose;
  // Frames from the request to the report (30 per second): a person reads
  // the store's card and taps.
  int result_frames = 90;
  friend bool operator==(const UpdatePromptSettings&, const UpdatePromptSettings&) = default;
};

class UpdatePrompt final : public Service {
 public:
  UpdatePrompt() = default;
  explicit UpdatePrompt(UpdatePromptSettings settings) : settings_(settings) {}

  std::string_view name() const override { return "update"; }
  Json call(std::string_view call, const Json& args, Outbox& out) override;

 private:
  UpdatePromptSettings settings_;
  bool up_ = false;  // a prompt is showing and has not reported yet
};

class ReviewPrompt final : public Service {
 public:
  std::string_view name() const override { return "review"; }
  Json call(std::string_view, const Json&, Outbox&) override { return nullptr; }
};

}  // namespace tt::services
