// Food regrowth: every 128 ticks each land cell may gain a few units up to a
// ceiling that falls with the height of the ground; low ground grows faster.
#include "shell/state/random.h"
#include "shell/state/shell_state.h"
#include "sim/simulation.h"

uint8_t FoodCapacityOfLevel(int level) {
  return level <= 0 ? 0 : static_cast<uint8_t>(255 - 16 * (level - 1));
}

uint8_t FoodCapacity(int cx, int cy) {
  return FoodCapacityOfLevel(TerrainAt(cx, cy));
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

// The same with its five outputs read ahead.  A cell at its ceiling makes no
// try, and one at least four below it makes all four (three gains cannot
// reach the ceiling), so in both cases the draws are counted, not branched
// on; whether a cell may grow goes either way from cell to cell.  A cell one
// to three below, or an output that might be rejected, goes one draw at a
// time.
void RegrowCell(uint8_t& food, int ceiling, int a, RandomStream& rng) {
  const int room = ceiling - food;
  const PeekedDraw d0 = rng.PeekInt(0, static_cast<uint32_t>(a + 1));
  // A full cell only makes its first draw (most cells of a world that is not
  // grazed bare are full); of its bounds only 3 can reject an output.
  if (room <= 0 && (a != 2 || d0.Plain())) {
    rng.Skip(1);
    return;
  }
  const PeekedDraw d1 = rng.PeekInt(1, static_cast<uint32_t>((a + 2) / 2));
  const PeekedDraw d2 = rng.PeekInt(2, static_cast<uint32_t>((a + 5) / 2));
  const PeekedDraw d3 = rng.PeekInt(3, static_cast<uint32_t>((a + 7) / 2));
  const PeekedDraw d4 = rng.PeekInt(4, static_cast<uint32_t>(a + 5));
  // Combined with & and |, not && and ||: no branch on any of them.
  const bool grows = d0.Zero();
  const bool tries = grows & (room >= 4);
  const bool firstPlain = d0.Plain() | (a == 0);  // Random(1) is never rejected
  const bool p1 = d1.Plain(), p2 = d2.Plain(), p3 = d3.Plain(), p4 = d4.Plain();
  const bool triesPlain = p1 & p2 & p3 & p4;
  const bool plain = firstPlain & (triesPlain | !tries);
  if ((!plain) | (grows & (room > 0) & (room < 4))) {
    RegrowCellDrawn(food, ceiling, a, rng);
    return;
  }
  rng.Skip(1 + 4 * static_cast<int>(tries));
  const int gain = int{d1.Zero()} + int{d2.Zero()} + int{d3.Zero()} + int{d4.Zero()};
  food = static_cast<uint8_t>(food + (tries ? gain : 0));
}

}  // namespace

void RegrowFood() {
  // The pass draws through a working copy of the generator, handed back
  // around the user-interface calls (which may draw).
  RandomStream rng;
  for (int x = 0; x < kWorldWidth; ++x) {
    const bool serviceColumn = x % 64 == 0;
    for (int y = 0; y < kWorldHeight; ++y) {
      const int i = CellIndexOf(x, y);
      const int level = Sim.AltMap[i] >> 4;
      if (level != 0) RegrowCell(Sim.FoodMap[i], FoodCapacityOfLevel(level), level / 4, rng);
      if (serviceColumn && level != 0 && Display.serviceUserInterface) {
        rng.Store();
        Display.serviceUserInterface();
        rng.Load();
      }
    }
  }
  rng.Store();
  if (Shell.ViewMode == 1 && Shell.GraphicsOn && Display.drawLiveMap) Display.drawLiveMap();
}
