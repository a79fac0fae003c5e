// A world of a test's own.
#pragma once

#include <memory>

#include "program/shell_state.h"
#include "sim/world.h"

// A world of a test's own: on the heap (it is large), and the program's
// world for the test's hooks, which stand in for the screens.
struct OwnWorld {
  OwnWorld() { SetProgramWorld(store.get()); }
  ~OwnWorld() { SetProgramWorld(nullptr); }
  std::unique_ptr<World> store = std::make_unique<World>();
};
