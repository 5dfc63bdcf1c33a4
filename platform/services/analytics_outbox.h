// Stand-in of the analytics service: every report is queued as one JSON
// line, {"event": name} or {"event": name, "doc": text}, in an outbox file
// in the data folder, as a phone would queue it for delivery. Names and
// documents are kept exactly as the game passed them.
//
// Calls: "report_event" [name], "report_event_json" [name, doc], and "event"
// [name] or [name, doc]. Anything else, or arguments of another shape, is
// ignored. Every call answers null.
//
// The outbox is bounded: past kMaxBytes the oldest lines go. A report costs
// one append; when one would pass the bound, the oldest lines are dropped to
// a little under it (1/64 of the bound) and the file is replaced atomically,
// so that happens once per many reports. Lines queued by an earlier run stay
// ahead; on loading them, lines that are not JSON objects (a torn last line
// of an interrupted append, damage) are dropped.
//
// The outbox never takes the room the saved maps need: a report is dropped
// when less than kReserveBytes would stay free, and when there is no room
// for the copy a replace needs, the oldest lines are cut off in place. It
// never writes outside the data folder: a link or pipe in the file's place
// is replaced by a regular file, and a file that cannot be read is left
// alone (reports then stay in memory only).
#pragma once

#include "engine/files.h"
#include "platform/services/service.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace tt::services {

// A call of the analytics service that is a report; views into `args`.
struct AnalyticsReport {
  std::string_view event;
  std::optional<std::string_view> doc;
};
std::optional<AnalyticsReport> analyticsReport(std::string_view call, const Json& args);

class AnalyticsOutbox final : public Service {
 public:
  static constexpr std::string_view kFile = "analytics_outbox.jsonl";
  static constexpr size_t kMaxBytes = 256 * 1024;
  static constexpr size_t kReserveBytes = Files::kSaveReserveBytes;

  // Without files the reports are only kept in memory (same bound).
  explicit AnalyticsOutbox(Files* files = nullptr, size_t max_bytes = kMaxBytes,
                           size_t reserve_bytes = kReserveBytes);

  std::string_view name() const override { return "analytics"; }
  Json call(std::string_view call, const Json& args, Outbox& out) override;

  // The queued lines, oldest first, each with its line break; the file holds
  // the same while it can be written.
  const std::deque<std::string>& lines() const { return lines_; }

 private:
  void append(std::string line);
  // Queues `line` past the bound: the oldest lines go first.
  void compact(std::string line);
  void loadExisting();
  // Drops the oldest lines until at most `bytes` are left (or none).
  void dropOldestTo(size_t bytes);
  bool rewrite();
  bool onDisk() const { return files_ && disk_ok_; }
  // True when `bytes` more leave the reserve free (or the room is unknown).
  bool roomFor(size_t bytes) const;

  Files* files_;
  size_t max_bytes_;
  size_t slack_;  // how far under the bound a compaction goes
  size_t reserve_bytes_;
  bool disk_ok_ = true;  // false once the file cannot be kept as the queue
  std::deque<std::string> lines_;
  size_t bytes_ = 0;
  bool loaded_ = false;
};

}  // namespace tt::services
