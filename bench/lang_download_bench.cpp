// The game thread's cost of a frame on the language screen while a pack
// downloads through the real client (target: at most 10 us): the transfer
// runs on the client's worker, held open half-way by a stalling server on
// 127.0.0.1, so each frame is the screen with its bar and one poll.
#include "app/headless_session.h"
#include "game/lang/lang_control.h"
#include "platform/packs/pack_client.h"
#include "tests/packs/http_server.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

void BM_LangScreenFrameDuringDownload(benchmark::State& state) {
  const fs::path data = fs::temp_directory_path() / "tt-bench-lang-dl";
  fs::remove_all(data);
  const fs::path published = tt::packs::defaultSettings(data).source.substr(7);  // file://
  tt::packs::test::HttpServer server;
  for (const char* f : {"index.json", "index.json.sig"})
    server.serve(std::string("/") + f, fileBytes(published / f));
  server.serve("/sound/de.tar.gz", fileBytes(published / "sound/de.tar.gz"),
               tt::packs::test::HttpServer::Mode::stall);
  tt::platform::RunConfig config;
  config.data_dir = data;
  config.pack_source = server.address();
  tt::app::Session session(config);
  session.boot();
  tt::game::App& app = session.app();
  while (session.world().screen() != app.ids.rm_menu && session.nextFrame() < 1000) session.step();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (session.platform().callService("packs", "pack_find_first", {"sound/"}) == "" &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::yield();
  session.world().gotoScreen(app.ids.rm_langSel);
  session.steps(60);
  tt::World& w = session.world();
  auto* control =
      dynamic_cast<tt::game::lang_control*>(w.first(w.types().idOf<tt::game::lang_control>()));
  if (!control || session.platform().callService("packs", "pack_download", {"sound/de"}) !=
                      R"({"r":"start"})") {
    state.SkipWithError("no download started");
    return;
  }
  control->pending_loc = "de";
  control->load = true;
  control->clearTiles();
  while (control->fill() == 0 && std::chrono::steady_clock::now() < until) session.step();
  if (control->fill() == 0) {
    state.SkipWithError("no progress");
    return;
  }
  for (auto _ : state) session.step();
  state.counters["fill"] = control->fill();
}
BENCHMARK(BM_LangScreenFrameDuringDownload)->Unit(benchmark::kMicrosecond);

}  // namespace
