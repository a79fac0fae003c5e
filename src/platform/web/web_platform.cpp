#include "platform/web/web_platform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

#include "platform/picture_geometry.h"
#include "platform/screen_frame.h"
#include "platform/web/page_calls.h"
#include "platform/web/web_keys.h"

namespace {

constexpr uint64_t kFramesPerSecond = 70;
// The longest a blocking key read sleeps before it looks again.
constexpr uint64_t kQuietWaitUs = 100000;
// Timers wait at least about this long; a shorter wait lets the page in
// between its steps instead.
constexpr uint64_t kShortestTimerUs = 4000;
constexpr const char* kCanvas = "#canvas";

WebPlatform* gPage = nullptr;  // the one the page's exports reach

uint64_t NextFrameBoundary(uint64_t us) {
  uint64_t frame = us * kFramesPerSecond / 1000000 + 1;
  return frame * 1000000 / kFramesPerSecond;
}

// The 18.2 Hz counter at a time, and the time at which it reaches a value.
uint64_t ClockCountAt(uint64_t us) {
  return us * 182065 / 10000000000ull;
}
uint64_t ClockCountStartUs(uint64_t count) {
  return (count * 10000000000ull + 182064) / 182065;
}

// 0xAARRGGBB to the bytes red, green, blue, alpha of a canvas's image.
void ToCanvasOrder(std::vector<uint32_t>& frame) {
  for (uint32_t& p : frame) p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
}

}  // namespace

// The page's input, handed to the backend between the program's steps.
struct WebInput {
  static EM_BOOL KeyDown(int, const EmscriptenKeyboardEvent* e, void* data) {
    auto* p = static_cast<WebPlatform*>(data);
    const WebKeyResult result =
        TranslateWebKey(e->code, e->key, {e->altKey != 0, e->ctrlKey != 0, e->metaKey != 0});
    if (result.toggleFullscreen) {
      if (!e->repeat) PageToggleFullscreen();
    } else if (result.hasKey) {
      p->keys_.Push(result.key);
      ++p->inputsArrived_;
      PageWake();
    }
    return result.keepFromBrowser ? EM_TRUE : EM_FALSE;
  }

  static int ButtonBit(unsigned short button) {
    return button == 0 ? 1 : button == 2 ? 2 : button == 1 ? 4 : 0;
  }

  static void Position(WebPlatform* p, const EmscriptenMouseEvent* e) {
    double x = 0, y = 0, w = 0, h = 0;
    PageCanvasRect(&x, &y, &w, &h);
    // The canvas is the picture, so its whole area maps to the driver's units.
    const PictureRect picture{0, 0, static_cast<int>(w), static_cast<int>(h)};
    int driverX = 0, driverY = 0;
    WindowToDriver(picture, static_cast<int>(e->clientX - x), static_cast<int>(e->clientY - y),
                   &driverX, &driverY);
    p->mouse.FeedPosition(driverX, driverY);
  }

  static EM_BOOL MouseMove(int, const EmscriptenMouseEvent* e, void* data) {
    auto* p = static_cast<WebPlatform*>(data);
    if (p->focused_) Position(p, e);
    return EM_FALSE;
  }

  static EM_BOOL MouseDown(int, const EmscriptenMouseEvent* e, void* data) {
    auto* p = static_cast<WebPlatform*>(data);
    const int bit = ButtonBit(e->button);
    Position(p, e);
    if (bit == 0) return EM_FALSE;
    p->focused_ = true;
    p->buttons_.Press(bit, p->NowUs());
    p->mouse.FeedButtons(p->buttons_.Buttons());
    ++p->inputsArrived_;
    PageWake();
    return EM_FALSE;  // the canvas takes the focus as the press's own effect
  }

  // Listened to on the whole window, so that a release outside the canvas
  // still lets go of the button.
  static EM_BOOL MouseUp(int, const EmscriptenMouseEvent* e, void* data) {
    auto* p = static_cast<WebPlatform*>(data);
    const int bit = ButtonBit(e->button);
    if (bit == 0) return EM_FALSE;
    p->buttons_.Release(bit, p->NowUs());
    p->mouse.FeedButtons(p->buttons_.Buttons());
    return EM_FALSE;
  }

