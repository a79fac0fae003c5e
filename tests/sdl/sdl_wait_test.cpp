// Waiting and presenting in a real window: the clock wait sleeps until the
// tick or input, counts its time as 1 ms steps, and costs a few wake-ups a
// tick; frames asked for one by one are each presented; without a GPU only
// the tiles that changed are sent.  Needs an X display, like sdl_window_test.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "sdl_window_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

long ThreadSleeps() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

class SdlWindowWait : public SdlWindowFixture {
 protected:
  void SetUp() override {
    SdlWindowFixture::SetUp();
    if (IsSkipped() || HasFailure()) return;
    platform->DelayMs(50);  // the window's first events
  }
  void TearDown() override {
    SdlWindowFixture::TearDown();
    unsetenv("SDL_RENDER_DRIVER");
  }

  // Waits out the current clock period, so that the next wait is a whole one.
  uint8_t StartOfAPeriod() {
    const uint8_t now = platform->ClockTick();
    while (platform->ClockTick() == now) platform->WaitForTickOrInput(now, 1);
    return platform->ClockTick();
  }

  void PushLater(SDL_Event event, int afterMs, Clock::time_point* pushedAt) {
    pusher = std::thread([event, afterMs, pushedAt]() mutable {
      std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
      *pushedAt = Clock::now();
      SDL_PushEvent(&event);
    });
  }

  std::thread pusher;
};

TEST_F(SdlWindowWait, SleepsToTheClockTickAndCountsTheMillisecondsAsOneMsSteps) {
  const uint8_t reference = StartOfAPeriod();
  const auto start = Clock::now();
  const long sleepsBefore = ThreadSleeps();
  int steps = 0, calls = 0;
  do {
    steps += platform->WaitForTickOrInput(reference, 1);
    ++calls;
  } while (platform->ClockTick() == reference);
  const double waited = MsBetween(start, Clock::now());
  const long sleeps = ThreadSleeps() - sleepsBefore;
  // One period of 54.9 ms, begun within a few milliseconds of its start.
  EXPECT_GE(waited, 45.0);
  EXPECT_LE(waited, 75.0);
  // A delay loop would count one step for every millisecond begun.
  EXPECT_NEAR(steps, waited, 1.5);
  // Asleep for the whole period: not a call per millisecond, nor a wake-up.
  EXPECT_LE(calls, 2);
  EXPECT_LE(sleeps, 12) << "a sleep per millisecond would make about 55";
}

TEST_F(SdlWindowWait, InputEndsTheWaitAsItArrivesAndMotionDoesNot) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.windowID = SDL_GetWindowID(platform->window());
  SDL_strlcpy(text.text.text, "a", sizeof(text.text.text));
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.windowID = text.text.windowID;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.state = SDL_PRESSED;
  press.button.x = 100;
  press.button.y = 100;
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = text.text.windowID;
  motion.motion.x = 200;
  motion.motion.y = 150;
  struct Case {
    const char* what;
    SDL_Event event;
    bool ends;
  } cases[] = {{"a key", text, true}, {"a button press", press, true}, {"motion", motion, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint8_t reference = StartOfAPeriod();
    const auto start = Clock::now();
    Clock::time_point pushedAt;
    PushLater(c.event, 15, &pushedAt);
    const int steps = platform->WaitForTickOrInput(reference, 1);
    const auto returnedAt = Clock::now();
    pusher.join();
    if (c.ends) {
      EXPECT_LT(MsBetween(pushedAt, returnedAt), 4.0) << "the wait outlived the input";
      EXPECT_NEAR(steps, MsBetween(start, returnedAt), 1.5);
    } else {
      EXPECT_NE(platform->ClockTick(), reference) << "ended before the tick";
    }
    platform->DrainKeyboard();
    SDL_Event release = press;
    release.type = SDL_MOUSEBUTTONUP;
    release.button.state = SDL_RELEASED;
    SDL_PushEvent(&release);
    platform->DelayMs(70);  // past the shortest click
  }
}

