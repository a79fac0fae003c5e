// What a bug notices: the distance between bugs, the nearest visible bug and
// the choice of prey or mate when an idle bug looks around.
#include <cstdlib>

#include "shell/state/random.h"
#include "sim/bug_tick.h"
#include "sim/simulation.h"

int16_t ChebyshevDistance(int32_t dx, int32_t dy) {
  const int32_t ax = std::abs(dx), ay = std::abs(dy);
  return static_cast<int16_t>(ax > ay ? ax : ay);
}

int BugDistance(int n, int t) {
  const BugRec& a = Sim.Bugs[n];
  const BugRec& b = Sim.Bugs[t];
  return ChebyshevDistance(static_cast<int16_t>(b.x - a.x), static_cast<int16_t>(b.y - a.y));
}

namespace {

// The widest search box: vision ranges up to 384, so 3 cells each way.
constexpr int kMaxSearchCells = 7 * 7;

// The chain heads of the occupied cells of columns x0..x1, rows y0..y1, in
// scan order (x outer, y inner).  Most cells are empty, so the heads are
// gathered without a branch per cell and only the occupied ones are walked.
int OccupiedHeads(int x0, int x1, int y0, int y1, int16_t heads[kMaxSearchCells]) {
  int count = 0;
  for (int x = x0; x <= x1; ++x) {
    const int column = CellIndexOf(x, 0);  // inside the grid by the bounds
    for (int y = y0; y <= y1; ++y) {
      const int cell = column + y;
      const int u = ((Sim.AltMap[cell] & 0x0F) << 8) | Sim.BugMap[cell];
      heads[count] = static_cast<int16_t>(u);
      count += u >= 1 && u <= kMaxBugs;
    }
  }
  return count;
}

}  // namespace

int FindNearestBug(int n) {
  const BugRec& self = Sim.Bugs[n];
  const int vision = VisionRange(n);
  const int r = vision / 128;
  const int cx = self.x / 128, cy = self.y / 128;
  const int x0 = cx - r < 0 ? 0 : cx - r;
  const int x1 = cx + r > kWorldWidth - 1 ? kWorldWidth - 1 : cx + r;
  const int y0 = cy - r < 0 ? 0 : cy - r;
  const int y1 = cy + r > kWorldHeight - 1 ? kWorldHeight - 1 : cy + r;
  int16_t heads[kMaxSearchCells];
  const int occupied = OccupiedHeads(x0, x1, y0, y1, heads);
  int best = 0;
  // A bug is taken when it is nearer than both the vision range and the best
  // so far; starting the best distance at the range makes that one test.
  int bestDistance = vision;
  for (int i = 0; i < occupied; ++i) {
    int u = heads[i];
    // At most 200 bugs per chain, so a damaged chain cannot hang the scan.
    for (int visited = 0; visited < 200 && u >= 1 && u <= kMaxBugs; ++visited) {
      const BugRec& other = Sim.Bugs[u];
      if (u != n && other.hp > 0) {
        const int d = ChebyshevDistance(static_cast<int16_t>(other.x - self.x),
                                        static_cast<int16_t>(other.y - self.y));
        if (d < bestDistance) {
          best = u;
          bestDistance = d;
        }
      }
      u = Sim.BugExt[u].chainNext;
    }
  }
  return best;
}

namespace {

bool IsAdult(int n) {
  return Sim.Bugs[n].age >= Maturation(n);
}

}  // namespace

void Perceive(TickContext& c) {
  const int n = c.n;
  BugRec& b = Sim.Bugs[n];
  BugExtRec& e = Sim.BugExt[n];
  const int u = FindNearestBug(n);
  if (u == 0) return;
  const int diet = c.diet, uDiet = DietOf(u);
  const int gender = GenderOf(n), uGender = GenderOf(u);

  if (diet & 2) {  // hunts
    if ((b.energy < c.hunger || RandomInt(32) == 0) &&
        (uDiet == kAbnormal || uDiet == kHerbivore || RandomInt(4) == 0 || b.energy < 100) &&
        (uDiet != diet || uGender == gender)) {
      e.target = static_cast<int16_t>(u);
      e.action = kAttacking;
      if (BugDistance(n, u) <= VisionRange(u) && RandomInt(20) < GeneINT(u)) {
        Sim.BugExt[u].target = static_cast<int16_t>(n);
        Sim.BugExt[u].action = kFleeing;
      }
    }
  }

  // Courtship; never picks the bug that hunting just picked (that needs a
  // different diet or the same gender).
  if (!(gender == 1 || (diet == kCarnivore && EggFertile(n)))) return;
  if (!(uGender != gender && IsAdult(n) && uDiet == diet)) return;
  bool court;
  if (c.intel <= 2) {
    court = RandomInt(2) == 0;
  } else if (c.intel <= 4) {
    court = true;
  } else if (c.intel <= 7) {
    court = IsAdult(u);
  } else {
    court = EggFertile(u) || (uGender == 1 && IsAdult(u));
  }
  if (court) {
    e.target = static_cast<int16_t>(u);
    e.action = kMating;
  }
}
