// One bug's life for one tick, and damage.
#include "program/random.h"
#include "sim/bug_tick.h"
#include "sim/life_seam.h"
#include "sim/lineage.h"
#include "sim/live_counts.h"
#include "sim/simulation.h"

void ReleaseTrackedBug(World& world, int n) {
  const BugRec& b = world.Bugs[n];
  if (Display.followTrackedBug) Display.followTrackedBug(b.x, b.y);
  if (Display.showInspector) Display.showInspector(true);
  if (Display.stopTracking) Display.stopTracking();
}

void DamageBug(World& world, int n, int amount, DeathCause cause) {
  BugRec& b = world.Bugs[n];
  if (b.hp == 0) return;
  b.hp = b.hp < amount ? 0 : static_cast<uint8_t>(b.hp - amount);
  if (b.hp != 0) return;
  NoteBugLeft(world, n);
  NoteLineageDeath(world, n, cause);
  if (LifeEvents.died) LifeEvents.died(world, n, cause);
  ChainRemove(world, n);
  if (n == TrackedBug()) ReleaseTrackedBug(world, n);
}

// Step 7: an idle bug may look around: Random(16) < INT + 4 and then
// Random(8) = 0.  The first test goes either way on about half the ticks, so
// both outputs are read ahead and the second draw counted rather than
// branched on.  Both bounds are powers of two: each draw is the top bits of
// its output and is never rejected.
//
// The bug looks on about 5% of ticks, so the caller's one branch on the
// outcome is well predicted, but not two branches on the tests (the second
// alone fails on one tick in eight).  The outcome is therefore one sign:
// with a = Random(16) - (INT + 4), below 0 when the first test holds, and
// b = Random(8), a + 16 * b is below 0 exactly when a is and b is 0.
bool LooksAround(const TickContext& c, RandomStream& rng) {
  const int a = static_cast<int>(rng.Peek(0) >> 60) - (c.intel + 4);
  // b is passed through an empty asm so that the optimiser does not know it
  // is never negative: knowing it, it splits the sign test back into a
  // branch on a alone, the test that goes either way.
  int b = static_cast<int>(rng.Peek(1) >> 61);
  asm("" : "+r"(b));
  rng.Skip(1 + static_cast<int>(a < 0));
  return a + 16 * b < 0;
}

// Step 8's hunger tests: a plant eater below its hunger level draws
// Random(100), and one more draw for each further 100 below it (Random(70),
// Random(50), Random(20)); any 0 starts foraging.  Whether a bug is hungry
// differs from bug to bug, so the first two outputs are read ahead and the
// draws counted rather than branched on.  Most often neither output would
// draw a 0, and then no test starts foraging whatever the bug's hunger.  The
// rest (an output that would draw a 0 or might be rejected, or a bug 200 or
// more below its level) go one draw at a time.
bool HungerStartsForaging(const TickContext& c, int energy, RandomStream& rng) {
  const int hunger = c.hunger;
  const bool first = (c.diet & 1) & (energy < hunger);
  const bool second = first & (energy < hunger - 100);
  const bool third = second & (energy < hunger - 200);
  const uint32_t high1 = rng.PeekHigh(0), high2 = rng.PeekHigh(1);
  // Lemire's method can reject an output only when the low half of high * n
  // is below n.  (low1 & low2) < 128 holds whenever low1 < 100 or low2 < 70,
  // and otherwise only about once in 1,300 tests.
  const uint32_t low1 = high1 * 100u, low2 = high2 * 70u;
  const bool mayReject = (low1 & low2) < 128u;
  constexpr uint32_t kZero1 = ZeroDrawBelow(100), kZero2 = ZeroDrawBelow(70);
  const bool mayDrawZero = (high1 < kZero1) | (high2 < kZero2);
  // Combined with | rather than ||: one branch, taken on about 6% of tests.
  if (!(mayReject | mayDrawZero | third)) {
    rng.Skip(static_cast<int>(first) + static_cast<int>(second));
    return false;
  }
  if (!first) return false;
  bool forage = rng.Int(100) == 0;
  if (energy < hunger - 100 && rng.Int(70) == 0) forage = true;
  if (energy < hunger - 200 && rng.Int(50) == 0) forage = true;
  if (energy < hunger - 300 && rng.Int(20) == 0) forage = true;
  return forage;
}

