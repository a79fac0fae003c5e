// The fractal height field: recursive midpoint displacement (a plasma
// fractal) into a rectangle of any byte image with a given row stride.
//
// Every height it computes is 1..255; 0 marks a point not computed yet, and a
// point is computed only while it holds 0, so heights already in the image are
// kept and the field is built around them.  Map generation draws the field
// straight into the visible screen and reads it back from there.
#pragma once

#include <cstdint>

#include "sim/world.h"

struct HeightFieldState {
  uint8_t* target = nullptr;               // first byte of the image (start-up: the screen)
  uint16_t stride = 320;                   // bytes per image row
  double roughness = 1.0;                  // scale of every displacement
  bool wrap = false;                       // copy left column / top row to right / bottom
  int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // rectangle of the current run
};

extern HeightFieldState HeightField;

// Start-up values: target is the screen when a platform is installed.
void ResetHeightField();

// Fills the rectangle (inclusive corners, x1 <= x2, y1 <= y2).  The caller
// guarantees the rectangle lies inside the image.  Draws RandomInt in a fixed
// order: the four corners, then one draw per computed edge midpoint.
void GenerateHeightField(World& world, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                         uint8_t* target, uint16_t stride, bool clear, double roughness, bool wrap);
