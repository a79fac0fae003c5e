// Everything the program needs of the machine, and nothing more.
//
// The program's own code never talks to SDL, the terminal or the clock
// directly: it calls the active Platform.  Two backends supply it, the SDL2
// window (platform/sdl) and the headless one with a virtual clock and scripted
// input (platform/headless).  Which one runs is chosen once, at start-up, by
// installing it with InstallPlatform.
//
// The display is plain memory: a 65536-byte screen window whose first 64000
// bytes are the visible 320x200 image, and 256 colour registers of 6-bit
// components.  The program writes both; a backend only reads them when it
// presents.  Colour is applied only when presenting.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mouse_driver.h"
#include "platform/quit_signals.h"

// Scan codes that the program tests (the second byte of an extended key).
enum ScanCode : uint8_t {
  kScanF1 = 59,
  kScanF2 = 60,
  kScanF3 = 61,
  kScanF4 = 62,
  kScanHome = 71,
  kScanUp = 72,
  kScanPgUp = 73,
  kScanLeft = 75,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPgDn = 81,
};

constexpr int kKeyEnter = 13;
constexpr int kKeyEsc = 27;
constexpr int kKeyBackspace = 8;
constexpr int kKeySpace = 32;

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;
constexpr int kScreenBytes = 65536;  // the window; bytes 64000.. are never shown
constexpr int kPaletteBytes = 768;

struct DateOfDay {
  int year = 2000, month = 1, day = 1;
};
struct TimeOfDay {
  int hour = 0, minute = 0, second = 0;
};

// Thrown by ExitProgram and caught by main (and by tests), so that an end of
// the program from deep inside a screen unwinds cleanly.
struct ProgramExit {
  int code;
};

class Platform {
 public:
  Platform();
  virtual ~Platform() = default;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // --- keyboard: DOS-style codes, a character or 0 then a scan code ---
  virtual bool KeyAvailable() = 0;  // consumes nothing
  virtual int ReadKey() = 0;        // waits; 0..255
  virtual void DrainKeyboard() = 0;

  // --- clock ---
  virtual uint8_t ClockTick() = 0;  // low byte of an 18.2 Hz counter
  virtual void DelayMs(int ms) = 0;
  virtual void WaitVerticalRetrace() = 0;  // returns as a (70 Hz) retrace ends
  // One step of a wait for the clock: returns once ClockTick() differs from
  // reference, a key or a mouse press arrives, or a quit is asked, and gives
  // the time it took as a count of 1 ms steps (at least 1), which is how the
  // idle counter measures spare time.  A backend that cannot sleep on its
  // input (the headless one) takes a single step of stepMs milliseconds and
  // counts one, so the callers loop on it exactly as on DelayMs(stepMs).
  virtual int WaitForTickOrInput(uint8_t reference, int stepMs);

  // --- speaker ---
  virtual void SoundOn(int hz) = 0;  // 18 Hz and below ignored by the caller-side Beep rules
  virtual void SoundOff() = 0;

  // --- display ---
  // Opens the 320x200 256-colour display.  Returns false (with a reason) when
  // no display can be made.
  virtual bool StartDisplay(std::string* reason) = 0;
  virtual void CloseDisplay() = 0;  // back to the text console
  // The colour registers changed (all 256 at once); the next present uses them.
  virtual void PaletteChanged() {}
  // The program drew one step of a picture that changes faster than it waits
  // (the flood of a new map): show the screen as it is now, on the next frame.
  virtual void PresentNow() {}

  // --- console (text before graphics start and after they end) ---
  virtual void ConsoleWrite(std::string_view text);  // standard output
  virtual void ErrorWrite(std::string_view text);    // standard error
  virtual void SetConsoleColour(int colour);         // 0..15, ANSI only on a terminal
  virtual bool ErrorIsTerminal();                    // standard error is a terminal
  // One key from the console: a terminal gives single keys; other input gives
  // bytes, a newline as Enter, end of input as Enter.  A quit signal ends the
  // wait at once and answers ESC, which answers nothing.
  virtual int ConsoleReadKey();
  // Ends the console line when the last text left it open ("Loading..."), so
  // that what follows, on either stream, starts a line of its own.
  void EndConsoleLine();
  // A message that must be seen even where nobody reads standard error (a
  // program started from a desktop menu): a backend with a window system
  // shows it in a box of its own.  By default it is written to standard
  // error.
  virtual void ShowMessageBox(std::string_view title, std::string_view text);

  // --- the saved world, where files outlive the program only when kept ---
  // Called after every save: a backend whose files live in memory (the page,
  // whose folder is copied to the browser's storage) keeps them now.  False,
  // with the reason, when they could not be kept.
  virtual bool PersistFiles(std::string* /*error*/) { return true; }
  // True, once, when the world should be saved now rather than at the next
  // autosave (the page was hidden, and may not come back).
  virtual bool TakeSaveRequest() { return false; }
  // The main loop has ended, the screen still as its last tick left it.
  virtual void MainLoopEnded() {}

  // --- the window system went away for good (a broken X connection) ---
  // Set by the program: saves what must not be lost and returns the exit
  // code; the backend ends the program with it, since the window system's
  // library does not let the program go on.
  int (*displayLost)() = nullptr;

  // --- quitting from outside: window close, SIGINT, SIGTERM, SIGHUP ---
  // A signal caught by InstallQuitSignals counts as a request on every backend.
  bool QuitRequested() const { return quitRequested_ || QuitSignalled(); }
  void RequestQuit() { quitRequested_ = true; }
  void ClearQuitRequest() {
    quitRequested_ = false;
    ClearQuitSignal();
  }

  // --- machine facts ---
  virtual uint32_t FreeMemoryTotal();
  virtual uint32_t LargestFreeBlock();
  virtual DateOfDay CurrentDate();
  virtual TimeOfDay CurrentTime();
  virtual uint64_t TimeSeed();  // a seed from the time of day
  // Milliseconds of real time from a monotonic clock, on every backend (the
  // headless clock that paces the simulation is virtual; this one is not).
  virtual uint64_t RealTimeMs();

  // --- display memory (read by the backend when presenting) ---
  uint8_t screen[kScreenBytes] = {};
  uint8_t colourRegisters[kPaletteBytes] = {};  // 6-bit components
  MouseDriver mouse;

 protected:
  // Every console write goes through this, so EndConsoleLine knows the line.
  void NoteConsoleText(std::string_view text);
  // True when there is no terminal to ask on: standard input is not a
  // terminal and, before anything has been read from it, is found at its end
  // at once (as a desktop launcher leaves it).  A byte found instead is kept
  // for the next ConsoleReadKey.
  bool ConsoleInputEndsAtOnce();
  volatile bool quitRequested_ = false;
  bool consoleLineOpen_ = false;
  bool consoleInputRead_ = false;  // something was read from standard input
  int consoleByteKept_ = -1;       // read by ConsoleInputEndsAtOnce, not yet answered
};

// Gives a closed standard input, output or error a placeholder, so that no
// file the program opens takes its number and receives console text; a write
// to a closed output still fails.  Called first thing in main.
void ReserveStandardStreams();

// The active platform.  Exactly one is installed while the program runs.
Platform& Plat();
void InstallPlatform(Platform* platform);  // not owned
bool PlatformInstalled();

// Ends the program with the given code (0 normal, 1 fatal error, 203 heap
// overflow) by throwing ProgramExit to main.
[[noreturn]] void ExitProgram(int code);

// Speaker helpers of the program: tone on/off with the 18 Hz rule, and the beep.
void SoundOnHz(int hz);
void SoundOffNow();
void Beep();
