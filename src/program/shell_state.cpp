/*
 * Defines the single Shell object and resets it by assigning a default-built one.
 */
#include "program/shell_state.h"

ShellState Shell;

void ResetShellState() { Shell = ShellState{}; }
