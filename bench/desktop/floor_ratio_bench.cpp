// The game's window next to the floor program (floor.cpp), runs taken in
// turn, each ratio the median of the rounds' own ratios (a game run against
// the floor run beside it, so the machine's load swings both alike), with
// their range: start to first frame (the whole process, launched and ended;
// the floor ends as the game does), peak memory at the first frame, through
// the three music screens and on the menu left for a minute, and CPU per
// frame on the idle menu and on the piano with five fingers held, against a
// clear-and-swap loop. CPU per frame is the difference of a long and a
// short run over the frames between, so start and exit cancel out; beside
// it the same difference in instructions (callgrind, LP_NUM_THREADS=0 so the
// software GL draws on the one thread valgrind counts), which do not swing
// with the machine's load. Targets: start <= 1.15 x the floor, peak memory
// at the first frame <= 1.2 x; the floor showing one textured picture (under
// a software GL the first shader compiled costs tens of MiB on its own)
// + 30 MiB through the music screens and + 20 MiB on the menu at rest; idle
// menu <= 2 x the loop's CPU, five fingers <= 3 x.
// Needs a display: xvfb-run -a build/release/bench/desktop/tinytunes_floor_bench [RUNS] [GAME]
// (GAME: another build's program, to compare; default this build's).
// --no-instructions skips the callgrind runs (some minutes).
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

// A figure over the rounds: its median and range.
struct Spread {
  double mid = 0, low = 0, high = 0;
};
Spread spread(const std::vector<double>& v) {
  if (v.empty()) return {};
  const auto [low, high] = std::minmax_element(v.begin(), v.end());
  return {median(v), *low, *high};
}

// Instructions a program runs, all threads, under callgrind; 0 when
// valgrind is missing or the run fails.
double instructions(std::vector<std::string> args, const fs::path& work) {
  const fs::path out = work / "callgrind.out";
  std::vector<std::string> cg = {TINYTUNES_VALGRIND, "--tool=callgrind",
                                 "--callgrind-out-file=" + out.string()};
  cg.insert(cg.end(), args.begin(), args.end());
  fs::remove(out);
  setenv("LP_NUM_THREADS", "0", 1);
  const bool ok = launch(cg).ok;
  unsetenv("LP_NUM_THREADS");
  std::ifstream in(out);
  for (std::string line; ok && std::getline(in, line);)
    if (line.rfind("summary:", 0) == 0) return std::strtod(line.c_str() + 8, nullptr);
  return 0;
}

