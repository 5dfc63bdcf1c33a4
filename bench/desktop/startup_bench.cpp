// Process start to the first frame presented in the window, as the program
// itself measures it (--exit-after-first-frame), and the whole launch as
// seen from outside. Target: first frame within 150 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Runs the program once; the first-frame figure it prints, or a negative
// number when it printed none (no display).
double launchOnce(const std::string& data_dir) {
  const std::string command = std::string("exec '") + TINYTUNES_PROGRAM +
                              "' --exit-after-first-frame --data-dir '" + data_dir +
                              "' --date 2026-01-01T12:00:00 --device-lang en 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  std::string out;
  char buf[256];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  if (pclose(pipe) != 0) return -1;
  const std::string mark = "first frame after ";
  const size_t at = out.find(mark);
  if (at == std::string::npos) return -1;
  return std::strtod(out.c_str() + at + mark.size(), nullptr);
}

void BM_StartToFirstFrame(benchmark::State& state) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / "tinytunes-startup-bench";
  if (launchOnce(data.string()) < 0) {  // also writes the first-run files
    state.SkipWithError("the program opened no window (no display? run under xvfb-run -a)");
    return;
  }
  double first_frame_ms = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double ms = launchOnce(data.string());
    const auto end = std::chrono::steady_clock::now();
    if (ms < 0) {
      state.SkipWithError("a launch failed");
      return;
    }
    first_frame_ms += ms;
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  state.counters["first_frame_ms"] =
      benchmark::Counter(first_frame_ms, benchmark::Counter::kAvgIterations);
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