  static EM_BOOL Focus(int type, const EmscriptenFocusEvent*, void* data) {
    auto* p = static_cast<WebPlatform*>(data);
    p->focused_ = type == EMSCRIPTEN_EVENT_FOCUS;
    if (!p->focused_) {
      // Buttons held when the focus goes are released elsewhere.
      p->buttons_.Clear();
      p->mouse.FeedButtons(0);
    }
    return EM_FALSE;
  }

  static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
    if (e->hidden) static_cast<WebPlatform*>(data)->PageHidden();
    return EM_FALSE;
  }
};

WebPlatform::WebPlatform()
    : startMs_(PageNowMs()),
      shownScreen_(kScreenWidth * kScreenHeight),
      shownRegisters_(kPaletteBytes),
      frame_(kScreenWidth * kScreenHeight) {
  gPage = this;
  RegisterInput();
}

WebPlatform::~WebPlatform() {
  emscripten_html5_remove_all_event_listeners();
  gPage = nullptr;
}

void WebPlatform::RegisterInput() {
  emscripten_set_keydown_callback(kCanvas, this, EM_TRUE, WebInput::KeyDown);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, WebInput::MouseDown);
  emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, WebInput::MouseMove);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, WebInput::MouseUp);
  emscripten_set_focus_callback(kCanvas, this, EM_TRUE, WebInput::Focus);
  emscripten_set_blur_callback(kCanvas, this, EM_TRUE, WebInput::Focus);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, WebInput::Visibility);
}

uint64_t WebPlatform::NowUs() const {
  const double ms = PageNowMs() - startMs_;
  return ms > 0 ? static_cast<uint64_t>(ms * 1000.0) : 0;
}

uint64_t WebPlatform::RealTimeMs() {
  return NowUs() / 1000;
}

void WebPlatform::WaitUntilUs(uint64_t targetUs, bool wakeOnInput) {
  // Only what arrives during this wait ends it early: a save request that
  // nobody has taken yet must not turn every later wait into a busy loop.
  const uint64_t inputsBefore = inputsArrived_;
  const uint64_t requestsBefore = saveRequests_;
  for (;;) {
    const uint64_t now = NowUs();
    if (now >= targetUs) break;
    if (wakeOnInput && (inputsArrived_ != inputsBefore || saveRequests_ != requestsBefore)) break;
    const uint64_t left = targetUs - now;
    if (left >= kShortestTimerUs) {
      // Whole milliseconds, a little short: the rest is made up below.
      PageSleep(static_cast<int>(left / 1000) - 1);
    } else {
      PageYield();
    }
  }
  lastYieldUs_ = NowUs();
}

void WebPlatform::NotePoll() {
  const uint64_t now = NowUs();
  if (now - lastYieldUs_ >= kYieldEveryUs) {
    PageYield();
    lastYieldUs_ = NowUs();
  }
  Service();
}

void WebPlatform::Service() {
  const uint64_t now = NowUs();
  if (buttons_.Latched()) {
    buttons_.Expire(now);
    mouse.FeedButtons(buttons_.Buttons());
  }
  if (displayOpen_ && now >= nextFrameUs_) {
    PresentIfChanged();
    nextFrameUs_ = NextFrameBoundary(now);
  }
}

// --- keyboard ---

bool WebPlatform::KeyAvailable() {
  NotePoll();
  return keys_.Available() || QuitRequested();
}

int WebPlatform::ReadKey() {
  Service();
  for (;;) {
    const int byte = keys_.ReadByte();
    waiting_ = byte >= 0 ? Waiting::kNothing : Waiting::kKey;
    if (byte >= 0) return byte;
    if (QuitRequested()) {
      waiting_ = Waiting::kNothing;
      return kKeyEsc;
    }
    uint64_t deadline = NowUs() + kQuietWaitUs;
    if (displayOpen_ && FramePending()) deadline = std::min(deadline, nextFrameUs_);
    WaitUntilUs(deadline, true);
    Service();
  }
}

