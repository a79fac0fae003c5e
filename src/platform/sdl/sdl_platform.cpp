#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/screen_frame.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/x_connection.h"

namespace {

constexpr uint64_t kFramesPerSecond = 70;
// Events are read at most this often by the polls and delays, so that a loop
// that polls thousands of times a second does not spend its time talking to
// the window system; a key still arrives well within one clock tick, and the
// pointer moves with every frame.
constexpr uint64_t kPumpIntervalUs = 4000;
// Polls that follow each other this closely, for longer than a pass of the
// simulation lasts, are a busy wait on the clock or the keyboard; the backend
// then naps between polls so that such a wait costs no whole core.  A pass
// that services the interface polls as closely (the food regrowth services it
// every few cells), but only for a millisecond or two: it is told apart by how
// long the run of polls lasts, not by how many there are, so that a pass is
// never slowed and the simulation keeps its clock.  The gap that ends a run
// is long beside an interrupt's, so that a busy wait is still one run.
constexpr uint64_t kSpinGapNs = 100000;
constexpr uint64_t kSpinLastsNs = 20000000;
constexpr uint64_t kSpinNapUs = 1000;
// Room left for the window's title bar when choosing the starting size.
constexpr int kDecorationAllowance = 32;
// The longest a blocking key read sleeps before it looks at a quit signal.
constexpr uint64_t kQuietWaitUs = 100000;

// The first frame boundary after the given time.
uint64_t NextFrameBoundary(uint64_t us) {
  uint64_t frame = us * kFramesPerSecond / 1000000 + 1;
  return frame * 1000000 / kFramesPerSecond;
}

uint64_t MonotonicNs() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

}  // namespace

SdlPlatform::SdlPlatform(const SdlOptions& options)
    : options_(options),
      startNs_(MonotonicNs()),
      tone_(!options.nosound),
      shownScreen_(kScreenWidth * kScreenHeight),
      shownRegisters_(kPaletteBytes),
      frame_(kScreenWidth * kScreenHeight) {}

SdlPlatform::~SdlPlatform() {
  CloseDisplay();
  tone_.Close();
  SDL_Quit();  // what the subsystems started besides video and audio
}

std::unique_ptr<SdlPlatform> CreateSdlPlatform(const SdlOptions& options) {
  return std::make_unique<SdlPlatform>(options);
}

uint64_t SdlPlatform::NowUs() const {
  return (MonotonicNs() - startNs_) / 1000;
}

void SdlPlatform::SleepUntilUs(uint64_t targetUs) {
  uint64_t now = NowUs();
  if (targetUs > now) std::this_thread::sleep_for(std::chrono::microseconds(targetUs - now));
}

// --- keyboard ---

bool SdlPlatform::KeyAvailable() {
  NotePoll();
  return keys_.Available() || QuitRequested();
}

int SdlPlatform::ReadKey() {
  Service();
  for (;;) {
    int byte = keys_.ReadByte();
    if (byte >= 0) return byte;
    if (QuitRequested()) return kKeyEsc;
    // Sleep until an event comes or, when the picture changed, until the next
    // frame is due; a quit signal is looked at every tenth of a second.
    const uint64_t now = NowUs();
    uint64_t deadline = now + kQuietWaitUs;
    if (window_ == nullptr) {
      SleepUntilUs(now + 10000);
    } else {
      if (FramePending()) deadline = std::min(deadline, std::max(now, nextFrameUs_));
      WaitForEventsUntilUs(deadline);
    }
    Service(true);
  }
}

void SdlPlatform::DrainKeyboard() {
  // Keys the window system holds but has not handed over yet count as waiting.
  Service(true);
  keys_.Clear();
}

// --- clock ---

uint8_t SdlPlatform::ClockTick() {
  NotePoll();
  // floor(ms * 18.2065 / 1000), from microseconds in integers.
  return static_cast<uint8_t>(NowUs() * 182065 / 10000000000ull);
}

void SdlPlatform::DelayMs(int ms) {
  const uint64_t end = NowUs() + static_cast<uint64_t>(std::max(ms, 0)) * 1000;
  for (;;) {
    Service();
    uint64_t now = NowUs();
    if (now >= end) return;
    SleepUntilUs(window_ != nullptr ? std::min(end, nextFrameUs_) : end);
  }
}

