// The window backend in a real window: what it shows, where the picture sits,
// and how the window's events reach the program.
//
// It needs an X display.  Without one it is skipped, unless
// LARVIUM_REQUIRE_DISPLAY is set (as CTest does when it starts its own Xvfb),
// where a window that cannot be opened is a failure.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/screen_frame.h"
#include "platform/sdl/sdl_platform.h"
#include "sdl_window_fixture.h"

namespace {

struct Capture {
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * w + x] & 0xFFFFFFu; }
};

uint32_t Rgb(int r6, int g6, int b6) {
  return (uint32_t{ExpandComponent(static_cast<uint8_t>(r6))} << 16) |
         (uint32_t{ExpandComponent(static_cast<uint8_t>(g6))} << 8) |
         ExpandComponent(static_cast<uint8_t>(b6));
}

class SdlWindow : public SdlWindowFixture {
 protected:
  Capture Grab() {
    Capture c;
    std::string error;
    EXPECT_TRUE(platform->CaptureFrame(&c.pixels, &c.w, &c.h, &error)) << error;
    return c;
  }

  // Resizes the window and lets its events arrive.
  void Resize(int w, int h) {
    SDL_SetWindowSize(platform->window(), w, h);
    for (int i = 0; i < 100; ++i) {
      platform->DelayMs(10);
      int ow = 0, oh = 0;
      SDL_GetWindowSize(platform->window(), &ow, &oh);
      if (ow == w && oh == h && platform->OutputPicture().h > 0) return;
    }
    FAIL() << "window did not take the size " << w << "x" << h;
  }

  void Push(const SDL_Event& event) {
    SDL_Event copy = event;
    ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
  }
  void PushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(platform->window());
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
  }
  void PushButton(Uint8 button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(platform->window());
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  void PushWindowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(platform->window());
    e.window.event = static_cast<Uint8>(what);
    Push(e);
  }
  void PushKeyDown(SDL_Scancode scancode, uint16_t mods) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(platform->window());
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mods;
    Push(e);
  }
  void PushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(platform->window());
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    Push(e);
  }
  // Lets pushed events through and reads every key that waits.
  std::string KeysAfterEvents() {
    platform->DelayMs(5);
    std::string keys;
    while (platform->KeyAvailable() && keys.size() < 64) {
      keys.push_back(static_cast<char>(platform->ReadKey()));
    }
    return keys;
  }
};

TEST_F(SdlWindow, ShowsTheScreenThroughTheRegistersWithAspectAndLetterbox) {
  uint8_t* regs = platform->colourRegisters;
  auto setColour = [&](int i, int r, int g, int b) {
    regs[3 * i] = static_cast<uint8_t>(r);
    regs[3 * i + 1] = static_cast<uint8_t>(g);
    regs[3 * i + 2] = static_cast<uint8_t>(b);
  };
  setColour(1, 63, 0, 0);
  setColour(2, 0, 63, 0);
  setColour(3, 0, 0, 63);
  setColour(4, 32, 16, 8);
  platform->PaletteChanged();
  uint8_t* screen = platform->screen;
  std::fill(screen, screen + 64000, 4);
  for (int x = 10; x <= 40; ++x) screen[x + 320 * 20] = 1;  // a line
  for (int y = 100; y <= 150; ++y)                          // a bar
    for (int x = 200; x <= 250; ++x) screen[x + 320 * y] = 2;
  screen[0] = 1;
  screen[319 + 320 * 199] = 3;
  platform->WaitVerticalRetrace();

  // Scale 2 with 4:3: 640x480, the picture fills the window.
  Capture c = Grab();
  ASSERT_EQ(c.w, 640);
  ASSERT_EQ(c.h, 480);
  EXPECT_EQ(platform->OutputPicture(), (PictureRect{0, 0, 640, 480}));
  // Screen pixel (x, y) covers window x 2x..2x+1 and rows 2.4y..2.4(y+1).
  auto shown = [&](const Capture& cap, const PictureRect& r, int x, int y) {
    int wx = r.x + (2 * x + 1) * r.w / 640;
    int wy = r.y + (2 * y + 1) * r.h / 400;
    return cap.At(wx, wy);
  };
  PictureRect full{0, 0, 640, 480};
  EXPECT_EQ(shown(c, full, 0, 0), Rgb(63, 0, 0));
  EXPECT_EQ(shown(c, full, 319, 199), Rgb(0, 0, 63));
  EXPECT_EQ(shown(c, full, 25, 20), Rgb(63, 0, 0));
  EXPECT_EQ(shown(c, full, 25, 21), Rgb(32, 16, 8));
  EXPECT_EQ(shown(c, full, 225, 125), Rgb(0, 63, 0));
  EXPECT_EQ(c.At(639, 479), Rgb(0, 0, 63));
  // Aspect correction stretches rows: the bar's last row (150) ends at 2.4*151.
  EXPECT_EQ(c.At(450, 361), Rgb(0, 63, 0));
  EXPECT_EQ(c.At(450, 363), Rgb(32, 16, 8));

  // A wider window gets bars at the sides; the picture keeps its shape.
  Resize(800, 480);
  c = Grab();
  ASSERT_EQ(c.w, 800);
  PictureRect wide{80, 0, 640, 480};
  EXPECT_EQ(platform->OutputPicture(), wide);
  EXPECT_EQ(c.At(40, 240), 0u);
  EXPECT_EQ(c.At(79, 10), 0u);
  EXPECT_EQ(c.At(760, 240), 0u);
  EXPECT_EQ(c.At(80, 0), Rgb(63, 0, 0));
  EXPECT_EQ(shown(c, wide, 225, 125), Rgb(0, 63, 0));
  EXPECT_EQ(c.At(719, 479), Rgb(0, 0, 63));

  // A palette change alone shows on the next frame.
  setColour(4, 0, 63, 63);
  platform->WaitVerticalRetrace();
  c = Grab();
  EXPECT_EQ(shown(c, wide, 100, 100), Rgb(0, 63, 63));
}

