// The browser backend: the program in a page, on the page's own thread.
//
// The 320x200 screen is drawn through the colour registers to a canvas that
// the page scales with whole pixels, at 4:3 as on the monitors of its time;
// keys and the mouse come from the canvas; the speaker's tones are played by
// the page's audio once the user has pressed a key or clicked (browsers allow
// sound only then); the console lines and the start-up question are shown in
// the page and answered from its keyboard.
//
// The page only handles input, paints and plays sound while the program waits,
// so every wait hands the thread to the page (page_calls.h): the clock waits
// sleep until the tick, or until input arrives; short delays and long passes
// let the page run between their steps, at least every kYieldEveryUs.  Frames
// are drawn from inside the platform calls, about 70 a second, only when the
// screen, the palette or the pointer changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/click_latch.h"
#include "platform/key_buffer.h"
#include "platform/platform.h"
#include "platform/tone_schedule.h"

// Where the page puts the data files, and the folder of the saved world.
inline constexpr const char* kWebDataFolder = "/data";
inline constexpr const char* kWebSaveFolder = "/save";

class WebPlatform : public Platform {
 public:
  // Longest time the program keeps the page's thread without letting the page
  // handle input and paint.
  static constexpr uint64_t kYieldEveryUs = 15000;

  WebPlatform();
  ~WebPlatform() override;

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
  void ConsoleWrite(std::string_view text) override;
  void ErrorWrite(std::string_view text) override;
  void SetConsoleColour(int colour) override { consoleColour_ = colour; }
  bool ErrorIsTerminal() override { return false; }
  int ConsoleReadKey() override;
  void ShowMessageBox(std::string_view title, std::string_view text) override;
  uint64_t RealTimeMs() override;
  bool PersistFiles(std::string* error) override;
  bool TakeSaveRequest() override;
  void MainLoopEnded() override;

  // --- the page's side ---
  void ProgramEnded(int code);
  void RenderTone(int16_t* out, int count, int sampleRate) { tone_.Render(out, count, sampleRate); }
  void AudioRunning(bool running);
  void PageHidden();
  // The screen as the main loop left it at its end, or empty before that.
  const std::vector<uint8_t>& screenAtLoopEnd() const { return loopEndScreen_; }
  // What the program waits for now: a key of the display or of the console.
  enum class Waiting { kNothing, kKey, kConsoleKey };
  Waiting waiting() const { return waiting_; }

 private:
  uint64_t NowUs() const;
  // Hands the thread to the page until the time, or until input arrives when
  // wakeOnInput.
  void WaitUntilUs(uint64_t targetUs, bool wakeOnInput);
  void NotePoll();  // a key poll or clock read: lets the page in when it is due
  void Service();   // quick clicks released, then a frame if one is due
  void PresentIfChanged();
  bool FramePending() const;
  void RegisterInput();
  struct PointerState {
    bool visible = false;
    int x = 0, y = 0, hotX = 0, hotY = 0;
    uint16_t masks[32] = {};
    bool operator==(const PointerState&) const = default;
  };
  PointerState CurrentPointer() const;

  friend struct WebInput;  // the page's input handlers

  double startMs_ = 0;
  uint64_t lastYieldUs_ = 0;
  uint64_t nextFrameUs_ = 0;
  bool displayOpen_ = false;
  bool focused_ = true;

  KeyBuffer keys_;
  ClickLatch buttons_;
  uint64_t inputsArrived_ = 0;  // keys and button presses handled so far

  ToneSchedule tone_;
  bool audioRunning_ = false;
  int toneHz_ = 0;

  Waiting waiting_ = Waiting::kNothing;
  int consoleColour_ = -1;
  bool saveRequested_ = false;  // until the program takes it
  uint64_t saveRequests_ = 0;   // made so far, for the waits to end on

  bool redrawNeeded_ = true;
  std::vector<uint8_t> shownScreen_;
  std::vector<uint8_t> shownRegisters_;
  PointerState shownPointer_;
  std::vector<uint32_t> frame_;
  std::vector<uint8_t> loopEndScreen_;
};
