// The reference's bug tick: eggs, healing, metabolism, ageing, perception,
// the target check, the action and movement steps, the end of the tick and
// the display upkeep; with damage and the nearest-bug search.
#include "reference_tick.h"

namespace reference {

// One simulation tick gives each live slot its turn in rising order, then redraws, advances the
// clock and does the periodic upkeep of the world. A bug's turn first settles its body (eggs,
// healing, energy, age), then what it perceives and whether its target still lives, and only then
// acts and moves, so a decision takes effect in the same turn. The working values filled in at the
// start are handed on to the action and movement steps. Deaths in this code go through DamageBug,
// which also lets go of a tracked bug.
void DrawViewport() {
  if (Display.drawViewport) Display.drawViewport();
}
void ServiceUserInterface() {
  if (Display.serviceUserInterface) Display.serviceUserInterface();
}

// A bug already at 0 is left alone, so one death is counted and unchained once, even if two steps
// of a tick strike the same bug.
void DamageBug(int n, int amount) {
  World& world = ProgramWorld();
  BugRec& b = world.Bugs[n];
  if (b.hp == 0) return;
  // hp is an unsigned byte: 3 - 5 would wrap to 254, so larger damage is cut to 0.
  if (b.hp < amount) {
    b.hp = 0;
  } else {
    b.hp = static_cast<uint8_t>(b.hp - amount);
  }
  if (b.hp != 0) return;
  ++Seen.deaths;
  ChainRemove(n);
  if (n == Shell.TrackedBug) {
    Shell.ViewX = static_cast<int16_t>(b.x / 4);
    Shell.ViewY = static_cast<int16_t>(b.y / 4);
    // Called while TrackedBug still names the dead bug; it is cleared only afterwards.
    if (Display.showInspector) Display.showInspector(true);
    Shell.TrackedBug = 0;
    ++Seen.trackedReleased;
  }
}

int FindNearestBug(int n) {
  World& world = ProgramWorld();
  const int vision = VisionRange(n);
  const int r = vision / 128;
  const int cx = world.Bugs[n].x / 128, cy = world.Bugs[n].y / 128;
  // The box is whole cells, clipped to the map. A vision of 160 gives r = 1, so a bug two columns
  // away goes unseen even at a distance of 129.
  const int xFrom = cx - r < 0 ? 0 : cx - r, xTo = cx + r > 249 ? 249 : cx + r;
  const int yFrom = cy - r < 0 ? 0 : cy - r, yTo = cy + r > 179 ? 179 : cy + r;
  int best = 0;
  int bestDistance = 1 << 30;
  for (int x = xFrom; x <= xTo; ++x) {
    for (int y = yFrom; y <= yTo; ++y) {
      int visited = 0;
      // The limit of 200 links also ends a chain that loops.
      for (int u = CellHead(x, y); u != 0 && visited < 200; u = world.BugExt[u].chainNext) {
        ++visited;
        if (u == n || world.Bugs[u].hp == 0) continue;
        const int d = DistanceBetween(n, u);
        // Both tests are strict: a bug exactly at the vision range is not seen, and in a tie the
        // first one found stays.
        if (d < vision && d < bestDistance) {
          best = u;
          bestDistance = d;
        }
      }
    }
  }
  return best;
}

namespace {

// Step 7, once the bug has decided to look around.
void Perceive(int n, const TickValues& v) {
  World& world = ProgramWorld();
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  const int u = FindNearestBug(n);
  if (u == 0) return;
  const int diet = DietOf(n);

  // Hunting.
  if (diet == kCarnivore || diet == kOmnivore) {
    // A hungry bug skips the Random(32) draw.
    if (b.energy < HungerLevel(n) || Random(32) == 0) {
      if (DietOf(u) == kAbnormal || DietOf(u) == kHerbivore || Random(4) == 0 || b.energy < 100) {
        // Spares a bug of the same diet and the other gender.
        if (DietOf(u) != diet || Gender(u) == Gender(n)) {
          e.target = static_cast<int16_t>(u);
          e.action = kAttacking;
          // The prey flees only if it can see the hunter; an INT of 5 then gives 5 chances in 20.
          if (DistanceBetween(n, u) <= VisionRange(u) && Random(20) < INT(u)) {
            world.BugExt[u].target = static_cast<int16_t>(n);
            world.BugExt[u].action = kFleeing;
          }
        }
      }
    }
  }

  // Courtship.
  if (!(Gender(n) == 1 || (diet == kCarnivore && EggFertile(n)))) return;
  // These are just the pairs that hunting spares, so courting cannot overwrite a hunt begun above.
  if (!(Gender(u) != Gender(n) && Adult(n) && DietOf(u) == diet)) return;
  bool court = false;
  if (v.intel <= 2) {
    court = Random(2) == 0;
  } else if (v.intel <= 4) {
    court = true;
  } else if (v.intel <= 7) {
    court = Adult(u);
  } else {
    court = EggFertile(u) || (Gender(u) == 1 && Adult(u));
  }
  if (court) {
    e.target = static_cast<int16_t>(u);
    e.action = kMating;
  }
}

// Step 8.
void CheckTarget(int n) {
  World& world = ProgramWorld();
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  if (e.target > 0 && Live(e.target)) return;
  e.target = 0;
  // A bug that was mating or fleeing gets on to the hunger tests only one time in 20.
  if (!((e.action != kMating && e.action != kFleeing) || Random(20) == 0)) return;
  const bool eatsPlants = (DietOf(n) & 1) != 0;
  const int hunger = HungerLevel(n);
  // A hit does not stop the later tests, so the number of draws depends on energy alone: with
  // hunger 3000 and energy 2750 there are three, of 100, 70 and 50.
  if (b.energy < hunger && eatsPlants && Random(100) == 0) e.action = kForaging;
  if (b.energy < hunger - 100 && eatsPlants && Random(70) == 0) e.action = kForaging;
  if (b.energy < hunger - 200 && eatsPlants && Random(50) == 0) e.action = kForaging;
  if (b.energy < hunger - 300 && eatsPlants && Random(20) == 0) e.action = kForaging;
}

void InspectorRefreshTest() {
  World& world = ProgramWorld();
  const int t = Shell.TrackedBug;
  if (t <= 0) return;
  const BugRec& b = world.Bugs[t];
  const BugExtRec& e = world.BugExt[t];
  const BugRec& shownB = world.Bugs[0];
  const BugExtRec& shownE = world.BugExt[0];
  // Slot 0 is the copy compared against; dividing age by 18 keeps ageing from forcing a refresh
  // every tick.
  if (b.energy != shownB.energy || b.hp != shownB.hp || b.age / 18 != shownB.age / 18 ||
      e.eggs != shownE.eggs || e.action != shownE.action) {
    if (Display.showInspector) Display.showInspector(false);
  }
}

void LiveBugTick(int n) {
  World& world = ProgramWorld();
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];