TEST_F(SdlWindow, PointerIsDrawnOverThePictureNotIntoScreenMemory) {
  std::fill(platform->screen, platform->screen + 64000, 0);
  platform->colourRegisters[3 * 0 + 0] = 20;  // a dark red background
  uint16_t masks[32];
  for (int r = 0; r < 16; ++r) {
    masks[r] = 0x0FFF;       // four opaque columns
    masks[16 + r] = 0x3000;  // black, black, white, white
  }
  platform->mouse.SetPointerShape(1, 0, masks);
  platform->mouse.Show();
  platform->mouse.SetPosition(2 * 101, 50);  // cell from (100, 50)
  platform->WaitVerticalRetrace();
  Capture c = Grab();
  auto at = [&](int x, int y) { return c.At(2 * x + 1, (2 * y + 1) * 480 / 400); };
  EXPECT_EQ(at(99, 55), Rgb(20, 0, 0));
  EXPECT_EQ(at(100, 55), 0u);
  EXPECT_EQ(at(102, 55), 0xFFFFFFu);
  EXPECT_EQ(at(104, 55), Rgb(20, 0, 0));
  EXPECT_EQ(std::count(platform->screen, platform->screen + 64000, 0), 64000);

  platform->mouse.Hide();
  platform->WaitVerticalRetrace();
  c = Grab();
  EXPECT_EQ(at(102, 55), Rgb(20, 0, 0));
}

