// Without a display the program says what to do instead and stops with 2.
#include "app/run_window.h"
#include "tests/support/temp_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

namespace tt::sdl {
namespace {

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(NoDisplayTest, PointsAtHeadlessAndXvfbWithExitCode2) {
  const ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  const ScopedEnv display("DISPLAY", ":4711.0");  // no server there
  testing::TempDir data("tt-nodisplay");
  std::ostringstream out, err;
  const int code = app::runProgram({"--frames", "1", "--data-dir", data.path().string()}, out, err);
  SDL_Quit();
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.str().find("--headless"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("xvfb-run"), std::string::npos) << err.str();
  EXPECT_FALSE(std::filesystem::exists(data.path() / "setting.json"));  // no session ran
}

}  // namespace
}  // namespace tt::sdl