  // 1. The working values.
  TickValues v;
  v.str = STR(n);
  v.con = CON(n);
  v.dex = DEX(n);
  v.intel = INT(n);
  v.vision = VisionRange(n);
  v.speed = Speed(n);

  // 2. Eggs.
  if (world.TickCount % 16 == 0 && Gender(n) == 0 && !EggFertile(n) && b.age > Maturation(n) &&
      b.energy > 100) {
    const int k = EggUnit(n);
    // With k = 3 the egg comes every 48 ticks and costs 48 energy, one unit per tick on average.
    if ((world.TickCount / 16) % k == 0) {
      e.eggs = static_cast<uint8_t>(e.eggs + 1);
      b.energy = static_cast<int16_t>(b.energy - 16 * k);
      ++Seen.eggSteps;
      if (k > 1) ++Seen.countedEggStepsAbove255;
    }
  }
  // 3. Healing.
  if (world.TickCount % 128 == 0 && b.hp < MaxHp(n) && b.energy > 100) {
    b.energy = static_cast<int16_t>(b.energy - 50);
    b.hp = static_cast<uint8_t>(b.hp + 1);
  }
  // 4. Metabolism.
  if (b.energy > 0) b.energy = static_cast<int16_t>(b.energy - 1);
  // An egg may cost more than the bug has, which leaves energy negative until here.
  if (b.energy < 0) b.energy = 0;
  // 5. Ageing (an age that has reached the largest 32-bit value stays there).
  if (b.age < INT32_MAX) b.age = b.age + 1;
  // 6.
  v.moved = false;
  // The cell before any movement, which is where Foraging eats.
  v.ox = b.x / 128;
  v.oy = b.y / 128;
  // 7. Perception.
  if (e.target == 0 && (e.action == kResting || e.action == kMoving)) {
    // With intel 4 this passes 8/16 * 1/8, or one time in 16; the second draw is made only if the
    // first passes.
    if (Random(16) < v.intel + 4 && Random(8) == 0) Perceive(n, v);
  }
  // 8. Target check.
  CheckTarget(n);
  // 9. Action step.
  ActionStep(n, v);
  // 10. Movement step.
  if (v.moved) MovementStep(n, v);
  // 11. End of tick.
  if (b.energy <= 0 && Random(150) == 0) DamageBug(n, 1);
  if (b.energy > MaxEnergy(n)) b.energy = static_cast<int16_t>(MaxEnergy(n));
  if (world.Census.LifespanLimit[DietOf(n)] <= b.age && Random(10) == 0) DamageBug(n, 1);
}

}  // namespace

void BugTick(int n) {
  World& world = ProgramWorld();
  // 0.
  world.BugTickCount = static_cast<uint16_t>(world.BugTickCount + 1);
  if (world.Bugs[n].hp > 0) LiveBugTick(n);
  // 12. Display upkeep.
  if (Shell.IdleCount < 2) {
    // TrackedBug is read after the bug's turn, so one that died in it no longer counts as tracked.
    if (n == Shell.TrackedBug) {
      DrawViewport();
    } else if (world.BugTickCount % 64 == 0) {
      ServiceUserInterface();
    }
  }
  if (n == Shell.TrackedBug) InspectorRefreshTest();
}

void RunSimulationTick() {
  World& world = ProgramWorld();
  for (int slot = 1; slot <= kMaxBugs; ++slot) {
    // hp is tested when the slot's turn comes, so a bug killed earlier in this pass gets no turn.
    if (world.Bugs[slot].hp > 0) BugTick(slot);
  }
  DrawViewport();
  Shell.IdleCount = 0;
  world.TickCount = world.TickCount + 1;
  RunCensus();
  // Tested on the advanced count; the remainders 5 and 73 keep the two jobs on different ticks.
  if (world.TickCount % 128 == 5) RegrowFood();
  if (world.TickCount % 128 == 73) RebuildCellIndex();
}

}  // namespace reference