TEST_F(SdlWindow, EventsBecomeKeysMouseAndQuit) {
  Resize(800, 480);  // picture at (80, 0), 640x480
  platform->DrainKeyboard();

  // Text input for characters, key events for the rest; Alt+Enter is no key.
  PushText("a");
  PushText("!");
  PushKeyDown(SDL_SCANCODE_F1, KMOD_NONE);
  PushKeyDown(SDL_SCANCODE_RETURN, KMOD_LALT);
  PushKeyDown(SDL_SCANCODE_RETURN, KMOD_NONE);
  EXPECT_EQ(KeysAfterEvents(), std::string("a!\0;\r", 5));
  EXPECT_TRUE(platform->Fullscreen());
  PushKeyDown(SDL_SCANCODE_RETURN, KMOD_RALT);
  EXPECT_EQ(KeysAfterEvents(), "");
  EXPECT_FALSE(platform->Fullscreen());
  Resize(800, 480);

  // The mouse through the same rectangle, in driver units.
  int buttons = 0, x = 0, y = 0;
  PushMotion(80 + 2 * 100 + 1, 121);
  KeysAfterEvents();
  platform->mouse.Read(&buttons, &x, &y);
  EXPECT_EQ(x, 201);
  EXPECT_EQ(y, 50);
  PushMotion(10, 479);  // in the left bar: held at the picture's edge
  KeysAfterEvents();
  platform->mouse.Read(&buttons, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 199);

  // A click quicker than a clock tick still shows as a press for a while,
  // since the program looks at the buttons only once per tick; a long press is
  // up as soon as it is released.
  PushButton(SDL_BUTTON_LEFT, true, 300, 240);
  PushButton(SDL_BUTTON_LEFT, false, 300, 240);
  KeysAfterEvents();
  platform->mouse.Read(&buttons, &x, &y);
  EXPECT_EQ(buttons, 1);
  platform->DelayMs(80);
  platform->mouse.Read(&buttons, &x, &y);
  EXPECT_EQ(buttons, 0);
  PushButton(SDL_BUTTON_RIGHT, true, 300, 240);
  platform->DelayMs(80);
  platform->mouse.Read(&buttons, &x, &y);
  EXPECT_EQ(buttons, 2);
  PushButton(SDL_BUTTON_RIGHT, false, 300, 240);
  KeysAfterEvents();
  platform->mouse.Read(&buttons, &x, &y);
  EXPECT_EQ(buttons, 0);

  // Without the focus keys and the mouse are ignored.
  PushMotion(10, 479);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushText("z");
  PushMotion(400, 240);
  PushButton(SDL_BUTTON_LEFT, true, 400, 240);
  EXPECT_EQ(KeysAfterEvents(), "");
  platform->mouse.Read(&buttons, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(buttons, 0);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushText("z");
  EXPECT_EQ(KeysAfterEvents(), "z");

  // Closing the window asks to quit: every read answers ESC until cleared.
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  platform->DelayMs(5);
  EXPECT_TRUE(platform->QuitRequested());
  EXPECT_TRUE(platform->KeyAvailable());
  EXPECT_EQ(platform->ReadKey(), kKeyEsc);
  platform->ClearQuitRequest();
  EXPECT_FALSE(platform->KeyAvailable());
}

TEST_F(SdlWindow, ProgramPlacedPointerMovesTheSystemPointerAlong) {
  // Bring the system pointer over the window, as the user would.
  SDL_WarpMouseInWindow(platform->window(), 300, 200);
  for (int i = 0; i < 50 && SDL_GetMouseFocus() != platform->window(); ++i) platform->DelayMs(10);
  if (SDL_GetMouseFocus() != platform->window()) GTEST_SKIP() << "pointer not over the window";
  platform->DelayMs(20);

  platform->mouse.SetPosition(2 * 40, 150);  // as map mode places it
  platform->DelayMs(50);                     // the warp's motion comes back
  int buttons = 0, x = 0, y = 0;
  platform->mouse.Read(&buttons, &x, &y);
  EXPECT_EQ(x, 80);
  EXPECT_EQ(y, 150);
  int wx = 0, wy = 0;
  SDL_GetMouseState(&wx, &wy);
  EXPECT_EQ(wx, 80);   // 640 window pixels for 640 units
  EXPECT_EQ(wy, 361);  // row 150 covers window rows 360..362
}

TEST_F(SdlWindow, ClockAndRetraceFollowRealTime) {
  using Clock = std::chrono::steady_clock;
  auto msSince = [](Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  };
  // 18.2 ticks a second, whatever a loaded machine adds to the delay.
  auto start = Clock::now();
  uint8_t first = platform->ClockTick();
  platform->DelayMs(550);
  int ticks = static_cast<uint8_t>(platform->ClockTick() - first);
  auto elapsed = msSince(start);
  EXPECT_GE(elapsed, 550);
  EXPECT_GE(ticks, 10);
  EXPECT_NEAR(ticks, elapsed * 18.2065 / 1000, 1.5);
  // 35 retrace waits take about half a second at 70 Hz.
  start = Clock::now();
  for (int i = 0; i < 35; ++i) platform->WaitVerticalRetrace();
  elapsed = msSince(start);
  EXPECT_GE(elapsed, 480);
  EXPECT_LE(elapsed, 1500);
}

TEST(SdlNoWindow, FailedStartGivesTheReasonAndThePlatformStillWorks) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  SdlPlatform p(SdlOptions{});
  std::string reason;
  EXPECT_FALSE(p.StartDisplay(&reason));
  unsetenv("SDL_VIDEODRIVER");
  EXPECT_NE(reason.find("no-such-driver"), std::string::npos) << reason;
  EXPECT_EQ(p.window(), nullptr);
  // Nothing below may touch the window that is not there.
  EXPECT_FALSE(p.KeyAvailable());
  p.DelayMs(2);
  p.WaitVerticalRetrace();
  p.DrainKeyboard();
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  EXPECT_FALSE(p.CaptureFrame(&pixels, &w, &h, &reason));
  p.RequestQuit();
  EXPECT_TRUE(p.KeyAvailable());
  EXPECT_EQ(p.ReadKey(), kKeyEsc);
  p.ClearQuitRequest();
  p.CloseDisplay();
}