struct Game {
  fs::path work;
  std::string program;
  // The game in its window on a script of JSON lines, a fresh data folder.
  std::vector<std::string> playArgs(const std::string& script) const {
    const fs::path file = work / "script.jsonl";
    std::ofstream(file) << script;
    fs::remove_all(work / "data");
    return {
        program,         "--platform", "windows", "--data-dir",          (work / "data").string(),
        "--device-lang", "en",         "--date",  "2026-01-01T12:00:00", "--script",
        file.string()};
  }
  Run play(const std::string& script) const { return launch(playArgs(script)); }
  double playInstructions(const std::string& script) const {
    return instructions(playArgs(script), work);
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
constexpr int kLongCounted = 240;         // the long run under callgrind (90 frames to count)
constexpr int kMinute = 150 + 60 * 30;    // the menu settled, then a minute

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
  std::vector<std::string> args(argv + 1, argv + argc);
  const auto skip = std::find(args.begin(), args.end(), "--no-instructions");
  const bool count = skip == args.end() && fs::exists(TINYTUNES_VALGRIND);
  if (skip != args.end()) args.erase(skip);
  const int runs = !args.empty() ? std::max(1, std::atoi(args[0].c_str())) : 5;
  // A folder of this run's own: two benches at once (before and after, or
  // two worktrees) would otherwise clear each other's data folder mid-run.
  Game game{fs::temp_directory_path() / ("tt-floor-bench-" + std::to_string(getpid())),
            args.size() > 1 ? args[1] : TINYTUNES_PROGRAM};
  fs::remove_all(game.work);
  fs::create_directories(game.work);
  if (!launch({TINYTUNES_FLOOR}).ok || !game.firstFrame().ok) {
    std::fprintf(stderr, "no window (no display? run under xvfb-run -a)\n");
    return 2;
  }
  // Per round: the game's figure over the floor's (or above it) of that round.
  std::vector<double> start, first_peak, start_picture, floor_start, picture_peak, screens,
      menu_rest, menu, fingers, fingers_ms, menu_ms, loop_ms;
  for (int i = 0; i < runs; ++i) {
    const Run f = launch({TINYTUNES_FLOOR});
    const Run g = game.firstFrame();
    const Run p = launch({TINYTUNES_FLOOR, "picture"});
    start.push_back(g.wall_ms / f.wall_ms);
    start_picture.push_back(g.wall_ms / p.wall_ms);
    first_peak.push_back(g.peak_mib / f.peak_mib);
    floor_start.push_back(f.wall_ms);
    picture_peak.push_back(p.peak_mib);
  }
  const double frames = kLong - kShort;
  for (int i = 0; i < runs; ++i) {
    const double loop = (launch({TINYTUNES_FLOOR, std::to_string(kLong)}).cpu_ms -
                         launch({TINYTUNES_FLOOR, std::to_string(kShort)}).cpu_ms) /
                        frames;
    const double m = (game.play(quitAt(kLong)).cpu_ms - game.play(quitAt(kShort)).cpu_ms) / frames;
    const double five =
        (game.play(fiveFingers(kLong)).cpu_ms - game.play(fiveFingers(kShort)).cpu_ms) / frames;
    loop_ms.push_back(loop);
    menu_ms.push_back(m);
    fingers_ms.push_back(five);
    menu.push_back(m / std::max(loop, 1e-3));
    fingers.push_back(five / std::max(loop, 1e-3));
  }
  for (int i = 0; i < std::max(1, runs / 2); ++i) {
    const Run p = launch({TINYTUNES_FLOOR, "picture"});
    screens.push_back(game.play(threeScreens()).peak_mib - p.peak_mib);
  }
  {
    const Run p = launch({TINYTUNES_FLOOR, "picture"});
    menu_rest.push_back(game.play(quitAt(kMinute)).peak_mib - p.peak_mib);
  }
  double loop_i = 0, menu_i = 0, fingers_i = 0;
  if (count) {
    const double n = kLongCounted - kShort;
    loop_i = (instructions({TINYTUNES_FLOOR, std::to_string(kLongCounted)}, game.work) -
              instructions({TINYTUNES_FLOOR, std::to_string(kShort)}, game.work)) /
             n;
    menu_i =
        (game.playInstructions(quitAt(kLongCounted)) - game.playInstructions(quitAt(kShort))) / n;
    fingers_i = (game.playInstructions(fiveFingers(kLongCounted)) -
                 game.playInstructions(fiveFingers(kShort))) /
                n;
  }
  fs::remove_all(game.work);

  const Spread st = spread(start), sp = spread(start_picture), fp = spread(first_peak),
               sc = spread(screens), mr = spread(menu_rest), mn = spread(menu),
               fi = spread(fingers);
  std::printf(
      "start to first frame:    %5.2f x the floor (%.2f-%.2f; floor %.1f ms) (target 1.15)\n",
      st.mid, st.low, st.high, median(floor_start));
  std::printf("  against the picture floor: %5.2f x (%.2f-%.2f)\n", sp.mid, sp.low, sp.high);
  std::printf("peak at first frame:     %5.2f x the floor (%.2f-%.2f) (target 1.2)\n", fp.mid,
              fp.low, fp.high);
  std::printf("picture floor's peak:    %7.1f MiB\n", median(picture_peak));
  std::printf("peak, three screens:     picture floor + %5.1f MiB (%.1f-%.1f) (target + 30)\n",
              sc.mid, sc.low, sc.high);
  std::printf("peak, menu for a minute: picture floor + %5.1f MiB (target + 20)\n", mr.mid);
  std::printf(
      "CPU per idle menu frame: %5.2f x the loop (%.2f-%.2f; %.2f ms, loop %.2f ms) "
      "(target 2)\n",
      mn.mid, mn.low, mn.high, median(menu_ms), median(loop_ms));
  std::printf("CPU per frame, five fingers on the piano: %5.2f x (%.2f-%.2f; %.2f ms) (target 3)\n",
              fi.mid, fi.low, fi.high, median(fingers_ms));
  if (count && loop_i > 0)
    std::printf(
        "instructions per frame:  loop %.3g, idle menu %.3g (%.2f x), five fingers %.3g "
        "(%.2f x)\n",
        loop_i, menu_i, menu_i / loop_i, fingers_i, fingers_i / loop_i);
  const bool met =
      st.mid <= 1.15 && fp.mid <= 1.2 && sc.mid <= 30 && mr.mid <= 20 && mn.mid <= 2 && fi.mid <= 3;
  return met ? 0 : 1;
}
