#include "program/shell_state.h"

#include <cstdlib>

ShellState Shell;

void ResetShellState() {
  Shell = ShellState{};
}

namespace {
World* gProgramWorld = nullptr;
}  // namespace

void SetProgramWorld(World* world) {
  gProgramWorld = world;
}

World& ProgramWorld() {
  // Only a program that forgot to set its world gets here.
  if (gProgramWorld == nullptr) std::abort();
  return *gProgramWorld;
}
