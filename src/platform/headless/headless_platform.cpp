/*
 * Simulates time and input on a microsecond counter. Scripted events wait in a time-sorted queue,
 * and the methods that move the clock then pass due ones to the key buffer or the mouse. Console
 * text, errors, tones and display state are recorded for the caller to inspect.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>

#include "platform/png_writer.h"

namespace {
constexpr uint64_t kPollStepUs = 10;       // cost of one poll in virtual time
constexpr double kTickUs = 1e6 / 18.2065;  // one period of the 18.2 Hz clock
constexpr uint64_t kRetraceUs = 1000000 / 70;
}  // namespace

HeadlessPlatform::HeadlessPlatform() = default;

void HeadlessPlatform::Schedule(const Event& e) {
  // upper_bound places an event after those of equal time, so keys pushed for the same moment
  // arrive in push order.
  auto pos = std::upper_bound(events_.begin(), events_.end(), e.atUs,
                              [](uint64_t t, const Event& ev) { return t < ev.atUs; });
  events_.insert(pos, e);
  ApplyDueEvents();
}

void HeadlessPlatform::PushKey(int code, double atMs) {
  Schedule({static_cast<uint64_t>(atMs * 1000.0), Event::kKey, code & 0xFF, 0, 0});
}

void HeadlessPlatform::PushKeys(std::string_view text, double atMs) {
  for (char ch : text) PushKey(static_cast<unsigned char>(ch), atMs);
}

void HeadlessPlatform::PushExtended(int scanCode, double atMs) {
  PushKey(0, atMs);
  PushKey(scanCode, atMs);
}

void HeadlessPlatform::PushMouse(int screenX, int screenY, int buttons, double atMs) {
  Schedule({static_cast<uint64_t>(atMs * 1000.0), Event::kMouse, screenX, screenY, buttons});
}

void HeadlessPlatform::ApplyDueEvents() {
  while (!events_.empty() && events_.front().atUs <= nowUs_) {
    Event e = events_.front();
    events_.pop_front();
    if (e.kind == Event::kKey) {
      keys_.push_back(e.a);
    } else {
      mouse.FeedPosition(e.a * 2, e.b);
      mouse.FeedButtons(e.c);
    }
  }
}

void HeadlessPlatform::AdvanceMs(double ms) {
  nowUs_ += static_cast<uint64_t>(ms * 1000.0);
  ApplyDueEvents();
}

void HeadlessPlatform::Poll() {
  nowUs_ += kPollStepUs;
  ApplyDueEvents();
}

bool HeadlessPlatform::KeyAvailable() {
  Poll();
  return !keys_.empty() || QuitRequested();
}

int HeadlessPlatform::ReadKey() {
  Poll();
  while (keys_.empty()) {
    // Buffered keys are handed out before a quit request turns into Esc.
    if (QuitRequested()) return kKeyEsc;
    // Wait for the next scripted key, if one is coming; otherwise answer Enter.
    auto next = std::find_if(events_.begin(), events_.end(),
                             [](const Event& e) { return e.kind == Event::kKey; });
    if (next == events_.end()) return kKeyEnter;
    // Jumps straight to that key's time; mouse events due before it are applied on the way, in
    // order.
    nowUs_ = std::max(nowUs_, next->atUs);
    ApplyDueEvents();
  }
  int k = keys_.front();
  keys_.pop_front();
  return k;
}

void HeadlessPlatform::DrainKeyboard() {
  // Polling first also discards keys that have just come due; later ones stay scheduled.
  Poll();
  keys_.clear();
}

uint8_t HeadlessPlatform::ClockTick() {
  Poll();
  // At 1,000,000 us the quotient is about 18.2, so the tick is 18; after 255 it wraps to 0.
  return static_cast<uint8_t>(static_cast<uint64_t>(static_cast<double>(nowUs_) / kTickUs) & 0xFF);
}

void HeadlessPlatform::DelayMs(int ms) {
  // A zero or negative delay leaves the clock alone, since the unsigned cast would turn a negative
  // one into a huge step.
  if (ms > 0) nowUs_ += static_cast<uint64_t>(ms) * 1000;
  ApplyDueEvents();
}

void HeadlessPlatform::WaitVerticalRetrace() {
  // Moves to the next multiple of 14285 us, a full period on when already at one: 14285 becomes
  // 28570.
  nowUs_ = (nowUs_ / kRetraceUs + 1) * kRetraceUs;
  ApplyDueEvents();
}

void HeadlessPlatform::SoundOn(int hz) {
  tones.push_back(hz);
}
void HeadlessPlatform::SoundOff() {
  tones.push_back(0);
}

int HeadlessPlatform::beepCount() const {
  return static_cast<int>(std::count(tones.begin(), tones.end(), 1000));
}

bool HeadlessPlatform::StartDisplay(std::string* reason) {
  if (failDisplay) {
    if (reason) *reason = "no display available";
    return false;
  }
  displayOpen = true;
  return true;
}

void HeadlessPlatform::CloseDisplay() {
  displayOpen = false;
}

void HeadlessPlatform::ConsoleWrite(std::string_view text) {
  // Noted here as well, because the base version, which also notes it, runs only with
  // pass-through.
  NoteConsoleText(text);
  console.append(text);
  if (passConsoleThrough) Platform::ConsoleWrite(text);
}

void HeadlessPlatform::ErrorWrite(std::string_view text) {
  errors.append(text);
  if (passConsoleThrough) Platform::ErrorWrite(text);
}

void HeadlessPlatform::SetConsoleColour(int colour) {
  if (passConsoleThrough) Platform::SetConsoleColour(colour);
}

int HeadlessPlatform::ConsoleReadKey() {
  // Scripted answers come first, so real standard input is read only once they run out.
  if (!consoleKeys.empty()) {
    int k = consoleKeys.front();
    consoleKeys.pop_front();
    return k;
  }
  if (passConsoleThrough) return Platform::ConsoleReadKey();
  return kKeyEnter;
}

bool HeadlessPlatform::WriteScreenshot(const std::string& path, std::string* error) const {
  return WriteIndexedPng(path, screen, kScreenWidth, kScreenHeight, colourRegisters, error);
}
