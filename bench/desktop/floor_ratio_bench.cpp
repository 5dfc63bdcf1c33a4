// The game's window next to the floor program (floor.cpp), runs taken in
// turn, medians: start to first frame (the whole process, launched and
// ended), peak memory at the first frame and through the three music
// screens, and CPU per frame on the idle menu and on the piano with five
// fingers held, against a clear-and-swap loop. CPU per frame is the
// difference of a long and a short run over the frames between, so start
// and exit cancel out. Targets: start <= 1.15 x the floor, peak memory at
// the first frame <= 1.2 x, through the music screens <= the floor + 40 MiB,
// idle menu <= 2 x the loop's CPU, five fingers <= 4 x. Beside them, for
// reading the memory figures, the floor showing one textured picture: under
// a software GL the first shader compiled costs tens of MiB on its own.
// Needs a display: xvfb-run -a build/release/bench/desktop/tinytunes_floor_bench [RUNS] [GAME]
// (GAME: another build's program, to compare; default this build's).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Run {
  double wall_ms = 0, cpu_ms = 0, peak_mib = 0;
  bool ok = false;
};

// Runs a program to its end with no output, measured from outside.
Run launch(std::vector<std::string> args) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Run r;
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return r;
  r.wall_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  r.cpu_ms = ms(usage.ru_utime) + ms(usage.ru_stime);
  r.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024;  // kB
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Game {
  fs::path work;
  std::string program;
  // The game in its window on a script of JSON lines, a fresh data folder.
  Run play(const std::string& script) const {
    const fs::path file = work / "script.jsonl";
    std::ofstream(file) << script;
    fs::remove_all(work / "data");
    return launch({program, "--platform", "windows", "--data-dir", (work / "data").string(),
                   "--device-lang", "en", "--date", "2026-01-01T12:00:00", "--script",
                   file.string()});
  }
  Run firstFrame() const {
    fs::remove_all(work / "data");
    return launch({program, "--exit-after-first-frame", "--data-dir", (work / "data").string(),
                   "--device-lang", "en", "--date", "2026-01-01T12:00:00"});
  }
};

std::string quitAt(int frame) {
  return "{\"frame\":" + std::to_string(frame) + ",\"quit\":true}\n";
}

// Menu buttons into the music screens and the piano's keys, window pixels
// of the default 1024 x 575 window (layout units there).
constexpr const char* kDoors[] = {"\"x\":224,\"y\":384", "\"x\":512,\"y\":160",
                                  "\"x\":800,\"y\":416"};
constexpr int kPianoKeyX[] = {72, 292, 402, 622, 842};
constexpr int kShort = 150, kLong = 300;  // frames: menu reached and settled by the first

std::string tap(int frame, int pointer, const std::string& at) {
  const std::string p = std::to_string(pointer);
  return "{\"frame\":" + std::to_string(frame) + ",\"touch\":" + p + "," + at +
         ",\"down\":true}\n{\"frame\":" + std::to_string(frame + 1) + ",\"touch\":" + p +
         ",\"down\":false}\n";
}

std::string fiveFingers(int quit) {
  std::string s = tap(30, 0, kDoors[0]);
  for (int f = 0; f < 5; ++f)
    s += "{\"frame\":120,\"touch\":" + std::to_string(f) +
         ",\"x\":" + std::to_string(kPianoKeyX[f]) + ",\"y\":420,\"down\":true}\n";
  return s + quitAt(quit);
}

// Each music screen in turn: in, a few notes, back to the menu.
std::string threeScreens() {
  std::string s;
  int t = 30;
  for (const char* door : kDoors) {
    s += tap(t, 0, door);
    for (int k = 0; k < 3; ++k) s += tap(t + 100 + 10 * k, 1, "\"x\":402,\"y\":420");
    s += "{\"frame\":" + std::to_string(t + 140) + ",\"key\":\"back\"}\n";
    t += 400;  // the end of play, the way back, any interstitial closing
  }
  return s + quitAt(t);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  Game game{fs::temp_directory_path() / "tt-floor-bench", argc > 2 ? argv[2] : TINYTUNES_PROGRAM};
  fs::remove_all(game.work);
  fs::create_directories(game.work);
  if (!launch({TINYTUNES_FLOOR}).ok || !game.firstFrame().ok) {
    std::fprintf(stderr, "no window (no display? run under xvfb-run -a)\n");
    return 2;
  }
  std::vector<double> floor_start, floor_peak, picture_start, picture_peak, game_start, game_peak,
      floor_cpu, menu_cpu, fingers_cpu, screens_peak;
  for (int i = 0; i < runs; ++i) {
    const Run f = launch({TINYTUNES_FLOOR});
    const Run g = game.firstFrame();
    const Run p = launch({TINYTUNES_FLOOR, "picture"});
    picture_start.push_back(p.wall_ms);
    picture_peak.push_back(p.peak_mib);
    floor_start.push_back(f.wall_ms);
    floor_peak.push_back(f.peak_mib);
    game_start.push_back(g.wall_ms);
    game_peak.push_back(g.peak_mib);
  }
  const double frames = kLong - kShort;
  for (int i = 0; i < runs; ++i) {
    floor_cpu.push_back((launch({TINYTUNES_FLOOR, std::to_string(kLong)}).cpu_ms -
                         launch({TINYTUNES_FLOOR, std::to_string(kShort)}).cpu_ms) /
                        frames);
    menu_cpu.push_back((game.play(quitAt(kLong)).cpu_ms - game.play(quitAt(kShort)).cpu_ms) /
                       frames);
    fingers_cpu.push_back(
        (game.play(fiveFingers(kLong)).cpu_ms - game.play(fiveFingers(kShort)).cpu_ms) / frames);
  }
  for (int i = 0; i < std::max(1, runs / 2); ++i)
    screens_peak.push_back(game.play(threeScreens()).peak_mib);
  fs::remove_all(game.work);

  const double fs0 = median(floor_start), gs = median(game_start);
  const double fp = median(floor_peak), gp = median(game_peak), sp = median(screens_peak),
               pp = median(picture_peak);
  const double fc = std::max(median(floor_cpu), 1e-3), mc = median(menu_cpu),
               fc5 = median(fingers_cpu);
  std::printf("start to first frame:   game %7.1f ms, floor %7.1f ms: %5.2f x (target 1.15)\n", gs,
              fs0, gs / fs0);
  std::printf("peak at first frame:    game %7.1f MiB, floor %7.1f MiB: %5.2f x (target 1.2)\n", gp,
              fp, gp / fp);
  std::printf("peak, three screens:    game %7.1f MiB: floor + %5.1f MiB (target + 40)\n", sp,
              sp - fp);
  const double ps = median(picture_start);
  std::printf("floor with one picture: %7.1f ms, %7.1f MiB: %5.2f x and %5.2f x the floor\n", ps,
              pp, ps / fs0, pp / fp);
  std::printf(
      "  the game against it:  start %5.2f x, first frame's peak %5.2f x, three screens "
      "+ %5.1f MiB\n",
      gs / ps, gp / pp, sp - pp);
  std::printf("CPU per idle menu frame: %6.2f ms, clear-and-swap %6.2f ms: %5.2f x (target 2)\n",
              mc, fc, mc / fc);
  std::printf("CPU per frame, five fingers on the piano: %6.2f ms: %5.2f x (target 4)\n", fc5,
              fc5 / fc);
  const bool met =
      gs <= 1.15 * fs0 && gp <= 1.2 * fp && sp <= fp + 40 && mc <= 2 * fc && fc5 <= 4 * fc;
  return met ? 0 : 1;
}
