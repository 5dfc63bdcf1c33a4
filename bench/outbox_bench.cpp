// One analytics report queued in the outbox file of the data folder, with
// the outbox at its bound (a long stretch offline): what a report costs the
// frame it is made in. Most reports are one append; one in about fifty
// drops the oldest lines and replaces the file. Target: at most 50
// microseconds per report on average on a local disk.
#include "platform/common/disk_files.h"
#include "platform/services/analytics_outbox.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

struct NoOutbox final : tt::services::Outbox {
  void post(tt::services::Json, int) override {}
  void postWhenDue(Producer, int) override {}
  bool online() const override { return false; }
};

void BM_OutboxReportAtTheBound(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tt-bench-outbox";
  std::filesystem::remove_all(dir);
  tt::platform::DiskFiles files(dir);
  tt::services::AnalyticsOutbox outbox(&files);
  NoOutbox out;
  // A heartbeat-sized report, about 80 bytes a line.
  const tt::services::Json args = {"ads_counter",
                                   R"({"heartbeat":{"rm_menu":{"time":"10","n":"000"}}})"};
  const size_t fill = 2 * tt::services::AnalyticsOutbox::kMaxBytes / 80;
  for (size_t i = 0; i < fill; ++i) outbox.call("event", args, out);
  for (auto _ : state) outbox.call("event", args, out);
  state.counters["lines"] = static_cast<double>(outbox.lines().size());
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OutboxReportAtTheBound);

}  // namespace
