/*
 * Defines the shared graphics state and a reset sparing its back buffer.
 */
#include "gfx/gfx_state.h"

#include <cstring>

GfxState Gfx;

void ResetGfxState() {
  uint8_t* back = Gfx.BackBuffer;
  Gfx = GfxState{};
  Gfx.BackBuffer = back;
  if (back) std::memset(back, 0, kScreenBytes);
}
