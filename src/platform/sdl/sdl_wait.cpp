// Waiting in the window backend: the clock wait of the main loop and the
// modal screens, and the paced frames of a fast animation.
//
// A wait sleeps on the window system's connection until an event arrives or
// something is due: the next clock tick, or, while the picture has changed,
// the next frame.  So a paced program wakes a few dozen times a second rather
// than once a millisecond, and a key still ends the wait as it arrives.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/sdl_platform.h"

namespace {

// The 18.2 Hz counter at a time, and the time at which it reaches a value;
// ClockTick is the low byte of the first.
uint64_t ClockCountAt(uint64_t us) {
  return us * 182065 / 10000000000ull;
}
uint64_t ClockCountStartUs(uint64_t count) {
  return (count * 10000000000ull + 182064) / 182065;
}

}  // namespace

void SdlPlatform::WaitForEventsUntilUs(uint64_t deadlineUs) {
  const uint64_t now = NowUs();
  if (deadlineUs <= now) return;
  // Whole milliseconds, rounded up, so the wait never ends just before what
  // it waits for.
  const int ms = static_cast<int>(std::min<uint64_t>((deadlineUs - now + 999) / 1000, 1000));
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, ms) == 0) return;
  HandleEvent(event);
  while (window_ != nullptr &&
         SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    HandleEvent(event);
  }
  lastPumpUs_ = NowUs();
}

bool SdlPlatform::FramePending() const {
  return redrawNeeded_ || std::memcmp(shownScreen_.data(), screen, shownScreen_.size()) != 0 ||
         std::memcmp(shownRegisters_.data(), colourRegisters, kPaletteBytes) != 0 ||
         !(CurrentPointer() == shownPointer_);
}

int SdlPlatform::WaitForTickOrInput(uint8_t reference, int stepMs) {
  const uint64_t start = NowUs();
  const uint64_t inputsBefore = inputsArrived_;
  // What the program drew before it waits is shown at once, rather than
  // waking the wait again only to present it when the frame's turn comes.
  if (window_ != nullptr && FramePending()) nextFrameUs_ = 0;
  Service();
  for (;;) {
    const uint64_t now = NowUs();
    const uint64_t count = ClockCountAt(now);
    if (static_cast<uint8_t>(count) != reference || inputsArrived_ != inputsBefore ||
        keys_.Available() || QuitRequested()) {
      break;
    }
    uint64_t deadline = ClockCountStartUs(count + 1);
    if (window_ == nullptr) {
      // No window, no events: a plain sleep of the caller's step.
      SleepUntilUs(std::min(deadline, now + static_cast<uint64_t>(std::max(stepMs, 1)) * 1000));
      break;
    }
    if (FramePending()) deadline = std::min(deadline, std::max(now, nextFrameUs_));
    WaitForEventsUntilUs(deadline);
    Service();
  }
  // Counted as a loop of 1 ms delays would count it: a step for every
  // millisecond begun, and always at least one.
  const uint64_t waited = NowUs() - start;
  return static_cast<int>(std::max<uint64_t>(1, (waited + 999) / 1000));
}

void SdlPlatform::PresentNow() {
  if (window_ == nullptr) return;
  // One frame for every call, spaced as the display refreshes, so that each
  // step of the animation is on the screen for a refresh.
  WaitForEventsUntilUs(nextFrameUs_);
  SleepUntilUs(nextFrameUs_);
  nextFrameUs_ = 0;
  Service();
}
