// The SDL2 window backend.
//
// A resizable window shows the 320x200 screen, 4:3 as on the monitors of its
// time unless square pixels are asked for, scaled nearest-neighbour and
// letterboxed.  There is no thread: the window lives inside the platform calls.
// Every key poll, clock read, delay and retrace wait reads the window's events
// and, when a frame is due (about 70 a second), presents the screen through the
// colour registers with the driver pointer drawn over it.  Waiting sleeps.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/click_latch.h"
#include "platform/console_screen.h"
#include "platform/key_buffer.h"
#include "platform/picture_geometry.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_tone.h"
#include "platform/sdl/surface_presenter.h"

struct SdlOptions {
  int scale = 0;  // window size in whole multiples; 0 = the largest that fits the desktop
  bool fullscreen = false;
  bool square = false;  // square pixels instead of the 4:3 picture
  bool nosound = false;
};

class SdlPlatform : public Platform {
 public:
  explicit SdlPlatform(const SdlOptions& options);
  ~SdlPlatform() override;

  // --- Platform ---
  bool KeyAvailable() override;
  int ReadKey() override;
  void DrainKeyboard() override;
  uint8_t ClockTick() override;
  void DelayMs(int ms) override;
  void WaitVerticalRetrace() override;
  int WaitForTickOrInput(uint8_t reference, int stepMs) override;
  void PresentNow() override;
  void SoundOn(int hz) override;
  void SoundOff() override;
  bool StartDisplay(std::string* reason) override;
  void CloseDisplay() override;
  // Console (sdl_console.cpp): in the window when there is no terminal.
  void ConsoleWrite(std::string_view text) override;
  int ConsoleReadKey() override;
  void ShowMessageBox(std::string_view title, std::string_view text) override;

  // --- the window, for tests and diagnostics ---
  SDL_Window* window() const { return window_; }
  bool Fullscreen() const;
  bool SoundDeviceOpen() const { return tone_.DeviceOpen(); }
  // The window shows the console (the start-up question) rather than the
  // program's screen.
  bool ConsoleInWindow() const { return consoleInWindow_; }
  // Where the picture sits in the renderer's output.
  PictureRect OutputPicture() const;
  // The window's surface presents the frames (no renderer).
  bool PresentsThroughSurface() const { return surface_.Started(); }
  const SurfacePresenter& surfacePresenter() const { return surface_; }
  // Draws the current frame as presenting does, reads the whole output back
  // (0xAARRGGBB, row by row) and presents it.
  bool CaptureFrame(std::vector<uint32_t>* pixels, int* width, int* height, std::string* error);
  // Frames presented since the display started.
  uint64_t FramesPresented() const { return framesPresented_; }

 private:
  struct PointerState {
    bool visible = false;
    int x = 0, y = 0, hotX = 0, hotY = 0;
    uint16_t masks[32] = {};
    bool operator==(const PointerState&) const = default;
  };

  uint64_t NowUs() const;
  void SleepUntilUs(uint64_t targetUs);
  void NotePoll();                     // a key poll or clock read: throttles busy waits
  void Service(bool pumpNow = false);  // events, then a frame if one is due
  void PumpEvents();
  void HandleEvent(const SDL_Event& event);
  void HandleMouseMotion(int x, int y);
  void HandleMouseButton(int bit, bool down);
  void ReleaseShortClicks(uint64_t nowUs);
  void FollowProgramPointer();
  void PresentIfChanged();
  // Waiting (sdl_wait.cpp): sleeps on the window system's connection until
  // an event comes or the deadline passes, and handles what came.
  void WaitForEventsUntilUs(uint64_t deadlineUs);
  // The screen, the palette or the pointer differ from what the window shows.
  bool FramePending() const;
  bool RenderFrame();  // through the renderer, not yet presented
  bool ShowFrame();    // the current frame, through whichever is in use
  bool OpenPresenter();
  SDL_Texture* CreateScreenTexture();
  void ToggleFullscreen();
  bool OpenConsole();  // the window, for the console; false without one
  void ShowConsole(bool cursor);
  void CloseConsole();  // the display starts: the program's screen again
  void SetOsCursorShown(bool shown);
  PointerState CurrentPointer() const;

  SdlOptions options_;
  uint64_t startNs_ = 0;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  // Where OpenGL would be drawn in software the window's surface is used
  // instead of the renderer (then renderer_ stays null).
  SurfacePresenter surface_;
  bool videoStarted_ = false;

  KeyBuffer keys_;
  uint64_t inputsArrived_ = 0;  // keys and button presses handled so far
  uint64_t framesPresented_ = 0;
  SquareTone tone_;
  bool focused_ = true;
  bool maximisedBeforeFullscreen_ = false;
  bool osCursorShown_ = true;
  ClickLatch buttons_;
  int fedX_ = -1, fedY_ = -1;  // driver position as the window last left it

  uint64_t nextFrameUs_ = 0;
  uint64_t lastPumpUs_ = 0;
  uint64_t lastPollEndNs_ = 0;
  uint64_t spinStartNs_ = 0;  // the first poll of the present run of close polls

  // What the window shows now, to skip presenting an unchanged picture.
  bool redrawNeeded_ = true;
  std::vector<uint8_t> shownScreen_;
  std::vector<uint8_t> shownRegisters_;
  PointerState shownPointer_;
  std::vector<uint32_t> frame_;

  // The console shown in the window, and the program's screen and colours
  // kept meanwhile.
  ConsoleScreen consoleScreen_;
  bool consoleInWindow_ = false;
  std::vector<uint8_t> programScreen_ = std::vector<uint8_t>(kScreenBytes);
  std::vector<uint8_t> programRegisters_ = std::vector<uint8_t>(kPaletteBytes);
};

std::unique_ptr<SdlPlatform> CreateSdlPlatform(const SdlOptions& options);