void WebPlatform::DrainKeyboard() {
  keys_.Clear();
}

// --- clock ---

uint8_t WebPlatform::ClockTick() {
  NotePoll();
  return static_cast<uint8_t>(ClockCountAt(NowUs()));
}

void WebPlatform::DelayMs(int ms) {
  const uint64_t end = NowUs() + static_cast<uint64_t>(std::max(ms, 0)) * 1000;
  for (;;) {
    Service();
    const uint64_t now = NowUs();
    if (now >= end) return;
    WaitUntilUs(displayOpen_ ? std::min(end, std::max(nextFrameUs_, now + 1)) : end, false);
  }
}

void WebPlatform::WaitVerticalRetrace() {
  WaitUntilUs(NextFrameBoundary(NowUs()), false);
  Service();
}

int WebPlatform::WaitForTickOrInput(uint8_t reference, int /*stepMs*/) {
  const uint64_t start = NowUs();
  const uint64_t inputsBefore = inputsArrived_;
  const uint64_t requestsBefore = saveRequests_;
  // What the program drew before it waits is shown at once.
  if (displayOpen_ && FramePending()) nextFrameUs_ = 0;
  Service();
  for (;;) {
    const uint64_t now = NowUs();
    const uint64_t count = ClockCountAt(now);
    if (static_cast<uint8_t>(count) != reference || inputsArrived_ != inputsBefore ||
        keys_.Available() || QuitRequested() || saveRequests_ != requestsBefore) {
      break;
    }
    uint64_t deadline = ClockCountStartUs(count + 1);
    if (displayOpen_ && FramePending()) deadline = std::min(deadline, std::max(now, nextFrameUs_));
    WaitUntilUs(deadline, true);
    Service();
  }
  // Counted as a loop of 1 ms delays would count it.
  const uint64_t waited = NowUs() - start;
  return static_cast<int>(std::max<uint64_t>(1, (waited + 999) / 1000));
}

void WebPlatform::PresentNow() {
  if (!displayOpen_) return;
  // One frame for every call, spaced as the display refreshes.
  WaitUntilUs(nextFrameUs_, false);
  nextFrameUs_ = 0;
  Service();
}

// --- speaker ---

void WebPlatform::SoundOn(int hz) {
  toneHz_ = hz;
  if (audioRunning_) tone_.Change(hz, NowUs());
}

void WebPlatform::SoundOff() {
  toneHz_ = 0;
  if (audioRunning_) tone_.Change(0, NowUs());
}

void WebPlatform::AudioRunning(bool running) {
  // Tones from before the page could play sound are not played late.
  if (running && !audioRunning_) tone_.Change(toneHz_, NowUs());
  audioRunning_ = running;
}

// --- display ---

bool WebPlatform::StartDisplay(std::string* /*reason*/) {
  if (displayOpen_) return true;
  displayOpen_ = true;
  // Keys typed at the console were the console's.
  keys_.Clear();
  buttons_.Clear();
  mouse.FeedButtons(0);
  redrawNeeded_ = true;
  nextFrameUs_ = 0;
  PageDisplayOpened(true);
  Service();
  return true;
}

void WebPlatform::CloseDisplay() {
  if (!displayOpen_) return;
  displayOpen_ = false;
  PageDisplayOpened(false);
}

WebPlatform::PointerState WebPlatform::CurrentPointer() const {
  PointerState p;
  p.visible = mouse.Visible();
  if (!p.visible) return p;
  int buttons = 0;
  mouse.Read(&buttons, &p.x, &p.y);
  p.hotX = mouse.hotX();
  p.hotY = mouse.hotY();
  std::memcpy(p.masks, mouse.screenMask(), 16 * sizeof(uint16_t));
  std::memcpy(p.masks + 16, mouse.cursorMask(), 16 * sizeof(uint16_t));
  return p;
}

