// The trace: one JSON object per line, each with "frame" and one observation.
//
// The format is a stable interface (README, "Scenario runs"): QA and tests
// read it. Members keep the order they are written in.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tt::platform {

using TraceLine = nlohmann::ordered_json;

class Trace {
 public:
  // Lines go to `out` when set, and are kept in memory when `keep` is set
  // (tests read them back).
  void setStream(std::ostream* out) { out_ = out; }
  void setKeep(bool keep) { keep_ = keep; }
  void setDebug(bool debug) { debug_ = debug; }
  bool debug() const { return debug_; }
  bool active() const { return out_ != nullptr || keep_; }

  // Writes {"frame":frame, <key>:<value>, ...more}. Nothing while no trace is
  // open; a caller on the per-frame path builds a costly value only when
  // active(), so a run without a trace does not allocate for it.
  void write(uint64_t frame, std::string_view key, TraceLine value, TraceLine more = nullptr);
  const std::vector<std::string>& lines() const { return lines_; }
  void clearLines() { lines_.clear(); }

 private:
  std::ostream* out_ = nullptr;
  bool keep_ = false;
  bool debug_ = false;
  std::vector<std::string> lines_;
};

}  // namespace tt::platform
