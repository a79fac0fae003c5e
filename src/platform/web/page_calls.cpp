/*
 * Carries calls from the C++ program to the page: the wrappers pass strings and flags as pointers
 * and integers to JavaScript bodies, which act on Module.larviumPage or on the browser itself.
 * Most calls return directly, but sleeping, yielding and persisting suspend the C++ caller on a
 * promise while the page goes on running. PageSleep and PageWake meet in Module.larviumWake, which
 * is set only during a sleep.
 */
#include "platform/web/page_calls.h"

#include <emscripten.h>

#include <cstdlib>

// Each body is the page's side of the call, in the page's own language.  The
// page script (page/larvium-page.js) sets up Module.larviumPage with the
// canvas and the console before the program starts.

EM_JS(void, larvium_page_draw, (const uint8_t* rgba), {
  var page = Module.larviumPage;
  var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, 320 * 200 * 4);
  page.image.data.set(pixels);
  page.context.putImageData(page.image, 0, 0);
});

EM_JS(void, larvium_page_console, (const char* text, int colour, int error),
      { Module.larviumPage.consoleWrite(UTF8ToString(text), colour, error != 0); });

EM_JS(void, larvium_page_display, (int open), { Module.larviumPage.displayOpened(open != 0); });

EM_JS(void, larvium_page_fullscreen, (), { Module.larviumPage.toggleFullscreen(); });

// The pointers are byte addresses and HEAPF64 is indexed in doubles, so each is divided by 8:
// address 4096 is element 512.
EM_JS(void, larvium_page_canvas_rect, (double* x, double* y, double* w, double* h), {
  var r = Module.larviumPage.canvas.getBoundingClientRect();
  HEAPF64[x >> 3] = r.left;
  HEAPF64[y >> 3] = r.top;
  HEAPF64[w >> 3] = r.width;
  HEAPF64[h >> 3] = r.height;
});

EM_JS(double, larvium_page_now, (), { return performance.now(); });

EM_ASYNC_JS(void, larvium_page_sleep, (int ms), {
  await new Promise(function(resume) {
    var timer = setTimeout(
        function() {
          Module.larviumWake = null;
          resume();
        },
        ms);
    // Cancels the timer first, so that one sleep resumes once; clearing the hook makes a further
    // wake do nothing.
    Module.larviumWake = function() {
      clearTimeout(timer);
      Module.larviumWake = null;
      resume();
    };
  });
});

// A message to itself runs as soon as the page has handled what waits,
// without the least delay that timers add.
EM_ASYNC_JS(void, larvium_page_yield, (), {
  await new Promise(function(resume) {
    var channel = Module.larviumChannel;
    if (!channel) channel = Module.larviumChannel = new MessageChannel();
    // Replaced on every yield, so that the shared channel resumes the current caller.
    channel.port1.onmessage = function() {
      resume();
    };
    channel.port2.postMessage(0);
  });
});

// A wake outside a sleep is not remembered, so it does not shorten the next one.
EM_JS(void, larvium_page_wake, (), {
  if (Module.larviumWake) Module.larviumWake();
});

// Returns null on success, else a malloc'd copy of the reason, which the caller must free.
EM_ASYNC_JS(char*, larvium_page_persist, (), {
  var error = await new Promise(function(done) {
    // Passing false copies from memory to the browser's storage; true would load the other way.
    FS.syncfs(
        false, function(e) { done(e ? String(e.message || e) : ""); });
  });
  if (!error) return 0;
  var size = lengthBytesUTF8(error) + 1;
  var text = _malloc(size);
  stringToUTF8(error, text, size);
  return text;
});

EM_JS(void, larvium_page_message, (const char* title, const char* text),
      { Module.larviumPage.showMessage(UTF8ToString(title), UTF8ToString(text)); });

EM_JS(void, larvium_page_ended, (int code), { Module.larviumPage.programEnded(code); });

void PageDraw(const uint8_t* rgba) {
  larvium_page_draw(rgba);
}
void PageConsoleWrite(const std::string& text, int colour, bool error) {
  larvium_page_console(text.c_str(), colour, error ? 1 : 0);
}
void PageDisplayOpened(bool open) {
  larvium_page_display(open ? 1 : 0);
}
void PageToggleFullscreen() {
  larvium_page_fullscreen();
}
void PageCanvasRect(double* x, double* y, double* w, double* h) {
  larvium_page_canvas_rect(x, y, w, h);
}
double PageNowMs() {
  return larvium_page_now();
}
void PageSleep(int ms) {
  larvium_page_sleep(ms);
}
void PageYield() {
  larvium_page_yield();
}
void PageWake() {
  larvium_page_wake();
}
// Leaves error untouched on success.
bool PagePersistFiles(std::string* error) {
  char* text = larvium_page_persist();
  if (text == nullptr) return true;
  *error = text;
  std::free(text);
  return false;
}
void PageShowMessage(const std::string& title, const std::string& text) {
  larvium_page_message(title.c_str(), text.c_str());
}
void PageProgramEnded(int code) {
  larvium_page_ended(code);
}
