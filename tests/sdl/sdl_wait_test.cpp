// Waiting and presenting in a real window: the clock wait sleeps until the
// tick or input, counts its time as 1 ms steps, and costs a few wake-ups a
// tick; frames asked for one by one are each presented; without a GPU only
// the tiles that changed are sent.  Needs an X display, like sdl_window_test.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// The times the machine took the thread off its core to run another.
long ThreadPreemptions() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nivcsw;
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
  // The calls and wake-ups are counted the same on any machine; the times are
  // stretched when a loaded machine holds the thread between the test's clock
  // readings and the wait's own, so a try whose times miss is made again.
  std::string timesMissed;
  for (int attempt = 0; attempt < 3; ++attempt) {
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
    // Asleep for the whole period: not a call per millisecond, nor a wake-up.
    EXPECT_LE(calls, 2);
    EXPECT_LE(sleeps, 12) << "a sleep per millisecond would make about 55";
    timesMissed.clear();
    // One period of 54.9 ms, begun within a few milliseconds of its start.
    if (waited < 45.0 || waited > 75.0) {
      timesMissed = "waited " + std::to_string(waited) + " ms for a 54.9 ms period";
    } else if (std::abs(steps - waited) > 1.5) {
      // A delay loop would count one step for every millisecond begun.
      timesMissed = std::to_string(steps) + " steps for " + std::to_string(waited) + " ms";
    }
    if (timesMissed.empty()) break;
  }
  EXPECT_EQ(timesMissed, "");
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
    // The wait's own clock tells what ended it: a wait that returns while the
    // clock still reads the tick it began in was ended by something else.  A
    // loaded machine may hold the pushing thread until the tick has come, and
    // such a try shows nothing about the event, so it is made again.
    bool shown = false;
    for (int attempt = 0; attempt < 5 && !shown; ++attempt) {
      const uint8_t reference = StartOfAPeriod();
      const auto start = Clock::now();
      Clock::time_point pushedAt;
      PushLater(c.event, 15, &pushedAt);
      const int steps = platform->WaitForTickOrInput(reference, 1);
      const auto returnedAt = Clock::now();
      const bool beforeTheTick = platform->ClockTick() == reference;
      pusher.join();
      if (c.ends) {
        shown = beforeTheTick;
        if (shown) {
          EXPECT_TRUE(pushedAt <= returnedAt) << "the wait ended before the input came";
          // A step for each millisecond begun, not the period's worth.
          EXPECT_GE(steps, 1);
          EXPECT_LE(steps, MsBetween(start, returnedAt) + 1.0);
        }
      } else {
        shown = pushedAt < returnedAt;
        if (shown) {
          EXPECT_FALSE(beforeTheTick) << "the motion ended the wait before the tick";
        }
      }
      platform->DrainKeyboard();
      SDL_Event release = press;
      release.type = SDL_MOUSEBUTTONUP;
      release.button.state = SDL_RELEASED;
      SDL_PushEvent(&release);
      platform->DelayMs(70);  // past the shortest click
    }
    EXPECT_TRUE(shown) << (c.ends ? "the input never ended the wait before the tick"
                                  : "the motion never came while the wait lasted");
  }
}

// A pass that services the interface every few cells (the food regrowth) polls
// the clock and the keys as closely as a busy wait does, but only briefly: it
// must never be put to sleep, while a wait that spins on the clock still naps.
TEST_F(SdlWindowWait, ClosePollsOfAPassNeverSleepButALongBusyWaitNaps) {
  // A pass stretched past the spin's 20 ms by a loaded machine is a busy
  // wait as far as the platform can tell, and naps rightly: such a try is
  // made again.
  double passMs = 0;
  long passSleeps = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    const long passBefore = ThreadSleeps();
    const auto passStart = Clock::now();
    for (int cell = 0; cell < 720; ++cell) {
      platform->ClockTick();
      platform->KeyAvailable();
      platform->ClockTick();
      platform->ClockTick();
    }
    passMs = MsBetween(passStart, Clock::now());
    passSleeps = ThreadSleeps() - passBefore;
    if (passMs < 20.0) break;
    platform->DelayMs(10);  // a gap that ends the run of close polls
  }
  EXPECT_LT(passMs, 20.0) << "the pass never ran briefly";
  EXPECT_LE(passSleeps, 3) << "the pass slept (took " << passMs << " ms)";

  // A wait that spins on the clock naps about once a millisecond after its
  // first 20 ms on a quiet machine.  On a loaded one every time the thread is
  // held between two polls begins a new run of polls, which spins 20 ms again
  // before it naps, so the wait spins until it has napped, within a limit far
  // beyond a quiet machine's 30 ms.
  const long waitBefore = ThreadSleeps();
  const long preemptedBefore = ThreadPreemptions();
  const auto waitStart = Clock::now();
  while (ThreadSleeps() - waitBefore < 10 && MsBetween(waitStart, Clock::now()) < 5000) {
    platform->ClockTick();
  }
  const long naps = ThreadSleeps() - waitBefore;
  const long preempted = ThreadPreemptions() - preemptedBefore;
  const double spunMs = MsBetween(waitStart, Clock::now());
  if (naps < 10 && preempted * 20.0 >= spunMs) {
    // Taken off its core every 20 ms or sooner: no run of polls lasted long
    // enough to nap, so the machine left nothing to see.
    GTEST_SKIP() << "the thread was preempted " << preempted << " times in " << spunMs
                 << " ms of spinning";
  }
  EXPECT_GE(naps, 10) << "a spinning wait did not nap (" << preempted << " preemptions in "
                      << spunMs << " ms)";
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
