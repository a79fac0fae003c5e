// The movement step (one step along the heading, with the world's edges,
// water, the pull of food and the move between cell chains) and the two
// heading functions of chase and flight.
#include <cstdlib>

#include "program/random.h"
#include "sim/bug_tick.h"
#include "sim/simulation.h"

int HeadingToward(World& world, int dx, int dy) {
  dx = static_cast<int16_t>(dx);
  dy = static_cast<int16_t>(dy);
  int h = RandomInt(world, 8);  // always drawn; the result only when dx = dy = 0
  if (dy < 0) h = 0;
  if (dx > 0) h = 2;
  if (dy > 0) h = 4;
  if (dx < 0) h = 6;
  if (dx > 0 && dy < 0) h = 1;
  if (dx > 0 && dy > 0) h = 3;
  if (dx < 0 && dy > 0) h = 5;
  if (dx < 0 && dy < 0) h = 7;
  const int ax = std::abs(dx), ay = std::abs(dy);
  if (dy < 0 && ax < 16 && ay > 30) h = 0;
  if (dx > 0 && ay < 16 && ax > 30) h = 2;
  if (dy > 0 && ax < 16 && ay > 30) h = 4;
  if (dx < 0 && ay < 16 && ax > 30) h = 6;
  return h;
}

int HeadingAway(World& world, int dx, int dy) {
  return (HeadingToward(world, dx, dy) + 4) & 7;
}

namespace {

// Diagonal step per axis: 2 * Speed / 3 rounded to nearest (Speed is even, so
// 2 * Speed / 3 is never a half).
constexpr int DiagonalStep(int speed) {
  return (2 * speed + 1) / 3;
}

// Unit steps of the eight headings, clockwise from north.
constexpr int8_t kHeadingX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int8_t kHeadingY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// One axis of a step along `heading`: the straight step s on the four main
// headings, the diagonal step r on the odd ones, nothing for a heading above 7
// (only a damaged table has one).  Looked up rather than branched on: the
// heading differs from bug to bug, so a switch would mispredict on most steps.
constexpr int StepPart(const int8_t (&unit)[8], int heading, int s, int r) {
  if (heading >= 8) return 0;
  return unit[heading] * ((heading & 1) ? r : s);
}

// The same steps by SPD gene and heading, so that the common step (see
// MoveBug) takes its two lengths from one lookup each.
struct StepTable {
  int8_t x[8][8], y[8][8];  // [SPD gene - 1][heading]
};
constexpr StepTable MakeStepTable() {
  StepTable t{};
  for (int g = 0; g < 8; ++g) {
    const int s = 2 * (g + 1) + 4, r = DiagonalStep(s);
    for (int h = 0; h < 8; ++h) {
      t.x[g][h] = static_cast<int8_t>(StepPart(kHeadingX, h, s, r));
      t.y[g][h] = static_cast<int8_t>(StepPart(kHeadingY, h, s, r));
    }
  }
  return t;
}
constexpr StepTable kSteps = MakeStepTable();

// Cut to an edge: a new random heading, and flight ends there.
void HitEdge(BugRec& b, BugExtRec& e, RandomStream& rng) {
  b.heading = static_cast<uint8_t>(rng.Int(8));
  if (e.action == kFleeing) e.action = kMoving;
}

// The display may use the generator, so it gets it handed back for the call.
void RepaintLiveMapCell(int cx, int cy, RandomStream& rng) {
  if (LiveMapShown() && Display.repaintLiveMapCell) {
    rng.Store();
    Display.repaintLiveMapCell(cx, cy);
    rng.Load();
  }
}

}  // namespace

void MoveBug(World& world, TickContext& c) {
  RandomStream rng(world.Rng);
  MoveBug(world, c, rng);
}

void MoveBug(World& world, TickContext& c, RandomStream& rng) {
  const int n = c.n;
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  if (b.energy > 0) --b.energy;

  // Most steps stay inside the bug's own land cell and the playable range.
  // For those, each axis test below looks at the start cell (land: no new
  // heading), no edge is met, and the food of the two cells is the same (no
  // pull): the step just moves the bug, with no draw.
  {
    const unsigned heading = b.heading;
    const int x = b.x, y = b.y;
    if (heading < 8) {
      const unsigned gene = (world.BugExt[n].genes >> 12) & 7;
      const int nx = x + kSteps.x[gene][heading], ny = y + kSteps.y[gene][heading];
      const bool inRange = static_cast<unsigned>(nx - kMinPos) <= kMaxPosX - kMinPos &&
                           static_cast<unsigned>(ny - kMinPos) <= kMaxPosY - kMinPos;
      // nx is in x's cell and inside the range, so the start cell is inside the grid.
      if (inRange && ((nx ^ x) | (ny ^ y)) < 128 &&
          (world.AltMap[CellIndexOf(x / 128, y / 128)] >> 4) != 0) {
        b.x = static_cast<uint16_t>(nx);
        b.y = static_cast<uint16_t>(ny);
        if (n == TrackedBug() && Display.followTrackedBug) Display.followTrackedBug(nx, ny);
        return;
      }
    }
  }

  const int s = Speed(world, n);
  const int r = DiagonalStep(s);
  const int x = b.x, y = b.y;
  int nx = x, ny = y;

  nx += StepPart(kHeadingX, b.heading, s, r);
  if (nx < kMinPos) {
    nx = kMinPos;
    HitEdge(b, e, rng);
  } else if (nx > kMaxPosX) {
    nx = kMaxPosX;
    HitEdge(b, e, rng);
  }
  if (TerrainAt(world, nx / 128, y / 128) == 0) {
    nx = x;
    b.heading = static_cast<uint8_t>(rng.Int(8));
  }

  ny += StepPart(kHeadingY, b.heading, s, r);  // as the heading now stands
  if (ny < kMinPos) {
    ny = kMinPos;
    HitEdge(b, e, rng);
  } else if (ny > kMaxPosY) {
    ny = kMaxPosY;
    HitEdge(b, e, rng);
  }
  if (TerrainAt(world, x / 128, ny / 128) == 0) {
    ny = y;
    b.heading = static_cast<uint8_t>(rng.Int(8));
  }

  // Food pull: a bug on richer ground may turn back from poorer ground.
  const int here = world.FoodMap[CellIndexOf(x / 128, y / 128)];  // the start cell
  const int there = world.FoodMap[CellIndexOf(nx / 128, ny / 128)];
  if (here > there && rng.Int(4) == 0 && there < 2 * c.intel + 4) {
    nx = x;
    ny = y;
    e.action = static_cast<uint8_t>(rng.Int(2));
    b.heading = static_cast<uint8_t>((b.heading + 3 + rng.Int(3)) & 7);
  }

  if (nx / 128 != x / 128 || ny / 128 != y / 128) {
    ChainRemove(world, n);
    RepaintLiveMapCell(x / 128, y / 128, rng);
    b.x = static_cast<uint16_t>(nx);
    b.y = static_cast<uint16_t>(ny);
    ChainInsert(world, n);
    if (b.hp > 0) RepaintLiveMapCell(nx / 128, ny / 128, rng);
  } else {
    b.x = static_cast<uint16_t>(nx);
    b.y = static_cast<uint16_t>(ny);
  }

  if (n == TrackedBug() && Display.followTrackedBug) Display.followTrackedBug(b.x, b.y);
}
