// The console where there is no terminal: started from a desktop menu or a
// launcher, standard input has ended before anything could be typed, so the
// start-up lines and the question are shown in the window instead, and its
// keys answer.  The window opened for the question is the one the display
// then starts in.  Messages that must be seen get a message box.
#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/sdl/sdl_platform.h"

void SdlPlatform::ConsoleWrite(std::string_view text) {
  Platform::ConsoleWrite(text);
  if (window_ != nullptr && !consoleInWindow_) return;  // the display has started
  consoleScreen_.Write(text);
  if (consoleInWindow_) ShowConsole(false);
}

int SdlPlatform::ConsoleReadKey() {
  if (!consoleInWindow_ && !(window_ == nullptr && ConsoleInputEndsAtOnce() && OpenConsole())) {
    return Platform::ConsoleReadKey();
  }
  ShowConsole(true);
  int key = ReadKey();
  if (key == 0) {
    ReadKey();  // the scan code of an extended key, which answers nothing
  }
  ShowConsole(false);
  return key;
}

bool SdlPlatform::OpenConsole() {
  std::string reason;
  if (!StartDisplay(&reason)) return false;  // no window system: end of input answers
  std::memcpy(programScreen_.data(), screen, programScreen_.size());
  std::memcpy(programRegisters_.data(), colourRegisters, programRegisters_.size());
  consoleInWindow_ = true;
  return true;
}

void SdlPlatform::ShowConsole(bool cursor) {
  consoleScreen_.Draw(screen, colourRegisters, cursor);
  nextFrameUs_ = 0;  // at once, not at the frame's turn
  Service(true);
}

void SdlPlatform::CloseConsole() {
  if (!consoleInWindow_) return;
  consoleInWindow_ = false;
  // The program's screen and colours, as it left them, take the window over.
  std::memcpy(screen, programScreen_.data(), programScreen_.size());
  std::memcpy(colourRegisters, programRegisters_.data(), programRegisters_.size());
  redrawNeeded_ = true;
}

void SdlPlatform::ShowMessageBox(std::string_view title, std::string_view text) {
  Platform::ShowMessageBox(title, text);
  // Where standard error or input is a terminal, the line has been seen.
  if (ErrorIsTerminal() || ::isatty(STDIN_FILENO)) return;
  std::string message(text);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, std::string(title).c_str(), message.c_str(),
                           window_);
}
