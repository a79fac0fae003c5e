// The headless backend: no window, sound or terminal.
//
// Time is virtual: DelayMs and retrace waits advance it at once, and every poll
// (key test, clock read, mouse read) advances it by a few microseconds, so that
// any loop that waits on the clock or the input ends without costing wall time.
// Keys and mouse events come from a script that tests (or --headless runs)
// fill; each event may carry the virtual time from which it takes effect.  A
// blocking key read with nothing scripted answers Enter.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform();

  // --- scripting (times are virtual milliseconds; 0 = at once) ---
  void PushKey(int code, double atMs = 0);          // one byte
  void PushKeys(std::string_view text, double atMs = 0);
  void PushExtended(int scanCode, double atMs = 0);  // 0 then the scan code
  // Mouse in screen pixels (the driver's x is twice this); buttons bit 0 left,
  // bit 1 right, bit 2 middle.
  void PushMouse(int screenX, int screenY, int buttons, double atMs = 0);
  bool ScriptEmpty() const { return events_.empty() && keys_.empty(); }
  size_t KeysWaiting() const { return keys_.size(); }

  // --- observation ---
  double NowMs() const { return static_cast<double>(nowUs_) / 1000.0; }
  void AdvanceMs(double ms);
  std::string console;         // everything written to the console
  std::string errors;          // everything written to standard error
  std::vector<int> tones;      // every SoundOn frequency, 0 for SoundOff
  int beepCount() const;       // count of 1000 Hz tones (each Beep starts with one)
  bool displayOpen = false;
  int paletteUploads = 0;
  int framesPresented = 0;  // PresentNow calls
  bool passConsoleThrough = false;  // --headless runs write to the real console
  bool failDisplay = false;         // make StartDisplay fail, for tests
  std::deque<int> consoleKeys;      // answers for ConsoleReadKey (Enter when empty)

  // Writes the visible screen through the colour registers as a PNG.
  bool WriteScreenshot(const std::string& path, std::string* error) const;

  // --- Platform ---
  bool KeyAvailable() override;
  int ReadKey() override;
  void DrainKeyboard() override;
  uint8_t ClockTick() override;
  void DelayMs(int ms) override;
  void WaitVerticalRetrace() override;
  void SoundOn(int hz) override;
  void SoundOff() override;
  bool StartDisplay(std::string* reason) override;
  void CloseDisplay() override;
  void PaletteChanged() override { ++paletteUploads; }
  void PresentNow() override { ++framesPresented; }
  void ConsoleWrite(std::string_view text) override;
  void ErrorWrite(std::string_view text) override;
  // Only a run that writes to the real console can have a terminal there.
  bool ErrorIsTerminal() override { return passConsoleThrough && Platform::ErrorIsTerminal(); }
  void SetConsoleColour(int colour) override;
  int ConsoleReadKey() override;
  uint32_t FreeMemoryTotal() override { return freeMemory; }
  uint32_t LargestFreeBlock() override { return largestBlock; }
  DateOfDay CurrentDate() override { return date; }
  TimeOfDay CurrentTime() override { return time; }
  uint64_t TimeSeed() override { return seed; }

  uint32_t freeMemory = 16u * 1024u * 1024u;
  uint32_t largestBlock = 16u * 1024u * 1024u;
  DateOfDay date{2026, 12, 22};
  TimeOfDay time{10, 30, 0};
  uint64_t seed = 1;

 private:
  struct Event {
    uint64_t atUs;
    enum Kind { kKey, kMouse } kind;
    int a, b, c;
  };
  void Poll();            // small time step, then apply due events
  void ApplyDueEvents();
  void Schedule(const Event& e);

  uint64_t nowUs_ = 0;
  std::deque<Event> events_;  // sorted by time, stable
  std::deque<int> keys_;      // the key buffer
};
