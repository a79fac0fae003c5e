// SIGINT, SIGTERM and SIGHUP as quit requests.
//
// The handlers only set a flag; every Platform's QuitRequested() reads it, so
// an interrupt from the terminal, a polite kill or a closed terminal reaches
// the program the same way as closing the window: modal screens leave, the
// main loop quits and saves, and before a world exists the program ends.
#pragma once

// Installs the handlers for SIGINT, SIGTERM and SIGHUP, and ignores SIGPIPE,
// so that output to a closed pipe is a failed write the program reports
// rather than a silent end.  Safe to call more than once.
void InstallQuitSignals();

// True once one of those signals has arrived, until ClearQuitSignal.
bool QuitSignalled();
void ClearQuitSignal();
// The name of the last of those signals ("SIGTERM"), empty when none came.
const char* QuitSignalName();
