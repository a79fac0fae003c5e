// The reference's food regrowth pass.
#include "reference_tick.h"

namespace reference {

void RegrowFood() {
  for (int x = 0; x < kWorldWidth; ++x) {
    for (int y = 0; y < kWorldHeight; ++y) {
      const int level = TerrainAt(x, y);
      if (level == 0) continue;
      const int a = level / 4;
      // With level 8, a is 2: the cell is picked when Random(3) gives 0, then tries to grow four
      // times at odds 2, 3, 4 and 7. A full cell skips the inner draw, so its food level affects
      // the generator's sequence.
      if (Random(a + 1) == 0) {
        const int odds[4] = {(a + 2) / 2, (a + 5) / 2, (a + 7) / 2, a + 5};
        for (int i = 0; i < 4; ++i) {
          if (FoodAt(x, y) < FoodCapacity(x, y) && Random(odds[i]) == 0) {
            FoodAt(x, y) = static_cast<uint8_t>(FoodAt(x, y) + 1);
          }
        }
      }
      if (x % 64 == 0) ServiceUserInterface();
    }
  }
  if (Shell.ViewMode == 1 && Shell.GraphicsOn && Display.drawLiveMap) Display.drawLiveMap();
}

}  // namespace reference
