// The window: its size, events pushed through SDL's queue to the pointers,
// and screenshots. Skipped without a display.
#include "tests/desktop/desktop_fixture.h"

#include "platform/sdl/screenshot.h"

#include <SDL_image.h>

#include <algorithm>

#include <filesystem>

namespace tt::sdl {
namespace {

TEST_F(DesktopTest, OpensWithTheRequestedDrawableSize) {
  open(800, 450);
  // A skip inside open() returns only from open(), so each test has to leave by itself before it
  // touches the window or session.
  if (IsSkipped()) return;
  int w = 0, h = 0;
  window_->drawableSize(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 450);
  session_->platform().windowSize(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 450);
}

// Follows six fingers over three frames: who gets a pointer, who is ignored, and what happens to a
// pointer once its finger has lifted.
TEST_F(DesktopTest, FingersTakeTheFivePointersUntilTheyLift) {
  open(1000, 500);
  if (IsSkipped()) return;
  struct Case {
    SDL_FingerID finger;
    float x, y;    // normalized
    int pointer;   // -1: ignored
    float px, py;  // drawable pixels
  };
  // Pixels are the normalized position times 1000 x 500, held inside the drawable: 0.25, 0.75
  // gives 250, 375; 1.0, 1.0 gives 999, 499 and not 1000, 500; -0.2, 1.5 gives 0, 499.
  const Case downs[] = {
      {10, 0.5f, 0.5f, 0, 500, 250},   {11, 0.0f, 0.0f, 1, 0, 0},
      {12, 1.0f, 1.0f, 2, 999, 499},   {13, -0.2f, 1.5f, 3, 0, 499},
      {14, 0.25f, 0.75f, 4, 250, 375}, {15, 0.9f, 0.1f, -1, 0, 0},  // a sixth finger
  };
  // All go into the queue before a single frame, so pointers are handed out in the order of the
  // events.
  for (const Case& c : downs) push(fingerEvent(SDL_FINGERDOWN, c.finger, c.x, c.y));
  // What SDL would synthesise from a touch or from the mouse: dropped.
  push(mouseButton(SDL_MOUSEBUTTONDOWN, 900, 50, SDL_TOUCH_MOUSEID));
  push(fingerEvent(SDL_FINGERDOWN, 99, 0.9f, 0.9f, SDL_MOUSE_TOUCHID));
  frame();
  for (const Case& c : downs) {
    if (c.pointer < 0) continue;
    const PointerState& p = pointer(c.pointer);
    EXPECT_TRUE(p.held && p.pressed) << "finger " << c.finger;
    EXPECT_FLOAT_EQ(p.x, c.px) << "finger " << c.finger;
    EXPECT_FLOAT_EQ(p.y, c.py) << "finger " << c.finger;
  }

  // Finger 11 lifts; the sixth finger's moves reach nobody; a new finger
  // takes the free pointer.
  push(fingerEvent(SDL_FINGERUP, 11, 0.1f, 0.1f));
  // Comes after finger 11 has freed pointer 1 and before finger 16 lands: a move alone must not
  // claim a free pointer. Pointer 1 must therefore end at 600, 200, from 0.6 x 1000 and 0.4 x 500.
  push(fingerEvent(SDL_FINGERMOTION, 15, 0.5f, 0.5f));
  push(fingerEvent(SDL_FINGERDOWN, 16, 0.6f, 0.4f));
  frame();
  EXPECT_TRUE(pointer(1).held && pointer(1).pressed);
  EXPECT_FLOAT_EQ(pointer(1).x, 600);
  EXPECT_FLOAT_EQ(pointer(1).y, 200);
  EXPECT_FLOAT_EQ(pointer(0).x, 500);
  EXPECT_FALSE(pointer(0).pressed);  // held from the last frame

  // Finger 15 never had a pointer, so its lift must release none; finger 10's lift frees only
  // pointer 0.
  push(fingerEvent(SDL_FINGERUP, 15, 0.5f, 0.5f));
  push(fingerEvent(SDL_FINGERUP, 10, 0.5f, 0.5f));
  frame();
  EXPECT_TRUE(pointer(0).released);
  EXPECT_FALSE(pointer(0).held);
  EXPECT_TRUE(pointer(4).held);
}

// Down and up reach the same frame, so the held state alone would miss the tap; both marks have to
// be kept for that frame and be gone in the next.
TEST_F(DesktopTest, ATapWithinOneFrameIsPressedAndReleased) {
  open();
  if (IsSkipped()) return;
  struct Case {
    const char* name;
    SDL_Event down, up;
  };
  const Case cases[] = {
      {"finger", fingerEvent(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
       fingerEvent(SDL_FINGERUP, 1, 0.5f, 0.5f)},
      {"mouse", mouseButton(SDL_MOUSEBUTTONDOWN, 200, 100),
       mouseButton(SDL_MOUSEBUTTONUP, 200, 100)},
  };
  // The finger has lifted before the mouse case starts, so pointer 0 is free again for the mouse.
  for (const Case& c : cases) {
    push(c.down);
    push(c.up);
    frame();
    EXPECT_TRUE(pointer(0).pressed) << c.name;
    EXPECT_TRUE(pointer(0).released) << c.name;
    EXPECT_FALSE(pointer(0).held) << c.name;
    frame();
    EXPECT_FALSE(pointer(0).pressed || pointer(0).released) << c.name;
  }
}

TEST_F(DesktopTest, AScreenshotLineWritesTheDrawnFrame) {
  testing::TempDir shots("tt-shots");
  const std::string file = (shots.path() / "frame2.png").string();
  const platform::ParsedScript parsed =
      platform::parseScript("{\"frame\":2,\"screenshot\":\"" + file + "\"}\n");
  ASSERT_FALSE(parsed.error);
  // Set before open(), so the session has the script from its start.
  options_.script = parsed.script;
  open(640, 360);
  if (IsSkipped()) return;
  // Counted from 0, the third frame is frame 2, the one the script names.
  for (int i = 0; i < 3; ++i) frame();

  SDL_Surface* png = IMG_Load(file.c_str());
  ASSERT_NE(png, nullptr) << err_.str();
  EXPECT_EQ(png->w, 640);
  EXPECT_EQ(png->h, 360);
  SDL_FreeSurface(png);
  const auto& lines = session_->platform().trace().lines();
  // The whole trace line must match, with the path quoted and escaped as JSON.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "{\"frame\":2,\"screenshot\":" + nlohmann::json(file).dump() + "}"),
            lines.end());
}

// Gives the pixel as 0xRRGGBBAA whatever the surface's own format; x and y must lie inside it.
// RGBA32 fixes the byte order in memory, so opaque red, bytes 255, 0, 0, 255, becomes 0xff0000ff
// on any machine.
uint32_t pixelAt(SDL_Surface* s, int x, int y) {
  uint32_t rgba = 0;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  // Rows are pitch bytes apart, which can be more than width x 4.
  const auto* p = static_cast<const uint8_t*>(c->pixels) + y * c->pitch + x * 4;
  rgba = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  SDL_FreeSurface(c);
  return rgba;
}

TEST_F(DesktopTest, ScreenshotsKeepTheTopRowOnTop) {
  open(320, 180);
  if (IsSkipped()) return;
  // Draws straight through the renderer, without a session frame, so the picture is fully known: a
  // red band on rows 0 to 29 of 180, black below.
  Renderer& r = session_->platform().renderer();
  r.beginFrame(320, 180, ViewPort{0, 0, 320, 180, 0, 0, 320, 180});
  r.setTarget(DrawTarget::kWindow);
  r.clear(kBlack);
  r.fillRect(0, 0, 320, 30, Color{255, 0, 0, 255}, 1);
  r.endFrame();

  testing::TempDir shots("tt-shots");
  const struct {
    const char* name;
    bool from_renderer;
  } readers[] = {{"window", false}, {"renderer", true}};
  for (const auto& reader : readers) {
    PixelBuffer pixels;
    const bool read = reader.from_renderer ? r.readPixels(DrawTarget::kWindow, pixels)
                                           : window_->readPixels(pixels);
    if (!read) continue;  // the stand-in renderer reads nothing
    const std::string file = (shots.path() / (std::string(reader.name) + ".png")).string();
    std::string error;
    ASSERT_TRUE(writePng(pixels, file, error)) << error;
    SDL_Surface* png = IMG_Load(file.c_str());
    ASSERT_NE(png, nullptr);
    // Row 5 lies in the band and row 170 below it. In a flipped picture they would show rows 174
    // and 9, and both checks would fail.
    EXPECT_EQ(pixelAt(png, 10, 5), 0xff0000ffu) << reader.name;
    EXPECT_EQ(pixelAt(png, 10, 170), 0x000000ffu) << reader.name;
    SDL_FreeSurface(png);
  }
}

}  // namespace
}  // namespace tt::sdl