// A pass that services the interface every few cells (the food regrowth) polls
// the clock and the keys as closely as a busy wait does, but only briefly: it
// must never be put to sleep, while a wait that spins on the clock still naps.
TEST_F(SdlWindowWait, ClosePollsOfAPassNeverSleepButALongBusyWaitNaps) {
  const long passBefore = ThreadSleeps();
  const auto passStart = Clock::now();
  for (int cell = 0; cell < 720; ++cell) {
    platform->ClockTick();
    platform->KeyAvailable();
    platform->ClockTick();
    platform->ClockTick();
  }
  const double passMs = MsBetween(passStart, Clock::now());
  EXPECT_LE(ThreadSleeps() - passBefore, 3) << "the pass slept (took " << passMs << " ms)";

  const long waitBefore = ThreadSleeps();
  const auto waitStart = Clock::now();
  while (MsBetween(waitStart, Clock::now()) < 300) platform->ClockTick();
  // About 280 naps on a quiet machine; a loaded one breaks the run of close
  // polls now and then, and each new run spins 20 ms before it naps.
  EXPECT_GE(ThreadSleeps() - waitBefore, 10) << "a spinning wait did not nap";
}

TEST_F(SdlWindowWait, EveryPresentNowIsAFrameOfItsOwnAtTheDisplaysRate) {
  const uint64_t before = platform->FramesPresented();
  const auto start = Clock::now();
  for (int level = 2; level <= 11; ++level) {
    platform->colourRegisters[3 * level + 2] = 32;  // the water rises
    platform->PresentNow();
  }
  EXPECT_EQ(platform->FramesPresented() - before, 10u);
  EXPECT_GE(MsBetween(start, Clock::now()), 9 * 1000.0 / 70 - 5);
}

TEST_F(SdlWindowWait, WithoutAGpuOnlyTheChangedTilesAreSentAndShown) {
  if (!platform->PresentsThroughSurface()) GTEST_SKIP() << "a hardware renderer presents here";
  std::fill(platform->screen, platform->screen + 64000, 0);
  platform->colourRegisters[3 * 7] = 63;
  platform->PaletteChanged();
  platform->WaitVerticalRetrace();
  platform->WaitVerticalRetrace();
  platform->screen[100 + 320 * 50] = 7;
  platform->WaitVerticalRetrace();
  // One 16x8 tile at 2 x 2.4: 32 x 19 or 20 window pixels.
  EXPECT_GT(platform->surfacePresenter().lastPixelsSent(), 0);
  EXPECT_LE(platform->surfacePresenter().lastPixelsSent(), 32 * 20);
  std::vector<uint32_t> pixels;
  int w = 0, h = 0;
  std::string error;
  ASSERT_TRUE(platform->CaptureFrame(&pixels, &w, &h, &error)) << error;
  EXPECT_EQ(pixels[static_cast<size_t>(121) * w + 201] & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(pixels[static_cast<size_t>(121) * w + 205] & 0xFFFFFFu, 0u);
}

TEST(SdlWindowRenderer, ARendererAskedForShowsWhatTheSurfaceShows) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') GTEST_SKIP() << "no display";
  setenv("SDL_VIDEODRIVER", "x11", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto capture = [](bool askRenderer, std::vector<uint32_t>* pixels) {
    if (askRenderer) setenv("SDL_RENDER_DRIVER", "software", 1);
    SdlOptions options;
    options.scale = 2;
    auto p = CreateSdlPlatform(options);
    InstallPlatform(p.get());
    std::string error;
    ASSERT_TRUE(p->StartDisplay(&error)) << error;
    if (askRenderer) {
      EXPECT_FALSE(p->PresentsThroughSurface());
    }
    for (int i = 0; i < 64000; ++i) p->screen[i] = static_cast<uint8_t>(i * 7 + i / 320);
    for (int i = 0; i < 768; ++i) p->colourRegisters[i] = static_cast<uint8_t>(i % 64);
    int w = 0, h = 0;
    ASSERT_TRUE(p->CaptureFrame(pixels, &w, &h, &error)) << error;
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    p->CloseDisplay();
    InstallPlatform(nullptr);
    unsetenv("SDL_RENDER_DRIVER");
  };
  std::vector<uint32_t> surface, renderer;
  capture(false, &surface);
  capture(true, &renderer);
  size_t differ = 0;
  for (size_t i = 0; i < surface.size(); ++i)
    differ += (surface[i] ^ renderer[i]) & 0xFFFFFFu ? 1 : 0;
  EXPECT_EQ(differ, 0u);
}

}  // namespace
