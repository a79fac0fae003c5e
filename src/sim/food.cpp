// Food regrowth: every 128 ticks each land cell may gain a few units up to a
// ceiling that falls with the height of the ground; low ground grows faster.
#include "program/random.h"
#include "sim/simulation.h"

uint8_t FoodCapacityOfLevel(int level) {
  return level <= 0 ? 0 : static_cast<uint8_t>(255 - 16 * (level - 1));
}

uint8_t FoodCapacity(World& world, int cx, int cy) {
  return FoodCapacityOfLevel(TerrainAt(world, cx, cy));
}

namespace {

// A land cell's regrowth one draw at a time: Random(a + 1) = 0 lets the cell
// try four times, each try drawing only while the cell is below its ceiling.
void RegrowCellDrawn(uint8_t& food, int ceiling, int a, RandomStream& rng) {
  if (rng.Int(a + 1) != 0) return;
  const int odds[4] = {(a + 2) / 2, (a + 5) / 2, (a + 7) / 2, a + 5};
  for (int odd : odds) {
    if (food < ceiling && rng.Int(odd) == 0) ++food;
  }
}

// The same with its five outputs read ahead, for the cells of one a, so
// that every bound is a constant.  A cell at its ceiling makes no try, and
// one at least four below it makes all four (three gains cannot reach the
// ceiling), so in both cases the draws are counted, not branched on; whether
// a cell may grow goes either way from cell to cell.  A cell one to three
// below, or an output that Lemire's method would reject, goes one draw at a
// time.
template <int kA>
void RegrowCellOf(uint8_t& food, int ceiling, RandomStream& rng) {
  constexpr uint32_t n0 = kA + 1, n1 = (kA + 2) / 2, n2 = (kA + 5) / 2, n3 = (kA + 7) / 2,
                     n4 = kA + 5;
  const int room = ceiling - food;
  const uint32_t h0 = rng.PeekHigh(0);
  // A full cell only makes its first draw (most cells of a world that is not
  // grazed bare are full).
  if (room <= 0 && DrawAccepted<n0>(h0)) {
    rng.Skip(1);
    return;
  }
  const uint32_t h1 = rng.PeekHigh(1), h2 = rng.PeekHigh(2), h3 = rng.PeekHigh(3),
                 h4 = rng.PeekHigh(4);
  // Combined with & and |, not && and ||: no branch on any of them.
  const bool grows = DrawZero<n0>(h0);
  const bool tries = grows & (room >= 4);
  const bool a0 = DrawAccepted<n0>(h0), a1 = DrawAccepted<n1>(h1), a2 = DrawAccepted<n2>(h2),
             a3 = DrawAccepted<n3>(h3), a4 = DrawAccepted<n4>(h4);
  const bool accepted = a0 & ((a1 & a2 & a3 & a4) | !tries);
  if ((!accepted) | (grows & (room > 0) & (room < 4))) {
    RegrowCellDrawn(food, ceiling, kA, rng);
    return;
  }
  rng.Skip(1 + 4 * static_cast<int>(tries));
  const int gain =
      int{DrawZero<n1>(h1)} + int{DrawZero<n2>(h2)} + int{DrawZero<n3>(h3)} + int{DrawZero<n4>(h4)};
  food = static_cast<uint8_t>(food + (tries ? gain : 0));
}

void RegrowCell(uint8_t& food, int ceiling, int a, RandomStream& rng) {
  switch (a) {
    case 0:
      RegrowCellOf<0>(food, ceiling, rng);
      break;
    case 1:
      RegrowCellOf<1>(food, ceiling, rng);
      break;
    case 2:
      RegrowCellOf<2>(food, ceiling, rng);
      break;
    default:
      RegrowCellOf<3>(food, ceiling, rng);
      break;
  }
}

}  // namespace

void RegrowFood(World& world) {
  {
    // The pass draws through a working copy of the generator, handed back
    // around the user-interface calls (which may draw).
    RandomStream rng(world.Rng);
    for (int x = 0; x < kWorldWidth; ++x) {
      const bool serviceColumn = x % 64 == 0;
      for (int y = 0; y < kWorldHeight; ++y) {
        const int i = CellIndexOf(x, y);
        const int level = world.AltMap[i] >> 4;
        if (level != 0) RegrowCell(world.FoodMap[i], FoodCapacityOfLevel(level), level / 4, rng);
        if (serviceColumn && level != 0 && Display.serviceUserInterface) {
          rng.Store();
          Display.serviceUserInterface();
          rng.Load();
        }
      }
    }
  }
  // The working copy has gone back to world.Rng as it went out of scope, so the
  // redraw may draw too: nothing writes the generator after it.
  if (LiveMapShown() && Display.drawLiveMap) Display.drawLiveMap();
}
