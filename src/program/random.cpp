/*
 * Turns a seed into a generator's starting counter, and keeps in one variable, shared by every
 * RandomState, the seed that SeedRandom or RestoreRandomState last used.
 */
#include "program/random.h"

#include "platform/platform.h"

namespace {
bool gHaveFixedSeed = false;
uint64_t gFixedSeed = 0;
uint64_t gStartSeed = 0;

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

// Does not touch gStartSeed, so StartSeed keeps naming the earlier seed.
void SeedRandomWith(RandomState& state, uint64_t seed) {
  uint64_t x = seed;
  state.counter = SplitMix64(x);
}

void SeedRandom(RandomState& state) {
  gStartSeed = gHaveFixedSeed ? gFixedSeed : Plat().TimeSeed();
  SeedRandomWith(state, gStartSeed);
}

uint64_t StartSeed() {
  return gStartSeed;
}

void SetFixedSeed(uint64_t seed) {
  gHaveFixedSeed = true;
  gFixedSeed = seed;
}

// Takes effect at the next SeedRandom; a state already seeded runs on unchanged.
void ClearFixedSeed() {
  gHaveFixedSeed = false;
}

bool HaveFixedSeed() {
  return gHaveFixedSeed;
}

void RestoreRandomState(RandomState& state, uint64_t counter, uint64_t seed) {
  state.counter = counter;
  gStartSeed = seed;
}
