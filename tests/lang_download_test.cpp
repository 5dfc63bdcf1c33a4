// The language screen on the real pack client (--pack-source) against a
// server on 127.0.0.1 that serves the packs this build published: a whole
// download to a language that speaks, and the back button mid-transfer.
#include "app/headless_session.h"
#include "game/lang/fsnd.h"
#include "game/lang/lang_control.h"
#include "platform/packs/pack_client.h"
#include "tests/packs/http_server.h"
#include "tests/support/boot.h"
#include "tests/support/temp_dir.h"
#include "tests/support/trace_lines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

namespace tt::game {
namespace {

namespace fs = std::filesystem;
using app::Session;
using headless::HeadlessPlatform;
using packs::test::HttpServer;

constexpr int kSqueezeFrames = 9;

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

class LangDownloadTest : public ::testing::Test {
 protected:
  // Serves the build's published folder, the German archive as `mode` says.
  void start(HttpServer::Mode mode) {
    const std::string source = packs::defaultSettings(dir_.path()).source;
    ASSERT_TRUE(source.starts_with("file://"));
    const fs::path published = source.substr(7);
    for (const char* f : {"index.json", "index.json.sig"})
      server_.serve(std::string("/") + f, fileBytes(published / f));
    server_.serve("/sound/de.tar.gz", fileBytes(published / "sound/de.tar.gz"), mode);
    platform::RunConfig c;
    c.data_dir = dir_.path();
    c.pack_source = server_.address();
    s_ = std::make_unique<Session>(c);
    s_->platform().trace().setKeep(true);
    ASSERT_TRUE(testing::bootToMenu(*s_));
    // The index comes on the client's worker: wait for it in real time.
    ASSERT_TRUE(stepUntil(
        [&] { return s_->platform().callService("packs", "pack_find_first", {"sound/"}) != ""; }));
    ASSERT_TRUE(testing::moveTo(*s_, s_->app().ids.rm_langSel));
  }
  // Steps frames until `done`, for at most 20 s of real time.
  bool stepUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      s_->step();
      std::this_thread::yield();
    }
    return true;
  }
  lang_control& control() {
    World& w = s_->world();
    return testing::existing(dynamic_cast<lang_control*>(w.first(w.types().idOf<lang_control>())),
                             "lang_control");
  }
  void tapGerman() {
    World& w = s_->world();
    btn_lang* de = nullptr;
    w.forEach(w.types().idOf<btn_lang>(), [&](Entity& e) {
      if (static_cast<btn_lang&>(e).locale == "de") de = &static_cast<btn_lang&>(e);
    });
    const btn_lang& t = testing::existing(de, "the German tile");
    const float x = t.x, y = t.y;
    s_->step([&](HeadlessPlatform& p) { p.touch(0, x, y, true); });
    s_->step([&](HeadlessPlatform& p) { p.touch(0, x, y, false); });
    s_->steps(kSqueezeFrames);
  }

  testing::TempDir dir_{"tt-lang-dl"};
  HttpServer server_;
  std::unique_ptr<Session> s_;
};

#ifdef TINYTUNES_PACKS_PUBLISHED
TEST_F(LangDownloadTest, AWholeDownloadMakesTheLanguageCurrentAndItsVoicePlays) {
  start(HttpServer::Mode::whole);
  EXPECT_FALSE(s_->platform().servicesInFlight()) << "the index is in";
  tapGerman();
  ASSERT_TRUE(control().load);
  // A scenario run paces its frames while the transfer runs.
  EXPECT_TRUE(s_->platform().servicesInFlight());
  double seen = 0;
  ASSERT_TRUE(stepUntil([&] {
    if (s_->app().g.current_mod == "de") return true;
    seen = std::max(seen, control().fill());
    return false;
  }));
  EXPECT_GT(seen, 0);  // the bar showed progress
  EXPECT_FALSE(s_->platform().servicesInFlight()) << "the end was delivered";
  EXPECT_TRUE(fs::exists(dir_.path() / "sound/de/hello.ogg"));
  ASSERT_TRUE(testing::stepUntilSettledOn(*s_, s_->app().ids.rm_menu));

  auto* voice = s_->world().create<fsnd>(0, 0, 0);
  voice->name = "hello";
  voice->runUser(kVoiceStart);
  const auto plays = testing::traced(s_->platform().trace(), "sound_play");
  ASSERT_FALSE(plays.empty());
  EXPECT_EQ(plays.back()["sound_play"], "sound/de/hello.ogg");
}

TEST_F(LangDownloadTest, TheBackButtonMidTransferCancelsAndLeavesNoFiles) {
  start(HttpServer::Mode::stall);
  tapGerman();
  ASSERT_TRUE(stepUntil([&] { return control().fill() > 0; }));
  s_->step([](HeadlessPlatform& p) { p.key("back"); });
  ASSERT_TRUE(testing::stepUntilSettledOn(*s_, s_->app().ids.rm_menu));
  EXPECT_EQ(s_->app().g.current_mod, "en");
  s_.reset();  // the client's worker winds down and is joined
  EXPECT_FALSE(fs::exists(dir_.path() / "sound")) << "left under sound/";
}
#endif

}  // namespace
}  // namespace tt::game
