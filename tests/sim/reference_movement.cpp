// The reference's movement step and heading functions.
#include <cmath>
#include <cstdlib>

#include "reference_tick.h"

namespace reference {

int HeadingToward(int dx, int dy) {
  int h = Random(8);
  if (dy < 0) h = 0;
  if (dx > 0) h = 2;
  if (dy > 0) h = 4;
  if (dx < 0) h = 6;
  if (dx > 0 && dy < 0) h = 1;
  if (dx > 0 && dy > 0) h = 3;
  if (dx < 0 && dy > 0) h = 5;
  if (dx < 0 && dy < 0) h = 7;
  if (dy < 0 && std::abs(dx) < 16 && std::abs(dy) > 30) h = 0;
  if (dx > 0 && std::abs(dy) < 16 && std::abs(dx) > 30) h = 2;
  if (dy > 0 && std::abs(dx) < 16 && std::abs(dy) > 30) h = 4;
  if (dx < 0 && std::abs(dy) < 16 && std::abs(dx) > 30) h = 6;
  return h;
}

int HeadingAway(int dx, int dy) {
  return (HeadingToward(dx, dy) + 4) % 8;
}

namespace {

// A step cut at an edge: a new heading, and a fleeing bug gives up.
void AtEdge(int n) {
  World& world = ProgramWorld();
  world.Bugs[n].heading = static_cast<uint8_t>(Random(8));
  if (world.BugExt[n].action == kFleeing) world.BugExt[n].action = kMoving;
}

void RepaintCell(int cx, int cy) {
  if (Shell.ViewMode == 1 && Shell.GraphicsOn && Display.repaintLiveMapCell) {
    Display.repaintLiveMapCell(cx, cy);
  }
}

}  // namespace

void MovementStep(int n, TickValues& v) {
  World& world = ProgramWorld();
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  const int s = v.speed;
  const int r = static_cast<int>(std::lround(2.0 * s / 3.0));
  // 1.
  if (b.energy > 0) b.energy = static_cast<int16_t>(b.energy - 1);
  // 2.
  const int x = b.x, y = b.y;
  int nx = x, ny = y;
  // 3. East-west.
  switch (b.heading) {
    case 1:
    case 3:
      nx = nx + r;
      break;
    case 2:
      nx = nx + s;
      break;
    case 5:
    case 7:
      nx = nx - r;
      break;
    case 6:
      nx = nx - s;
      break;
    default:
      break;
  }
  // 4. West and east edges.
  if (nx < 22) {
    nx = 22;
    AtEdge(n);
  }
  if (nx > 31968) {
    nx = 31968;
    AtEdge(n);
  }
  // 5. Water.
  if (TerrainAt(nx / 128, y / 128) == 0) {
    nx = x;
    b.heading = static_cast<uint8_t>(Random(8));
  }
  // 6. North-south, by the heading as it now stands.
  switch (b.heading) {
    case 0:
      ny = ny - s;
      break;
    case 1:
    case 7:
      ny = ny - r;
      break;
    case 3:
    case 5:
      ny = ny + r;
      break;
    case 4:
      ny = ny + s;
      break;
    default:
      break;
  }
  // 7. North and south edges.
  if (ny < 22) {
    ny = 22;
    AtEdge(n);
  }
  if (ny > 23008) {
    ny = 23008;
    AtEdge(n);
  }
  // 8. Water, in the column of the old x.
  if (TerrainAt(x / 128, ny / 128) == 0) {
    ny = y;
    b.heading = static_cast<uint8_t>(Random(8));
  }
  // 9. Food pull.
  const int here = FoodAt(v.ox, v.oy);
  const int there = FoodAt(nx / 128, ny / 128);
  if (here > there && Random(4) == 0 && there < 2 * v.intel + 4) {
    nx = x;
    ny = y;
    e.action = static_cast<uint8_t>(Random(2));
    b.heading = static_cast<uint8_t>((b.heading + 3 + Random(3)) % 8);
  }
  // 10. The move, from one cell chain to another.
  if (nx / 128 != x / 128 || ny / 128 != y / 128) {
    ChainRemove(n);
    RepaintCell(x / 128, y / 128);
    b.x = static_cast<uint16_t>(nx);
    b.y = static_cast<uint16_t>(ny);
    ChainInsert(n);
    if (b.hp > 0) RepaintCell(nx / 128, ny / 128);
  } else {
    b.x = static_cast<uint16_t>(nx);
    b.y = static_cast<uint16_t>(ny);
  }
  // 11. The camera follows the tracked bug.
  if (n == Shell.TrackedBug) {
    Shell.ViewX = static_cast<int16_t>(b.x / 4);
    Shell.ViewY = static_cast<int16_t>(b.y / 4);
  }
}

}  // namespace reference
