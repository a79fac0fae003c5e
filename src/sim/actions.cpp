// The action step of a bug's tick: wandering, grazing, chasing and striking,
// courtship, flight and rest.  Each step may change the bug's action, target,
// heading and energy, the food of its cell and the bug it aims at, and sets
// moved when the bug is to take a step.
#include "program/random.h"
#include "sim/bug_tick.h"
#include "sim/simulation.h"

namespace {

constexpr int kContact = 40;  // position units, just under a third of a cell

void MovingStep(World& world, TickContext& c, RandomStream& rng) {
  BugRec& b = world.Bugs[c.n];
  BugExtRec& e = world.BugExt[c.n];
  if (rng.Int(20) == 0) b.heading = static_cast<uint8_t>((b.heading + rng.Int(3) + 7) & 7);
  if (rng.Int(40) == 0) e.action = kResting;
  c.moved = true;
  e.target = 0;
}

void ForagingStep(World& world, TickContext& c, RandomStream& rng) {
  const int n = c.n;
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  e.target = 0;
  // The bug has not moved yet this tick: this is its start cell.
  uint8_t& food = world.FoodMap[CellIndexOf(b.x / 128, b.y / 128)];
  const int f = food;
  if (f == 0) {
    if (c.intel >= 4) {
      e.action = kMoving;
    } else if (c.intel >= 2) {
      e.action = static_cast<uint8_t>(rng.Int(2));
    } else if (rng.Int(10) == 0) {
      e.action = static_cast<uint8_t>(rng.Int(2));
    }
    return;
  }
  const int chance = (f / 32 + 1) * c.intel + 8 + GeneDEX(world, n);
  if (rng.Int(100) < chance) {
    food = static_cast<uint8_t>(f - 1);
    int energy = b.energy + rng.Int(31) + 30;
    if (energy > MaxEnergy(world, n)) energy = MaxEnergy(world, n);
    b.energy = static_cast<int16_t>(energy);
    if ((b.energy > c.hunger && rng.Int(2) == 0) || rng.Int(30) == 0) {
      e.action = kResting;
    }
  } else if (rng.Int(60) == 0) {
    e.action = static_cast<uint8_t>(rng.Int(2));
  }
}

// The bug strikes its prey, within contact.
void StrikeTarget(World& world, TickContext& c, int t, RandomStream& rng) {
  const int n = c.n;
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  BugRec& tb = world.Bugs[t];
  BugExtRec& te = world.BugExt[t];
  te.target = static_cast<int16_t>(n);
  if (te.action != kDefending && te.action != kFleeing) te.action = kFleeing;
  if (rng.Int(24) < GeneDEX(world, n) + 16 - GeneDEX(world, t)) {
    int damage = GeneSTR(world, n) + 3 - GeneCON(world, t);
    if (damage < 1) damage = 1;
    rng.Store();
    DamageBug(world, t, damage);
    rng.Load();
    if (tb.hp > 0) {
      c.moved = true;
    } else {
      int energy = b.energy + tb.energy + 500;
      if (energy > 32767) energy = 32767;  // only a damaged table gets here
      b.energy = static_cast<int16_t>(energy);
      e.action = kResting;
      e.target = 0;
    }
  }
}

// A male meets the female he courts, within contact: if both are ready she
// takes him and the egg hatches.
void MeetMate(World& world, TickContext& c, int t, RandomStream& rng) {
  const int n = c.n;
  BugExtRec& e = world.BugExt[n];
  e.action = kResting;
  if (world.Bugs[n].age >= Maturation(world, n) && GenderOf(world, t) == 0 &&
      world.Bugs[t].age > Maturation(world, t) && EggFertile(world, t)) {
    BugExtRec& te = world.BugExt[t];
    te.eggs = 0;
    te.target = static_cast<int16_t>(n);
    te.action = kMating;
    rng.Store();
    HatchBug(world, n, t);
    rng.Load();
    e.target = 0;
  }
}

// Attacking and a male's courtship: the bug pursues its target.  Either ends
// with a rest when there is no target, or when the target is out of sight or
// given up (one chance in 100, drawn only for a target in sight); within
// contact the bug strikes or meets its mate; else it heads for the target and
// steps (HeadingToward draws through world.Rng, so the generator is handed
// back for it).  One step for both, so that the bug loop holds it once.
void PursuitStep(World& world, TickContext& c, RandomStream& rng, bool attacking) {
  const int n = c.n;
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  const int t = e.target;
  if (t == 0) {
    e.action = kResting;
    return;
  }
  const int d = BugDistance(world, n, t);
  if (d > VisionRange(world, n) || rng.Int(100) == 0) {
    e.action = kResting;
    e.target = 0;
    return;
  }
  if (d <= kContact) {
    if (attacking) {
      StrikeTarget(world, c, t, rng);
    } else {
      MeetMate(world, c, t, rng);
    }
    return;
  }
  const BugRec& tb = world.Bugs[t];
  rng.Store();
  b.heading = static_cast<uint8_t>(
      HeadingToward(world, static_cast<int16_t>(tb.x - b.x), static_cast<int16_t>(tb.y - b.y)));
  rng.Load();
  c.moved = true;
}

void FemaleMatingStep(World& world, TickContext& c) {
  const int n = c.n;
  BugExtRec& e = world.BugExt[n];
  const int t = e.target;
  if (t > 0 && world.Bugs[n].age >= Maturation(world, n) && EggFertile(world, n)) {
    world.BugExt[t].target = static_cast<int16_t>(n);
    world.BugExt[t].action = kMating;
  }
  e.action = kResting;
  e.target = 0;
}

void FleeingStep(World& world, TickContext& c, RandomStream& rng) {
  const int n = c.n;
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  const int t = e.target;
  if (t == n || t == 0) {
    e.target = 0;
    e.action = kMoving;
    return;
  }
  if ((BugDistance(world, n, t) <= VisionRange(world, n) || rng.Int(2) == 1) && rng.Int(100) != 0) {
    const BugRec& tb = world.Bugs[t];
    rng.Store();
    b.heading = static_cast<uint8_t>(
        HeadingAway(world, static_cast<int16_t>(tb.x - b.x), static_cast<int16_t>(tb.y - b.y)));
    rng.Load();
    c.moved = true;
  } else {
    e.action = kMoving;
    e.target = 0;
  }
}

// Resting, and every code that is not an action of its own (Defending is
// never entered, but behaves as Resting when found in a table).
void RestingStep(World& world, TickContext& c, RandomStream& rng) {
  const int n = c.n;
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  if (rng.Int(40) == 0) e.action = kMoving;
  if (c.diet == kCarnivore && b.energy < c.hunger) e.action = kMoving;
  if (rng.Int(40) == 0) b.heading = static_cast<uint8_t>(rng.Int(8));
  e.target = 0;
}

}  // namespace

void RunActionStep(World& world, TickContext& c) {
  RandomStream rng(world.Rng);
  RunActionStep(world, c, rng);
}

// Dispatched by tests in turn rather than a switch: the action differs from
// bug to bug, and the jump table's one indirect branch was mispredicted on
// most ticks, where these compare-and-branch tests do measurably better.
void RunActionStep(World& world, TickContext& c, RandomStream& rng) {
  const int action = world.BugExt[c.n].action;
  if (action == kMoving) {
    MovingStep(world, c, rng);
  } else if (action == kForaging) {
    ForagingStep(world, c, rng);
  } else if (action == kAttacking || action == kMating) {
    if (action == kMating && GenderOf(world, c.n) == 0) {
      FemaleMatingStep(world, c);
    } else {
      PursuitStep(world, c, rng, action == kAttacking);
    }
  } else if (action == kFleeing) {
    FleeingStep(world, c, rng);
  } else {
    RestingStep(world, c, rng);
  }
}
