/*
 * Defines the single Run object and restores its defaults on request.
 */
#include "shell/run_control.h"

RunControl Run;

void ResetRunControl() {
  Run = RunControl{};
}
