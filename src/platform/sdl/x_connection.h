// The window's X connection going away for good (the X server ended, or the
// network to it broke).
//
// The X library then calls its I/O error handler and ends the process from
// inside whatever call found the break; nothing after that call runs.  So the
// handler installed here runs the program's own last action first (the
// platform's displayLost, which saves the world once one exists) and ends the
// program with the code that action returns.
#pragma once

// Installs the handler when the video driver is X11; does nothing otherwise
// or in a build without the X library.  Safe to call more than once.
void WatchXConnection();