// Without a window system SDL would fall back on a driver that shows nothing,
// leaving a program that nobody can see or answer; that is no display.
TEST(SdlNoWindow, AnInvisibleDriverIsNoDisplayUnlessAskedFor) {
#if defined(__SANITIZE_ADDRESS__)
  // The GL libraries SDL loads for that driver and unloads again leave
  // allocations behind that cannot be told apart by library; they are not ours.
  __lsan::ScopedDisabler systemLibrariesLeak;
#endif
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  } saved[] = {
      {"DISPLAY", "", false}, {"WAYLAND_DISPLAY", "", false}, {"SDL_VIDEODRIVER", "", false}};
  for (Saved& s : saved) {
    if (const char* v = std::getenv(s.name)) s = {s.name, v, true};
    unsetenv(s.name);
  }
  {
    SdlPlatform p(SdlOptions{});
    std::string reason;
    EXPECT_FALSE(p.StartDisplay(&reason));
    EXPECT_EQ(p.window(), nullptr);
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  {
    SdlPlatform p(SdlOptions{});
    std::string reason;
    EXPECT_TRUE(p.StartDisplay(&reason)) << reason;  // asked for by name
    p.CloseDisplay();
  }
  for (const Saved& s : saved) {
    if (s.set) {
      setenv(s.name, s.value.c_str(), 1);
    } else {
      unsetenv(s.name);
    }
  }
}

TEST(SdlSound, NoAudioDeviceMeansSilenceNotFailure) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    SdlPlatform p(SdlOptions{});
    p.SoundOn(440);
    p.SoundOff();
    EXPECT_FALSE(p.SoundDeviceOpen());
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    SdlOptions quiet;
    quiet.nosound = true;
    SdlPlatform p(quiet);
    p.SoundOn(440);
    EXPECT_FALSE(p.SoundDeviceOpen());
  }
  {
    SdlPlatform p(SdlOptions{});
    p.SoundOn(440);
    EXPECT_TRUE(p.SoundDeviceOpen());
    p.SoundOff();
  }
}

// Where the sound system cannot open a device its library would say so in
// eight lines of its own; the program says it in one.  An empty ALSA
// configuration fails the open the same way on every machine.
TEST(SdlSound, AFailedOpenIsOneLineThatTheProgramRunsSilent) {
  char config[] = "/tmp/larvium-alsa-XXXXXX";
  char errors[] = "/tmp/larvium-stderr-XXXXXX";
  const int configFd = mkstemp(config);
  const int errorsFd = mkstemp(errors);
  ASSERT_GE(configFd, 0);
  ASSERT_GE(errorsFd, 0);
  close(configFd);
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CONFIG_PATH", config, 1);
  const int savedStderr = dup(STDERR_FILENO);
  dup2(errorsFd, STDERR_FILENO);
  bool opened = false;
  {
    SdlPlatform p(SdlOptions{});
    p.SoundOn(440);
    p.SoundOff();
    p.SoundOn(440);  // the second tone tries nothing and says nothing
    opened = p.SoundDeviceOpen();
  }
  dup2(savedStderr, STDERR_FILENO);
  close(savedStderr);
  unsetenv("ALSA_CONFIG_PATH");
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string text;
  char buffer[4096];
  ssize_t n = 0;
  lseek(errorsFd, 0, SEEK_SET);
  while ((n = read(errorsFd, buffer, sizeof buffer)) > 0) text.append(buffer, n);
  close(errorsFd);
  unlink(config);
  unlink(errors);
  if (opened) GTEST_SKIP() << "the sound system opened a device without a configuration";
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("Larvium runs silent"), std::string::npos) << text;
  EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
}

}  // namespace
