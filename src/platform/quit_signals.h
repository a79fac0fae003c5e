// SIGINT and SIGTERM as quit requests.
//
// The handlers only set a flag; every Platform's QuitRequested() reads it, so
// an interrupt from the terminal or a polite kill reaches the program the same
// way as closing the window: modal screens leave, the main loop quits and saves.
#pragma once

// Installs the handlers for SIGINT and SIGTERM.  Safe to call more than once.
void InstallQuitSignals();

// True once SIGINT or SIGTERM has arrived, until ClearQuitSignal.
bool QuitSignalled();
void ClearQuitSignal();