bool WebPlatform::FramePending() const {
  return redrawNeeded_ || std::memcmp(shownScreen_.data(), screen, shownScreen_.size()) != 0 ||
         std::memcmp(shownRegisters_.data(), colourRegisters, kPaletteBytes) != 0 ||
         !(CurrentPointer() == shownPointer_);
}

void WebPlatform::PresentIfChanged() {
  if (!FramePending()) return;
  std::memcpy(shownScreen_.data(), screen, shownScreen_.size());
  std::memcpy(shownRegisters_.data(), colourRegisters, kPaletteBytes);
  shownPointer_ = CurrentPointer();
  ConvertScreen(screen, colourRegisters, frame_.data());
  DrawDriverPointer(mouse, frame_.data());
  ToCanvasOrder(frame_);
  PageDraw(reinterpret_cast<const uint8_t*>(frame_.data()));
  redrawNeeded_ = false;
}

void WebPlatform::MainLoopEnded() {
  loopEndScreen_.assign(screen, screen + kScreenWidth * kScreenHeight);
}

// --- console ---

void WebPlatform::ConsoleWrite(std::string_view text) {
  NoteConsoleText(text);
  PageConsoleWrite(std::string(text), consoleColour_, false);
}

void WebPlatform::ErrorWrite(std::string_view text) {
  NoteConsoleText(text);
  PageConsoleWrite(std::string(text), -1, true);
}

int WebPlatform::ConsoleReadKey() {
  for (;;) {
    const int byte = keys_.ReadByte();
    waiting_ = byte >= 0 ? Waiting::kNothing : Waiting::kConsoleKey;
    if (byte >= 0) return byte;
    if (QuitRequested()) {
      waiting_ = Waiting::kNothing;
      return kKeyEsc;
    }
    WaitUntilUs(NowUs() + kQuietWaitUs, true);
  }
}

void WebPlatform::ShowMessageBox(std::string_view title, std::string_view text) {
  Platform::ShowMessageBox(title, text);  // on the page's console too
  std::string message(text);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  PageShowMessage(std::string(title), message);
}

// --- the saved world ---

bool WebPlatform::PersistFiles(std::string* error) {
  std::string reason;
  if (PagePersistFiles(&reason)) return true;
  *error = "the browser did not keep the file: " + reason;
  return false;
}

void WebPlatform::PageHidden() {
  saveRequested_ = true;
  ++saveRequests_;
  PageWake();
}

bool WebPlatform::TakeSaveRequest() {
  const bool asked = saveRequested_;
  saveRequested_ = false;
  return asked;
}

void WebPlatform::ProgramEnded(int code) {
  PageProgramEnded(code);
}

// --- what the page's script calls ---

extern "C" {

EMSCRIPTEN_KEEPALIVE void larvium_render_tone(int16_t* out, int count, int sampleRate) {
  if (gPage != nullptr) gPage->RenderTone(out, count, sampleRate);
}

EMSCRIPTEN_KEEPALIVE void larvium_audio_running(int running) {
  if (gPage != nullptr) gPage->AudioRunning(running != 0);
}

// The test hook: the screen memory and the colour registers now, the screen
// as the main loop left it (null before it ended), and whether the program
// waits for a key.
EMSCRIPTEN_KEEPALIVE const uint8_t* larvium_screen() {
  return gPage != nullptr ? gPage->screen : nullptr;
}

EMSCRIPTEN_KEEPALIVE const uint8_t* larvium_colour_registers() {
  return gPage != nullptr ? gPage->colourRegisters : nullptr;
}

// 0: the program does not wait for a key; 1: for one of the display; 2: for
// one of the console.
EMSCRIPTEN_KEEPALIVE int larvium_waiting_for_key() {
  return gPage != nullptr ? static_cast<int>(gPage->waiting()) : 0;
}

EMSCRIPTEN_KEEPALIVE const uint8_t* larvium_screen_at_loop_end() {
  if (gPage == nullptr || gPage->screenAtLoopEnd().empty()) return nullptr;
  return gPage->screenAtLoopEnd().data();
}

}  // extern "C"
