#include "worldgen/height_field.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gfx/gfx_state.h"
#include "sim/world.h"

HeightFieldState HeightField;

void ResetHeightField() {
  HeightField = HeightFieldState{};
  HeightField.target = PlatformInstalled() ? ScreenMem() : nullptr;
}

namespace {

uint8_t& PointAt(int x, int y) {
  return HeightField.target[static_cast<long>(y) * HeightField.stride + x];
}

int HeightAt(int x, int y) {
  return PointAt(x, y);
}

// In wrap mode a point stored on the run's left column or top row is copied
// to the opposite edge, so that edge later finds it computed and keeps it.
// Only those two copies are made, never the other way round.
void PutHeight(int x, int y, int h) {
  PointAt(x, y) = static_cast<uint8_t>(h);
  if (!HeightField.wrap) return;
  if (x == HeightField.x1) PointAt(HeightField.x2, y) = static_cast<uint8_t>(h);
  if (y == HeightField.y1) PointAt(x, HeightField.y2) = static_cast<uint8_t>(h);
}

// The midpoint (x, y) of the edge (xa, ya)-(xb, yb): the ends' average plus a
// random step that shrinks with the distance to the second end.
int DisplaceMidpoint(World& world, int x, int y, int xa, int ya, int xb, int yb) {
  const int d = std::max(std::abs(x - xb), std::abs(y - yb));
  const double s = d / 50.0;
  const int r = RandomInt(world, 255) - 127;
  const int average = (HeightAt(xa, ya) + HeightAt(xb, yb)) / 2;
  // std::round takes halves away from zero, as this field always has.
  const double step = std::round(static_cast<double>(r) * s * HeightField.roughness);
  const double v = std::clamp(average + step, 1.0, 255.0);
  const int h = static_cast<int>(v);
  PutHeight(x, y, h);
  return h;
}

int EdgeMidpoint(World& world, int x, int y, int xa, int ya, int xb, int yb) {
  const int h = HeightAt(x, y);
  return h != 0 ? h : DisplaceMidpoint(world, x, y, xa, ya, xb, yb);
}

void SubdivideRect(World& world, int x1, int y1, int x2, int y2) {
  if (x2 - x1 <= 1 && y2 - y1 <= 1) return;
  const int mx = (x1 + x2) >> 1;  // halving rounds down
  const int my = (y1 + y2) >> 1;
  const int top = EdgeMidpoint(world, mx, y1, x1, y1, x2, y1);
  const int right = EdgeMidpoint(world, x2, my, x2, y1, x2, y2);
  const int bottom = EdgeMidpoint(world, mx, y2, x1, y2, x2, y2);
  const int left = EdgeMidpoint(world, x1, my, x1, y1, x1, y2);
  // The centre averages the values taken above, even where a wrap copy has
  // since changed one of those points.
  if (HeightAt(mx, my) == 0) PutHeight(mx, my, (top + right + bottom + left) / 4);
  SubdivideRect(world, x1, y1, mx, my);
  SubdivideRect(world, mx, y1, x2, my);
  SubdivideRect(world, x1, my, mx, y2);
  SubdivideRect(world, mx, my, x2, y2);
}

void ClearRect(int x1, int y1, int x2, int y2) {
  for (int x = x1; x <= x2; ++x)
    for (int y = y1; y <= y2; ++y) PointAt(x, y) = 0;
}

}  // namespace

void GenerateHeightField(World& world, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                         uint8_t* target, uint16_t stride, bool clear, double roughness,
                         bool wrap) {
  HeightField.target = target;
  HeightField.stride = stride;
  HeightField.roughness = roughness;
  HeightField.wrap = wrap;
  if (clear) ClearRect(x1, y1, x2, y2);
  HeightField.x1 = x1;
  HeightField.y1 = y1;
  HeightField.x2 = x2;
  HeightField.y2 = y2;
  // One draw per corner, in this order; in wrap mode the later corners
  // overwrite the copies the earlier ones made.
  PutHeight(x1, y1, RandomInt(world, 256));
  PutHeight(x1, y2, RandomInt(world, 256));
  PutHeight(x2, y1, RandomInt(world, 256));
  PutHeight(x2, y2, RandomInt(world, 256));
  SubdivideRect(world, x1, y1, x2, y2);
}
