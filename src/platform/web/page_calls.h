// What the web backend asks of the page it runs in (page_calls.cpp, in the
// page's own script): the canvas, the console lines, full screen, the waits
// and the browser's storage.
//
// The program runs on the page's one thread.  A wait hands the thread back to
// the page, which then handles input, paints and plays sound, and resumes the
// program when the time is up or, for the waits that say so, as soon as input
// arrives (PageWake).
#pragma once

#include <cstdint>
#include <string>

// The 320x200 picture, 4 bytes a pixel in the order red, green, blue, alpha.
void PageDraw(const uint8_t* rgba);
// Text on the page's console; colour 0..15 as on a text screen, -1 for the
// console's own colour.  Error text is shown as such.
void PageConsoleWrite(const std::string& text, int colour, bool error);
// The display opened (the canvas takes the keyboard) or closed.
void PageDisplayOpened(bool open);
// Alt+Enter: the canvas fills the screen, or no longer.  Only from a key
// handler (the browser allows full screen only in answer to the user).
void PageToggleFullscreen();
// The canvas's place and size on the page, in the page's pixels.
void PageCanvasRect(double* x, double* y, double* w, double* h);
// Milliseconds since the page started, with fractions.
double PageNowMs();

// Hands the thread to the page for about ms milliseconds (timers cannot wait
// much less than 4) or until PageWake, whichever comes first.
void PageSleep(int ms);
// Lets the page handle what waits (input, painting) and resumes at once.
void PageYield();
// Ends a PageSleep early; called by the input handlers.
void PageWake();

// Copies the files of the working folder into the browser's storage; false
// with the reason when the browser refused.
bool PagePersistFiles(std::string* error);
// A message that must be seen, in a box over the page until it is closed.
void PageShowMessage(const std::string& title, const std::string& text);
// The program ended with this exit code.
void PageProgramEnded(int code);