namespace {

// Step 8: drop a target that no longer lives; hunger may start foraging.
void CheckTarget(World& world, const TickContext& c, RandomStream& rng) {
  const int n = c.n;
  BugExtRec& e = world.BugExt[n];
  if (e.target > 0 && BugLive(world, e.target)) return;
  e.target = 0;
  if (!((e.action != kMating && e.action != kFleeing) || rng.Int(20) == 0)) return;
  if (HungerStartsForaging(c, world.Bugs[n].energy, rng)) e.action = kForaging;
}

// The inspector refresh test: redraw the changed lines when the tracked bug
// differs from the copy the inspector keeps in slot 0.
void InspectorRefreshTest(World& world) {
  const int t = TrackedBug();
  if (t < 1 || t > kMaxBugs) return;
  const BugRec& b = world.Bugs[t];
  const BugRec& shownB = world.Bugs[0];
  const BugExtRec& e = world.BugExt[t];
  const BugExtRec& shownE = world.BugExt[0];
  if (b.energy != shownB.energy || b.hp != shownB.hp || b.age / 18 != shownB.age / 18 ||
      e.eggs != shownE.eggs || e.action != shownE.action) {
    if (Display.showInspector) Display.showInspector(false);
  }
}

[[gnu::always_inline]] inline void LiveBugTick(World& world, int n, RandomStream& rng) {
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  TickContext c = TickContextOf(world, n);

  const uint32_t tick = world.TickCount;
  if ((tick & 15) == 0) {
    // Eggs (see EggScaleFor for counters that count in units of k egg steps).
    if (GenderOf(world, n) == 0 && e.eggs < EggThreshold(world, n) &&
        b.age > Maturation(world, n) && b.energy > 100) {
      const int k = EggScale(world, n);
      if (k == 1 || (tick / 16) % static_cast<uint32_t>(k) == 0) {
        ++e.eggs;
        b.energy = static_cast<int16_t>(b.energy - 16 * k);
      }
    }
    // Healing, on every eighth of those ticks.
    if ((tick & 127) == 0 && b.hp < MaxHp(world, n) && b.energy > 100) {
      b.energy = static_cast<int16_t>(b.energy - 50);
      ++b.hp;
    }
  }
  // Metabolism and ageing.
  if (b.energy > 0) --b.energy;
  if (b.energy < 0) b.energy = 0;
  if (b.age < 0x7FFFFFFF) ++b.age;

  // The tick draws through the caller's working copy of the generator; it is
  // handed back to world.Rng around every call that draws from it itself or
  // may reach the display (which may draw).
  if (e.target == 0 && (e.action == kResting || e.action == kMoving) && LooksAround(c, rng)) {
    rng.Store();
    // Perceive gets a copy, so that the working values need not live in
    // memory for the rest of the tick.
    TickContext forPerception = c;
    Perceive(world, forPerception);
    rng.Load();
  }
  CheckTarget(world, c, rng);
  RunActionStep(world, c, rng);
  if (c.moved) MoveBug(world, c, rng);

  // Starvation, the energy ceiling, old age.
  if (b.energy <= 0 && rng.Int(150) == 0) {
    rng.Store();
    DamageBug(world, n, 1, DeathCause::kStarvation);
    rng.Load();
  }
  if (b.energy > kLeastMaxEnergy && b.energy > MaxEnergy(world, n)) {
    b.energy = static_cast<int16_t>(MaxEnergy(world, n));
  }
  if (world.Census.LifespanLimit[c.diet] <= b.age && rng.Int(10) == 0) {
    rng.Store();
    DamageBug(world, n, 1, DeathCause::kOldAge);
    rng.Load();
  }
}

// Display upkeep when the previous tick left no spare time, and the
// inspector's refresh test.  Both concern only the tracked bug's tick and
// every 64th bug tick, so they are kept out of the loop.
[[gnu::noinline]] void DisplayUpkeep(World& world, int n) {
  if (ShortOfTime()) {
    if (n == TrackedBug()) {
      if (Display.drawViewport) Display.drawViewport();
    } else if (world.BugTickCount % 64 == 0) {
      if (Display.serviceUserInterface) Display.serviceUserInterface();
    }
  }
  // Tested afresh: the user interface may have changed the tracked bug.
  if (n == TrackedBug()) InspectorRefreshTest(world);
}

// The first bug after n whose tick may need the upkeep: the tracked bug, or
// the one whose tick takes the bug tick count to a multiple of 64 (each live
// bug counts one, so that is at least as many slots on as the count lacks).
// Only the user interface sets the tracked bug to another bug (the display
// and the tick itself set it only to none), and it runs only inside the
// upkeep, after which the loop asks again.
int NextUpkeepAfter(World& world, int n) {
  const int byCount = n + 64 - world.BugTickCount % 64;
  const int tracked = TrackedBug();
  return tracked > n && tracked < byCount ? tracked : byCount;
}

[[gnu::always_inline]] inline void BugTickOn(World& world, int n, RandomStream& rng) {
  ++world.BugTickCount;
  if (world.Bugs[n].hp > 0) LiveBugTick(world, n, rng);
  if ((n == TrackedBug()) | (world.BugTickCount % 64 == 0)) {
    rng.Store();
    DisplayUpkeep(world, n);
    rng.Load();
  }
}

}  // namespace

void BugTick(World& world, int n) {
  RandomStream rng(world.Rng);
  BugTickOn(world, n, rng);
}

// Flattened: the whole bug tick is compiled into the loop, whatever else
// calls its steps (tests, a benchmark), so the generator and the working
// values stay in registers; the rare calls out (perception, hatching) are
// kept out of line where they are defined.
[[gnu::flatten]] void TickEveryBug(World& world) {
  // One working copy of the generator for the whole loop.
  RandomStream rng(world.Rng);
  // The bug ticks between two upkeeps pass it with one comparison, not the
  // upkeep's own tests (about 5% faster).
  int upkeepFrom = NextUpkeepAfter(world, 0);
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (world.Bugs[n].hp == 0) continue;
    ++world.BugTickCount;
    LiveBugTick(world, n, rng);
    if (n >= upkeepFrom) {
      rng.Store();
      DisplayUpkeep(world, n);
      rng.Load();
      upkeepFrom = NextUpkeepAfter(world, n);
    }
  }
}