void SdlPlatform::WaitVerticalRetrace() {
  SleepUntilUs(NextFrameBoundary(NowUs()));
  Service(true);
}

void SdlPlatform::NotePoll() {
  uint64_t start = MonotonicNs();
  if (start - lastPollEndNs_ >= kSpinGapNs) {
    spinStartNs_ = start;
  } else if (start - spinStartNs_ >= kSpinLastsNs) {
    std::this_thread::sleep_for(std::chrono::microseconds(kSpinNapUs));
  }
  Service();
  lastPollEndNs_ = MonotonicNs();
}

// --- speaker ---

void SdlPlatform::SoundOn(int hz) {
  tone_.Start(hz, NowUs());
  const std::string failure = tone_.TakeFailure();
  if (!failure.empty()) {
    ErrorWrite("larvium: no sound device (" + failure + "); Larvium runs silent.\n");
  }
}
void SdlPlatform::SoundOff() {
  tone_.Stop(NowUs());
}

// --- display ---

bool SdlPlatform::StartDisplay(std::string* reason) {
  if (window_ != nullptr) {
    CloseConsole();  // the window that asked the question goes on as the display
    return true;
  }
  auto fail = [&](const char* what) {
    if (reason) *reason = std::string(what) + ": " + SDL_GetError();
    CloseDisplay();
    return false;
  };
  // Quit signals are the program's own (InstallQuitSignals); vsync would make
  // presenting block.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Where OpenGL is drawn in software (no GPU: virtual machines, remote
  // desktops), its default pool of render threads costs more than scaling one
  // 320x200 picture; one thread does it at two thirds of the CPU.  The user's
  // own setting wins, and a real GPU never reads this.
  setenv("LP_NUM_THREADS", "1", 0);
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start the video system");
  videoStarted_ = true;
  // Without a window system SDL falls back on drivers that show nothing; a
  // program nobody can see or answer is no display at all, unless asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver != nullptr &&
      (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      (asked == nullptr || SDL_strcasecmp(asked, driver) != 0)) {
    SDL_SetError("no window system (is DISPLAY set?); --headless runs without one");
    return fail("cannot open a window");
  }

  const int pictureH = options_.square ? kScreenHeight : 240;
  int scale = options_.scale;
  if (scale <= 0) {
    SDL_Rect usable{0, 0, kScreenWidth, pictureH};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
      SDL_DisplayMode mode;
      if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = {0, 0, mode.w, mode.h};
    }
    scale = WholeScaleFitting(usable.w, usable.h - kDecorationAllowance, options_.square);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow("Larvium", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             kScreenWidth * scale, pictureH * scale, flags);
  if (window_ == nullptr) return fail("cannot open a window");
  WatchXConnection();
  SDL_SetWindowMinimumSize(window_, kScreenWidth, pictureH);

  if (!OpenPresenter()) return fail("cannot draw into the window");

  SDL_StartTextInput();
  focused_ = true;
  osCursorShown_ = true;
  buttons_.Clear();
  fedX_ = fedY_ = -1;
  redrawNeeded_ = true;
  nextFrameUs_ = 0;
  Service(true);
  return true;
}

bool SdlPlatform::OpenPresenter() {
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  // OpenGL drawn by the CPU scales, converts and copies the whole window for
  // every frame; the window's surface, where only what changed is scaled and
  // sent, costs a fraction of that.  A renderer the user asks for is kept.
  if (renderer_ != nullptr && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr &&
      RendererIsSoftwareGl(renderer_)) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    // The surface itself must not be a renderer's texture again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (surface_.Start(window_)) return true;
    renderer_ = SDL_CreateRenderer(window_, -1, 0);
  }
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) return false;
  texture_ = CreateScreenTexture();
  return texture_ != nullptr;
}

SDL_Texture* SdlPlatform::CreateScreenTexture() {
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                        kScreenWidth, kScreenHeight);
  if (texture != nullptr) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return texture;
}

void SdlPlatform::CloseDisplay() {
  consoleInWindow_ = false;
  surface_.Stop();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) {
    SDL_StopTextInput();
    SDL_DestroyWindow(window_);
  }
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  if (videoStarted_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
  }
}

