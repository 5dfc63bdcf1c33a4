// The pack client's costs: the game thread's poll while a download runs,
// verifying and installing a 5 MB pack, and downloading one from the loopback.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "tests/packs/http_server.h"
#include "tests/packs/pack_fixture.h"
#include "tests/support/temp_dir.h"

namespace tt::packs::test {
namespace {
namespace fs = std::filesystem;

constexpr size_t kPackBytes = 5 << 20;

const std::string& bigArchive() {
  static const std::string archive = makeArchive(withNoise(voicePack("de"), kPackBytes));
  return archive;
}

struct Published {
  HttpServer server;
  Signer signer;
  IndexEntry entry = entryFor("sound/de", bigArchive());
  Published() {
    const std::string index = indexJson({entry});
    server.serve("/index.json", index);
    server.serve("/index.json.sig", signer.sign(index));
    server.serve("/sound/de.tar.gz", bigArchive());
  }

  // A client of this server, installing under `root`.
  std::unique_ptr<PackClient> client(const fs::path& root) const {
    ClientSettings s;
    s.source = server.address();
    s.root = root;
    s.public_key = signer.public_key;
    return std::make_unique<PackClient>(std::move(s));
  }
};

// One poll() of the caller's frame while the worker downloads and installs
// (restarted whenever one ends, so every measured poll overlaps a transfer).
// Polls are spaced out as frames space them, less widely, so the worker is
// not starved of the lock by a tight loop the game never runs (40,000 polls
// 50 µs apart: two seconds of downloads).
void BM_PollDuringDownload(benchmark::State& state) {
  Published pub;
  tt::testing::TempDir data("packs-bench-poll");
  const std::unique_ptr<PackClient> owned = pub.client(data.path());
  PackClient& client = *owned;
  client.download("sound/de");
  int64_t progress = 0, ends = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    for (const auto gap = Clock::now() + std::chrono::microseconds(50); Clock::now() < gap;) {
    }
    const auto start = Clock::now();
    std::optional<PackEvent> e = client.poll();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    benchmark::DoNotOptimize(e);
    if (!e) continue;
    if (e->kind == PackEvent::Kind::progress) {
      ++progress;
    } else {
      ++ends;
      client.download("sound/de");
    }
  }
  state.counters["progress_events"] = static_cast<double>(progress);
  state.counters["downloads"] = static_cast<double>(ends);
}
BENCHMARK(BM_PollDuringDownload)->UseManualTime()->Iterations(40000);

// Checks size and SHA-256, unpacks, syncs and renames a 5 MB pack into place
// (replacing the previous one).
void BM_VerifyAndInstall5MB(benchmark::State& state) {
  tt::testing::TempDir data("packs-bench-install");
  PackStore store(data.path());
  const IndexEntry entry = entryFor("sound/de", bigArchive());
  std::string detail;
  for (auto _ : state) {
    if (store.install(entry, bigArchive(), InstallLimits{}, nullptr, detail) != InstallResult::ok)
      state.SkipWithError(detail.c_str());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bigArchive().size()));
}
BENCHMARK(BM_VerifyAndInstall5MB)->Unit(benchmark::kMillisecond);

// Downloads the 5 MB archive from a server on 127.0.0.1.
void BM_DownloadLoopback5MB(benchmark::State& state) {
  Published pub;
  Fetcher fetcher;
  const std::atomic<bool> cancel{false};
  const std::string url = pub.server.address() + "/sound/de.tar.gz";
  std::string out, error;
  out.reserve(bigArchive().size());
  for (auto _ : state) {
    if (!fetcher.fetch(url, bigArchive().size(), FetchSettings{}, cancel, {}, out, error))
      state.SkipWithError(error.c_str());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bigArchive().size()));
}
BENCHMARK(BM_DownloadLoopback5MB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tt::packs::test

namespace tt::packs::test {
namespace {

// The whole round through the client: index, signature, archive, checks and
// install, from download() to the complete event seen by poll().
void BM_ClientDownloadAndInstall5MB(benchmark::State& state) {
  Published pub;
  tt::testing::TempDir data("packs-bench-client");
  const std::unique_ptr<PackClient> owned = pub.client(data.path());
  PackClient& client = *owned;
  for (auto _ : state) {
    client.download("sound/de");
    for (;;) {
      const std::optional<PackEvent> e = client.poll();
      if (e && e->kind == PackEvent::Kind::error) state.SkipWithError("download failed");
      if (e && e->kind != PackEvent::Kind::progress) break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bigArchive().size()));
}
BENCHMARK(BM_ClientDownloadAndInstall5MB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tt::packs::test
