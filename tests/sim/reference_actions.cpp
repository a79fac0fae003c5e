// The reference's action steps: Moving, Foraging, Attacking, Mating (female
// and male), Fleeing and Resting.
#include "reference_tick.h"

namespace reference {

namespace {

// Each call of ActionStep carries out one tick of the action a bug is in and may leave a new
// action, target or heading. The steps here do not move the bug: they set v.moved, and the tick
// then runs the movement step with the heading they left. Attacking and courting both begin with
// LosesTarget, which fills in the distance they go on to use. Several steps also write into the
// other bug's record, so the order in which bugs run matters, as does the order of the draws.
constexpr int kContact = 40;

int DistanceToTarget(int n) {
  World& world = ProgramWorld();
  return DistanceBetween(n, world.BugExt[n].target);
}
// The 16-bit cast gives a signed offset from unsigned positions: from 100 to 60 is -40, and a
// difference of 32768 reads as -32768.
int OffsetX(int n, int t) {
  World& world = ProgramWorld();
  return static_cast<int16_t>(world.Bugs[t].x - world.Bugs[n].x);
}
int OffsetY(int n, int t) {
  World& world = ProgramWorld();
  return static_cast<int16_t>(world.Bugs[t].y - world.Bugs[n].y);
}

void Moving(int n, TickValues& v) {
  World& world = ProgramWorld();
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  // The draw gives a turn of -1, 0 or +1, and the added 8 keeps the sum from going negative:
  // heading 0 with draw 0 becomes 7.
  if (Random(20) == 0) b.heading = static_cast<uint8_t>((b.heading + Random(3) - 1 + 8) % 8);
  if (Random(40) == 0) e.action = kResting;
  // Set even when the bug has just chosen to rest, so it still takes this tick's step.
  v.moved = true;
  e.target = 0;
}

void Foraging(int n, TickValues& v) {
  World& world = ProgramWorld();
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  e.target = 0;
  const int f = FoodAt(v.ox, v.oy);
  if (f == 0) {
    if (v.intel >= 4) {
      e.action = kMoving;
    } else if (v.intel >= 2) {
      // Picks action code 0 or 1. The duller bugs below get this draw only one time in ten and
      // otherwise keep foraging on the empty cell.
      e.action = static_cast<uint8_t>(Random(2));
    } else if (Random(10) == 0) {
      e.action = static_cast<uint8_t>(Random(2));
    }
    return;
  }
  // With food 200, intel 3 and dex 4 this is (6 + 1) * 3 + 8 + 4 = 33 chances in 100.
  const int chance = (f / 32 + 1) * v.intel + 8 + v.dex;
  if (Random(100) < chance) {
    FoodAt(v.ox, v.oy) = static_cast<uint8_t>(f - 1);
    int energy = b.energy + Random(31) + 30;
    // Cut in int, before the sum is narrowed to 16 bits.
    if (energy > MaxEnergy(n)) energy = MaxEnergy(n);
    b.energy = static_cast<int16_t>(energy);
    if ((b.energy > HungerLevel(n) && Random(2) == 0) || Random(30) == 0) e.action = kResting;
  } else {
    if (Random(60) == 0) e.action = static_cast<uint8_t>(Random(2));
  }
}

// An attack or a courtship ends with a rest when there is no target, or when
// the target is out of sight or given up (one chance in 100, drawn only for a
// target in sight); otherwise *distance is the distance to it.
bool LosesTarget(int n, const TickValues& v, int* distance) {
  World& world = ProgramWorld();
  BugExtRec& e = world.BugExt[n];
  if (e.target == 0) {
    e.action = kResting;
    return true;
  }
  *distance = DistanceToTarget(n);
  if (*distance > v.vision || Random(100) == 0) {
    e.action = kResting;
    e.target = 0;
    return true;
  }
  return false;
}

void Attacking(int n, TickValues& v) {
  World& world = ProgramWorld();
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  const int t = e.target;
  int d = 0;
  if (LosesTarget(n, v, &d)) return;
  if (d <= kContact) {
    BugExtRec& te = world.BugExt[t];
    // The victim notices the attacker whether or not the blow lands.
    te.target = static_cast<int16_t>(n);
    if (te.action != kDefending && te.action != kFleeing) te.action = kFleeing;
    // Dex 5 against 3 hits on 18 of 24 draws.
    if (Random(24) < v.dex + 16 - DEX(t)) {
      int damage = v.str + 3 - CON(t);
      if (damage < 1) damage = 1;
      DamageBug(t, damage);
      if (world.Bugs[t].hp > 0) {
        v.moved = true;
      } else {
        // DamageBug leaves a dead bug's energy in its record, so it can still be read here.
        b.energy = static_cast<int16_t>(b.energy + world.Bugs[t].energy + 500);
        e.action = kResting;
        e.target = 0;
      }
    }
    return;
  }
  b.heading = static_cast<uint8_t>(HeadingToward(OffsetX(n, t), OffsetY(n, t)));
  v.moved = true;
}

void FemaleMating(int n) {
  World& world = ProgramWorld();
  BugExtRec& e = world.BugExt[n];
  const int t = e.target;
  // The female hatches nothing herself: she points her partner at her, and his own mating step
  // does the rest.
  if (t > 0 && Adult(n) && EggFertile(n)) {
    world.BugExt[t].target = static_cast<int16_t>(n);
    world.BugExt[t].action = kMating;
  }
  e.action = kResting;
  e.target = 0;
}

void MaleMating(int n, TickValues& v) {
  World& world = ProgramWorld();
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  const int t = e.target;
  int d = 0;
  if (LosesTarget(n, v, &d)) return;
  if (d <= kContact) {
    // Contact ends the courtship even when the tests below fail.
    e.action = kResting;
    if (Adult(n) && Gender(t) == 0 && world.Bugs[t].age > Maturation(t) && EggFertile(t)) {
      world.BugExt[t].eggs = 0;
      world.BugExt[t].target = static_cast<int16_t>(n);
      world.BugExt[t].action = kMating;
      HatchBug(n, t);
      e.target = 0;
    }
    return;
  }
  b.heading = static_cast<uint8_t>(HeadingToward(OffsetX(n, t), OffsetY(n, t)));
  v.moved = true;
}

void Fleeing(int n, TickValues& v) {
  World& world = ProgramWorld();
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  const int t = e.target;
  if (t == n || t == 0) {
    e.target = 0;
    e.action = kMoving;
    return;
  }
  // Random(2) is drawn only for a pursuer out of sight, and Random(100) only if the flight would
  // go on.
  if ((DistanceToTarget(n) <= v.vision || Random(2) == 1) && Random(100) != 0) {
    b.heading = static_cast<uint8_t>(HeadingAway(OffsetX(n, t), OffsetY(n, t)));
    v.moved = true;
  } else {
    e.action = kMoving;
    e.target = 0;
  }
}

void Resting(int n) {
  World& world = ProgramWorld();
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  if (Random(40) == 0) e.action = kMoving;
  if (b.energy < HungerLevel(n) && DietOf(n) == kCarnivore) e.action = kMoving;
  if (Random(40) == 0) b.heading = static_cast<uint8_t>(Random(8));
  e.target = 0;
}

}  // namespace

// The action is read once, so a change made by a step is acted on in a later tick.
void ActionStep(int n, TickValues& v) {
  World& world = ProgramWorld();
  switch (world.BugExt[n].action) {
    case kMoving:
      Moving(n, v);
      break;
    case kForaging:
      Foraging(n, v);
      break;
    case kAttacking:
      Attacking(n, v);
      break;
    case kMating:
      if (Gender(n) == 0) {
        FemaleMating(n);
      } else {
        MaleMating(n, v);
      }
      break;
    case kFleeing:
      Fleeing(n, v);
      break;
    default:  // Resting, Defending and any other code
      Resting(n);
      break;
  }
}

}  // namespace reference
