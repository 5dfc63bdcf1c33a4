// Stand-in of the analytics service: every report is appended as one JSON
// line, {"event": name} or {"event": name, "doc": text}, to an outbox file in
// the data folder, as a phone would queue it for delivery. Names and
// documents are kept exactly as the game passed them.
//
// Calls: "report_event" [name], "report_event_json" [name, doc], and "event"
// [name] or [name, doc]. Anything else, or arguments of another shape, is
// ignored. Every call answers null.
#pragma once

#include "engine/files.h"
#include "platform/services/service.h"

#include <cstddef>
#include <deque>
#include <string>

namespace tt::services {

class AnalyticsOutbox final : public Service {
 public:
  static constexpr std::string_view kFile = "analytics_outbox.jsonl";
  static constexpr size_t kMaxBytes = 256 * 1024;

  // Without files the reports are only kept in memory (same bound).
  explicit AnalyticsOutbox(Files* files = nullptr, size_t max_bytes = kMaxBytes);

  std::string_view name() const override { return "analytics"; }
  Json call(std::string_view call, const Json& args, Outbox& out) override;

  // The queued lines, oldest first, each with its line break.
  const std::deque<std::string>& lines() const { return lines_; }

 private:
  void append(std::string line);
  void loadExisting();

  Files* files_;
  size_t max_bytes_;
  std::deque<std::string> lines_;
  size_t bytes_ = 0;
  bool loaded_ = false;
};

}  // namespace tt::services
