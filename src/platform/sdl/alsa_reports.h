// The ALSA library, which SDL's audio loads, reports every step of an open
// that fails on standard error by itself: eight lines on a machine without a
// sound card, for what the program says in one.  While the device is opened
// those reports are turned off.
#pragma once

// Turns the library's own error reports off (when the library is there at
// all), or back on.  The library stays loaded from the first call on, so that
// SDL's own loading of it finds the same one, with the reports as set here.
void SetAlsaReportsQuiet(bool quiet);
