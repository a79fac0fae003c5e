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

void RegrowFood() {
  // The pass draws through a working copy of the generator, handed back
  // around the user-interface calls (which may draw).
  RandomStream rng;
  for (int x = 0; x < kWorldWidth; ++x) {
    const bool serviceColumn = x % 64 == 0;
    for (int y = 0; y < kWorldHeight; ++y) {
      const int i = CellIndexOf(x, y);
      const int level = Sim.AltMap[i] >> 4;
      if (level != 0) {
        const int a = level / 4;
        if (rng.Int(a + 1) == 0) {
          const int ceiling = FoodCapacityOfLevel(level);
          uint8_t& food = Sim.FoodMap[i];
          // Each try draws only while the cell is below its ceiling.
          const int odds[4] = {(a + 2) / 2, (a + 5) / 2, (a + 7) / 2, a + 5};
          for (int odd : odds) {
            if (food < ceiling && rng.Int(odd) == 0) ++food;
          }
        }
      }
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