bool SdlPlatform::Fullscreen() const {
  return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlPlatform::ToggleFullscreen() {
  if (!Fullscreen()) {
    // Leaving full screen gives back the window's plain size only; a window
    // that was maximised is maximised again as it comes back.
    maximisedBeforeFullscreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    if (maximisedBeforeFullscreen_) SDL_MaximizeWindow(window_);
  }
  redrawNeeded_ = true;
}

// --- events ---

void SdlPlatform::Service(bool pumpNow) {
  if (window_ == nullptr) return;
  uint64_t now = NowUs();
  if (pumpNow || now - lastPumpUs_ >= kPumpIntervalUs) {
    lastPumpUs_ = now;
    PumpEvents();
  }
  ReleaseShortClicks(now);
  FollowProgramPointer();
  if (now >= nextFrameUs_) {
    PresentIfChanged();
    nextFrameUs_ = NextFrameBoundary(now);
  }
}

void SdlPlatform::PumpEvents() {
  // One read of the window system, then the queue: SDL_PollEvent would read
  // the window system again for every event it hands out.
  SDL_PumpEvents();
  SDL_Event event;
  while (window_ != nullptr &&
         SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    HandleEvent(event);
  }
}

void SdlPlatform::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      RequestQuit();
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          RequestQuit();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Buttons held when the focus goes are released elsewhere.
          focused_ = false;
          buttons_.Clear();
          mouse.FeedButtons(0);
          break;
        case SDL_WINDOWEVENT_LEAVE:
          SetOsCursorShown(true);
          break;
        default:
          // Exposed, resized, restored...: the window needs its picture again.
          redrawNeeded_ = true;
          break;
      }
      return;
    case SDL_RENDER_DEVICE_RESET:
      // The renderer lost its textures; without a new one nothing is shown,
      // but the program runs on.
      if (renderer_ == nullptr) return;
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = CreateScreenTexture();
      redrawNeeded_ = true;
      return;
    case SDL_RENDER_TARGETS_RESET:
      redrawNeeded_ = true;
      return;
    default:
      break;
  }
  if (!focused_) return;  // keys and the mouse belong to the focused window only
  switch (event.type) {
    case SDL_KEYDOWN: {
      KeyDownResult result = TranslateKeyDown(event.key.keysym.scancode, event.key.keysym.mod);
      if (result.toggleFullscreen) {
        if (!event.key.repeat) ToggleFullscreen();
      } else if (result.hasKey) {
        keys_.Push(result.key);
        ++inputsArrived_;
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (DosKey key : TranslateTextInput(event.text.text)) {
        keys_.Push(key);
        ++inputsArrived_;
      }
      break;
    case SDL_MOUSEMOTION:
      HandleMouseMotion(event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int bit = 0;
      if (event.button.button == SDL_BUTTON_LEFT) bit = 1;
      if (event.button.button == SDL_BUTTON_RIGHT) bit = 2;
      if (event.button.button == SDL_BUTTON_MIDDLE) bit = 4;
      HandleMouseMotion(event.button.x, event.button.y);
      if (bit != 0) HandleMouseButton(bit, event.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    default:
      break;
  }
}

void SdlPlatform::HandleMouseMotion(int x, int y) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  PictureRect picture = FitPicture(w, h, options_.square);
  SetOsCursorShown(!InsidePicture(picture, x, y));
  int driverX = 0, driverY = 0;
  WindowToDriver(picture, x, y, &driverX, &driverY);
  mouse.FeedPosition(driverX, driverY);
  int buttons = 0;
  mouse.Read(&buttons, &fedX_, &fedY_);
}

void SdlPlatform::HandleMouseButton(int bit, bool down) {
  const uint64_t now = NowUs();
  if (down) {
    buttons_.Press(bit, now);
    ++inputsArrived_;
  } else {
    buttons_.Release(bit, now);
  }
  mouse.FeedButtons(buttons_.Buttons());
}

void SdlPlatform::ReleaseShortClicks(uint64_t nowUs) {
  if (!buttons_.Latched()) return;
  buttons_.Expire(nowUs);
  mouse.FeedButtons(buttons_.Buttons());
}

void SdlPlatform::FollowProgramPointer() {
  // The program moved the pointer itself (set position, or a range that the
  // pointer was outside of): move the system pointer along, as a driver that
  // counts motion would, so the next motion starts from there.  Only while the
  // system pointer is over this window; there is no grab.
  int buttons = 0, x = 0, y = 0;
  mouse.Read(&buttons, &x, &y);
  if (x == fedX_ && y == fedY_) return;
  fedX_ = x;
  fedY_ = y;
  if (!focused_ || SDL_GetMouseFocus() != window_) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  int wx = 0, wy = 0;
  DriverToWindow(FitPicture(w, h, options_.square), x, y, &wx, &wy);
  SDL_WarpMouseInWindow(window_, wx, wy);
}

void SdlPlatform::SetOsCursorShown(bool shown) {
  if (shown == osCursorShown_) return;
  osCursorShown_ = shown;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

// --- presenting ---

SdlPlatform::PointerState SdlPlatform::CurrentPointer() const {
  PointerState p;
  p.visible = mouse.Visible();
  if (!p.visible) return p;  // a hidden pointer's place and shape do not show
  int buttons = 0;
  mouse.Read(&buttons, &p.x, &p.y);
  p.hotX = mouse.hotX();
  p.hotY = mouse.hotY();
  std::memcpy(p.masks, mouse.screenMask(), 16 * sizeof(uint16_t));
  std::memcpy(p.masks + 16, mouse.cursorMask(), 16 * sizeof(uint16_t));
  return p;
}

PictureRect SdlPlatform::OutputPicture() const {
  int w = 0, h = 0;
  if (renderer_ != nullptr) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  } else if (surface_.Started()) {
    SDL_GetWindowSizeInPixels(window_, &w, &h);
  }
  return FitPicture(w, h, options_.square);
}

void SdlPlatform::PresentIfChanged() {
  const size_t visible = shownScreen_.size();
  PointerState pointer = CurrentPointer();
  if (!redrawNeeded_ && std::memcmp(shownScreen_.data(), screen, visible) == 0 &&
      std::memcmp(shownRegisters_.data(), colourRegisters, kPaletteBytes) == 0 &&
      pointer == shownPointer_) {
    return;
  }
  std::memcpy(shownScreen_.data(), screen, visible);
  std::memcpy(shownRegisters_.data(), colourRegisters, kPaletteBytes);
  shownPointer_ = pointer;
  if (ShowFrame()) {
    redrawNeeded_ = false;
    ++framesPresented_;
  }
}

bool SdlPlatform::ShowFrame() {
  if (surface_.Started()) {
    ConvertScreen(screen, colourRegisters, frame_.data());
    DrawDriverPointer(mouse, frame_.data());
    return surface_.Present(frame_.data(), options_.square, redrawNeeded_);
  }
  if (!RenderFrame()) return false;
  SDL_RenderPresent(renderer_);
  return true;
}

bool SdlPlatform::RenderFrame() {
  if (renderer_ == nullptr || texture_ == nullptr) return false;
  ConvertScreen(screen, colourRegisters, frame_.data());
  DrawDriverPointer(mouse, frame_.data());
  if (SDL_UpdateTexture(texture_, nullptr, frame_.data(), kScreenWidth * 4) != 0) return false;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  PictureRect r = OutputPicture();
  SDL_Rect dest{r.x, r.y, r.w, r.h};
  return SDL_RenderCopy(renderer_, texture_, nullptr, &dest) == 0;
}

bool SdlPlatform::CaptureFrame(std::vector<uint32_t>* pixels, int* width, int* height,
                               std::string* error) {
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return false;
  };
  if (window_ == nullptr) return fail("no window");
  Service(true);
  if (surface_.Started()) {
    ConvertScreen(screen, colourRegisters, frame_.data());
    DrawDriverPointer(mouse, frame_.data());
    if (!surface_.Present(frame_.data(), options_.square, true))
      return fail("cannot draw the frame");
    if (!surface_.ReadBack(pixels, width, height)) return fail("cannot read the window back");
    return true;
  }
  if (renderer_ == nullptr) return fail("no window");
  if (!RenderFrame()) return fail("cannot draw the frame");
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  pixels->assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), w * 4) !=
      0) {
    return fail("cannot read the window back");
  }
  SDL_RenderPresent(renderer_);
  *width = w;
  *height = h;
  return true;
}
