// The look-around and hunger draws read their outputs ahead and count the
// draws they make; they must make exactly the draws, and reach exactly the
// outcomes, of the rules taken one draw at a time.  The read-ahead tests for
// bounds known when compiling must agree with Lemire's method.
#include <vector>

#include "sim/bug_tick.h"
#include "sim_fixture.h"

namespace {

bool LooksAroundOneAtATime(World& world, int intel) {
  return RandomInt(world, 16) < intel + 4 && RandomInt(world, 8) == 0;
}

bool HungerOneAtATime(World& world, int diet, int energy, int hunger) {
  if (!(diet & 1) || energy >= hunger) return false;
  bool forage = RandomInt(world, 100) == 0;
  if (energy < hunger - 100 && RandomInt(world, 70) == 0) forage = true;
  if (energy < hunger - 200 && RandomInt(world, 50) == 0) forage = true;
  if (energy < hunger - 300 && RandomInt(world, 20) == 0) forage = true;
  return forage;
}

// Runs `readAhead` on a working copy and `oneAtATime` on world.Rng from the same
// state: the outcomes and the states after must agree.
template <class ReadAhead, class OneAtATime>
void ExpectSameDraws(World& world, uint64_t counter, ReadAhead readAhead, OneAtATime oneAtATime,
                     const char* what) {
  world.Rng.counter = counter;
  bool got;
  {
    RandomStream rng(world.Rng);
    got = readAhead(rng);
  }
  const RandomState after = world.Rng;
  world.Rng.counter = counter;
  const bool want = oneAtATime();
  EXPECT_EQ(got, want) << what << " from " << counter;
  EXPECT_TRUE(SameRandomState(after, world.Rng)) << what << " from " << counter;
}

// A counter whose next output makes Random(n) not plain (the low product
// part below n), so that Lemire's method may reject it.
uint64_t CounterBeforeAnUnplainDraw(uint32_t n) {
  for (uint64_t counter = 1;; counter += 7) {
    RandomState probe{counter};
    const uint64_t high = RandomNext64Of(probe) >> 32;
    if (static_cast<uint32_t>(high * n) < n) return counter;
  }
}

TEST(ReadAheadDraws, LooksAroundMatchesTheDrawsOneAtATime) {
  OwnWorld own;
  World& world = *own.store;
  for (int intel = 1; intel <= 8; ++intel) {
    TickContext c;
    c.intel = intel;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
      SeedRandomWith(world.Rng, seed);
      ExpectSameDraws(
          world, world.Rng.counter, [&](RandomStream& rng) { return LooksAround(c, rng); },
          [&] { return LooksAroundOneAtATime(world, intel); }, "look around");
    }
  }
}

TEST(ReadAheadDraws, HungerTestsMatchTheDrawsOneAtATime) {
  OwnWorld own;
  World& world = *own.store;
  const int hunger = 3000;
  // Sated, at the level, and 1, 100, 200 and 300 below it and further, for
  // plant eaters and for a pure hunter (which never tests its hunger).
  const int energies[] = {hunger + 50,  hunger,       hunger - 1,   hunger - 100, hunger - 101,
                          hunger - 200, hunger - 201, hunger - 300, hunger - 301, 0};
  for (int diet : {kAbnormal, kHerbivore, kCarnivore, kOmnivore}) {
    TickContext c;
    c.diet = diet;
    c.hunger = hunger;
    for (int energy : energies) {
      for (uint64_t seed = 1; seed <= 300; ++seed) {
        SeedRandomWith(world.Rng, seed);
        ExpectSameDraws(
            world, world.Rng.counter,
            [&](RandomStream& rng) { return HungerStartsForaging(c, energy, rng); },
            [&] { return HungerOneAtATime(world, diet, energy, hunger); }, "hunger");
      }
    }
  }
}

TEST(ReadAheadDraws, OutputsThatMayBeRejectedAreDrawnOneAtATime) {
  OwnWorld own;
  World& world = *own.store;
  TickContext c;
  c.diet = kHerbivore;
  c.hunger = 3000;
  // An unplain first draw, and an unplain second one after any first.
  const uint64_t first = CounterBeforeAnUnplainDraw(100);
  const uint64_t second = CounterBeforeAnUnplainDraw(70) - kRandomIncrement;
  for (uint64_t counter : {first, second}) {
    for (int energy : {2999, 2850, 2500}) {
      ExpectSameDraws(
          world, counter, [&](RandomStream& rng) { return HungerStartsForaging(c, energy, rng); },
          [&] { return HungerOneAtATime(world, kHerbivore, energy, 3000); }, "unplain hunger");
    }
  }
}

// The forms for a bound known when compiling, against Lemire's method itself:
// an output is taken as it is when the low part of high * n is at least
// 2^32 mod n, and draws 0 when the high part of that product is 0.  The highs
// tried are those just past each wrap of the product (where the low part is
// least), the edges of the zero range, and a spread of others.
template <uint32_t N>
void ExpectConstantBoundFormsFollowLemire() {
  const uint64_t threshold = (uint64_t{1} << 32) % N;
  std::vector<uint32_t> highs = {0u, 1u, 0xFFFFFFFFu, ZeroDrawBelow(N) - 1, ZeroDrawBelow(N)};
  for (uint64_t wrap = 1; wrap < N; ++wrap) {
    const uint64_t past = ((wrap << 32) + N - 1) / N;
    for (uint64_t h : {past - 1, past, past + 1}) highs.push_back(static_cast<uint32_t>(h));
  }
  for (uint32_t i = 1; i < 1000; ++i) highs.push_back(i * 0x9E3779B9u);
  for (const uint32_t high : highs) {
    const uint64_t product = uint64_t{high} * N;
    EXPECT_EQ(DrawAccepted<N>(high), (product & 0xFFFFFFFFu) >= threshold) << N << " " << high;
    EXPECT_EQ(DrawZero<N>(high), (product >> 32) == 0) << N << " " << high;
  }
}

TEST(ReadAheadDraws, ConstantBoundFormsFollowLemiresMethod) {
  ExpectConstantBoundFormsFollowLemire<1>();
  ExpectConstantBoundFormsFollowLemire<2>();
  ExpectConstantBoundFormsFollowLemire<3>();
  ExpectConstantBoundFormsFollowLemire<4>();
  ExpectConstantBoundFormsFollowLemire<5>();
  ExpectConstantBoundFormsFollowLemire<6>();
  ExpectConstantBoundFormsFollowLemire<7>();
  ExpectConstantBoundFormsFollowLemire<8>();
}

}  // namespace
