// Peak resident memory of a headless run through the three music screens,
// entered from the menu and left for it again, with notes played on each
// and the end-of-play animation the back key starts on the way out.
// Target: at most 40 MB. Run by hand:
// build/release/bench/tinytunes_music_memory
// Exit code 0 within the target, 1 over it, 2 when the run went astray.
#include "app/headless_session.h"
#include "game/base/app.h"
#include "game/music/animal_note.h"
#include "game/music/cat_note.h"
#include "game/music/piano_note.h"
#include "game/music/win_end.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

constexpr long kTargetKb = 40 * 1024;
constexpr int kSettleLimit = 600;

// A line of /proc/self/status such as "VmHWM:", in kB; -1 when it cannot
// be read.
long statusKb(std::string_view key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  }
  return -1;
}
long peakResidentKb() {
  return statusKb("VmHWM:");
}

// The renderer takes an image's pixels at upload and the store releases
// its copy (the headless renderer does the same, so both backends hold the
// same store): live images' pixels are texture memory, reckoned from their
// size, and the store's own copies are those not yet uploaded.
struct Pixels {
  size_t texture_kb = 0, held_kb = 0;
};
Pixels pixels(const tt::World& w) {
  size_t texture = 0, held = 0;
  w.images().forEachLive([&](tt::ImageId, const tt::ImageDesc& d) {
    if (!d.skeleton)
      texture += static_cast<size_t>(d.width) * static_cast<size_t>(d.height) *
                 static_cast<size_t>(d.storedFrames()) * 4;
    held += d.rgba.size();
  });
  return {texture / 1024, held / 1024};
}

void report(const char* what, tt::app::Session& s) {
  const Pixels p = pixels(s.world());
  std::printf(
      "%s: VmHWM %ld kB, VmRSS %ld kB, %zu images, %zu kB of pixels (%zu kB not yet "
      "uploaded)\n",
      what, peakResidentKb(), statusKb("VmRSS:"), s.world().images().liveCount(), p.texture_kb,
      p.held_kb);
}

bool settle(tt::app::Session& s, tt::ScreenId screen) {
  tt::World& w = s.world();
  const tt::TypeId carrier = w.types().find("free_res");
  const tt::TypeId slide = w.types().find("swap_room");
  for (int i = 0; i < kSettleLimit; ++i) {
    if (w.screen() == screen && w.pendingScreen() == tt::kNone && w.count(carrier) == 0 &&
        w.count(slide) == 0)
      return true;
    s.step();
  }
  return false;
}

// Taps the middle of the first entity of `type`, pointer 0, down and up.
bool tap(tt::app::Session& s, std::string_view type) {
  const tt::World& w = s.world();
  const tt::Entity* e = w.first(w.types().find(type));
  if (!e) return false;
  const tt::ViewPort& v = w.view;
  const float x = v.port_x + (e->x - v.x) * v.port_w / v.w;
  const float y = v.port_y + (e->y - v.y) * v.port_h / v.h;
  s.step([&](tt::headless::HeadlessPlatform& p) { p.touch(0, x, y, true); });
  s.step([](tt::headless::HeadlessPlatform& p) { p.release(0); });
  s.steps(20);
  return true;
}

// Taps a menu button until its screen is reached: an interstitial shown on
// the way back to the menu covers the window and takes the first tap (it
// closes by itself while settle() waits).
bool enter(tt::app::Session& s, std::string_view button, tt::ScreenId screen) {
  for (int attempt = 0; attempt < 3; ++attempt)
    if (tap(s, button) && settle(s, screen)) return true;
  return false;
}

struct Room {
  tt::ScreenId tt::game::Ids::*screen;
  const char* menu_button;
  std::string_view keys[3];
};

}  // namespace

int main() {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tt-bench-memory";
  std::filesystem::remove_all(dir);
  int code = 0;
  {
    tt::platform::RunConfig config;
    config.system = tt::SystemKind::kWindows;
    config.data_dir = dir;
    tt::app::Session s(config);
    s.boot();
    std::printf("booted: VmHWM %ld kB\n", peakResidentKb());
    const tt::game::Ids& ids = s.app().ids;
    const Room rooms[] = {
        {&tt::game::Ids::firstRoom,
         "btn_game1",
         {tt::game::kPianoKeys[0].button, tt::game::kPianoKeys[4].button,
          tt::game::kPianoKeys[7].button}},
        {&tt::game::Ids::secondRoom,
         "btn_game2",
         {tt::game::kCatKeys[1].board, tt::game::kCatKeys[5].board, tt::game::kCatKeys[6].board}},
        {&tt::game::Ids::thirdRoom,
         "btn_game3",
         {tt::game::kAnimalKeys[0].button, tt::game::kAnimalKeys[3].button,
          tt::game::kAnimalKeys[7].button}},
    };
    for (const Room& r : rooms) {
      if (!settle(s, ids.rm_menu) || !enter(s, r.menu_button, ids.*r.screen)) {
        std::fprintf(stderr, "did not reach %s\n", r.menu_button);
        code = 2;
        break;
      }
      for (std::string_view key : r.keys) tap(s, key);
      report(r.menu_button, s);
      // The back key reaches the home button: the end-of-play animation
      // plays over the screen, then the way back to the menu.
      s.step([](tt::headless::HeadlessPlatform& p) { p.key("back"); });
      s.steps(tt::game::kWinEndHoldFrame - 1);  // held there, still on the screen
      report((std::string(r.menu_button) + " end of play").c_str(), s);
    }
    if (code == 0 && !settle(s, ids.rm_menu)) {
      std::fprintf(stderr, "did not return to the menu\n");
      code = 2;
    }
    std::printf("frames: %llu\n", static_cast<unsigned long long>(s.nextFrame()));
  }
  std::filesystem::remove_all(dir);
  const long peak = peakResidentKb();
  std::printf("VmHWM: %ld kB (target %ld kB)\n", peak, kTargetKb);
  if (code != 0) return code;
  return peak >= 0 && peak <= kTargetKb ? 0 : 1;
}
