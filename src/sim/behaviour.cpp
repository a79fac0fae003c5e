// One bug's life for one tick, and the operations the behaviour rules share:
// damage, the nearest visible bug and the distance between bugs.
#include <cstdlib>

#include "shell/state/random.h"
#include "shell/state/shell_state.h"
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

void ReleaseTrackedBug(int n) {
  const BugRec& b = Sim.Bugs[n];
  Shell.ViewX = static_cast<int16_t>(b.x / 4);
  Shell.ViewY = static_cast<int16_t>(b.y / 4);
  if (Display.showInspector) Display.showInspector(true);
  Shell.TrackedBug = 0;
}

void DamageBug(int n, int amount) {
  BugRec& b = Sim.Bugs[n];
  if (b.hp == 0) return;
  b.hp = b.hp < amount ? 0 : static_cast<uint8_t>(b.hp - amount);
  if (b.hp != 0) return;
  ChainRemove(n);
  if (n == Shell.TrackedBug) ReleaseTrackedBug(n);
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

// Step 7: an idle bug may look around (the two draws of LooksAround), notice
// the nearest bug and pick it as prey or mate.  Most bugs do not look around
// on a given tick, so that test stays in the tick and the rest of the step,
// with its search, is only called for those that do.
bool LooksAround(const TickContext& c, RandomStream& rng) {
  return rng.Int(16) < c.intel + 4 && rng.Int(8) == 0;
}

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

// Step 8: drop a target that no longer lives; hunger may start foraging.
void CheckTarget(const TickContext& c, RandomStream& rng) {
  const int n = c.n;
  BugRec& b = Sim.Bugs[n];
  BugExtRec& e = Sim.BugExt[n];
  if (e.target > 0 && BugLive(e.target)) return;
  e.target = 0;
  if (!((e.action != kMating && e.action != kFleeing) || rng.Int(20) == 0)) return;
  // Only plant eaters below their hunger level can pass a test.
  const int energy = b.energy;
  const int hunger = c.hunger;
  if (!(c.diet & 1) || energy >= hunger) return;
  bool forage = rng.Int(100) == 0;
  if (energy < hunger - 100 && rng.Int(70) == 0) forage = true;
  if (energy < hunger - 200 && rng.Int(50) == 0) forage = true;
  if (energy < hunger - 300 && rng.Int(20) == 0) forage = true;
  if (forage) e.action = kForaging;
}

// The inspector refresh test: redraw the changed lines when the tracked bug
// differs from the copy the inspector keeps in slot 0.
void InspectorRefreshTest() {
  const int t = Shell.TrackedBug;
  if (t < 1 || t > kMaxBugs) return;
  const BugRec& b = Sim.Bugs[t];
  const BugRec& shownB = Sim.Bugs[0];
  const BugExtRec& e = Sim.BugExt[t];
  const BugExtRec& shownE = Sim.BugExt[0];
  if (b.energy != shownB.energy || b.hp != shownB.hp || b.age / 18 != shownB.age / 18 ||
      e.eggs != shownE.eggs || e.action != shownE.action) {
    if (Display.showInspector) Display.showInspector(false);
  }
}

void LiveBugTick(int n) {
  BugRec& b = Sim.Bugs[n];
  BugExtRec& e = Sim.BugExt[n];
  // Metabolism and ageing below leave the position alone, so the start cell
  // is the one taken here.
  TickContext c = TickContextOf(n);

  const uint32_t tick = static_cast<uint32_t>(Shell.TickCount);
  // Eggs (see EggScaleFor for counters that count in units of k egg steps).
  if ((tick & 15) == 0 && GenderOf(n) == 0 && e.eggs < EggThreshold(n) && b.age > Maturation(n) &&
      b.energy > 100) {
    const int k = EggScale(n);
    if ((tick / 16) % static_cast<uint32_t>(k) == 0) {
      ++e.eggs;
      b.energy = static_cast<int16_t>(b.energy - 16 * k);
    }
  }
  // Healing.
  if ((tick & 127) == 0 && b.hp < MaxHp(n) && b.energy > 100) {
    b.energy = static_cast<int16_t>(b.energy - 50);
    ++b.hp;
  }
  // Metabolism and ageing.
  if (b.energy > 0) --b.energy;
  if (b.energy < 0) b.energy = 0;
  if (b.age < 0x7FFFFFFF) ++b.age;

  // The whole tick draws through one local copy of the generator; it is
  // handed back to Rng around every call that draws through Rng itself or
  // may reach the display (which may draw).
  RandomStream rng;
  if (e.target == 0 && (e.action == kResting || e.action == kMoving) && LooksAround(c, rng)) {
    rng.Store();
    Perceive(c);
    rng.Load();
  }
  CheckTarget(c, rng);
  RunActionStep(c, rng);
  if (c.moved) MoveBug(c, rng);

  // Starvation, the energy ceiling, old age.
  if (b.energy <= 0 && rng.Int(150) == 0) {
    rng.Store();
    DamageBug(n, 1);
    rng.Load();
  }
  if (b.energy > c.maxEnergy) b.energy = static_cast<int16_t>(c.maxEnergy);
  if (Census.LifespanLimit[c.diet] <= b.age && rng.Int(10) == 0) {
    rng.Store();
    DamageBug(n, 1);
    rng.Load();
  }
}

}  // namespace

void BugTick(int n) {
  ++Sim.BugTickCount;
  if (Sim.Bugs[n].hp > 0) LiveBugTick(n);

  // Display upkeep when the previous tick left no spare time.
  if (Shell.IdleCount < 2) {
    if (n == Shell.TrackedBug) {
      if (Display.drawViewport) Display.drawViewport();
    } else if (Sim.BugTickCount % 64 == 0) {
      if (Display.serviceUserInterface) Display.serviceUserInterface();
    }
  }
  // Tested afresh: the user interface may have changed the tracked bug.
  if (n == Shell.TrackedBug) InspectorRefreshTest();
}
