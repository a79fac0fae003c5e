// The program's one random generator.
//
// xoshiro256** (64-bit state words, seeded through splitmix64), so the same
// seed gives the same numbers on every compiler and platform.  RandomInt(n)
// draws uniformly from 0..n-1 with Lemire's multiply-and-reject method: exact,
// with no modulo bias.  Every draw of the simulation goes through here, in the
// order the rules give, so a seed and the user's input fix the whole world.
#pragma once

#include <cstdint>

struct RandomState {
  uint64_t s[4];
};

// The generator's state (one instance; see ResetShellState for start-up).
extern RandomState Rng;

void SeedRandomWith(uint64_t seed);
// Seeds from the time of day (the platform's TimeSeed), once at start-up,
// unless a seed was given on the command line.
void SeedRandom();
// Set by the command line's --seed: SeedRandom then uses it.
void SetFixedSeed(uint64_t seed);
void ClearFixedSeed();

// One step of the generator on `state`.
inline uint64_t RandomNext64Of(RandomState& state) {
  uint64_t* s = state.s;
  const uint64_t result = ((s[1] * 5) << 7 | (s[1] * 5) >> 57) * 9;
  const uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = (s[3] << 45) | (s[3] >> 19);
  return result;
}

// Uniform in 0..n-1 for n >= 1; 0 for n <= 0 (no draw is made then).
inline int RandomIntOf(RandomState& state, int n) {
  if (n <= 1) {
    if (n == 1) (void)RandomNext64Of(state);  // a Random(1) is still a draw
    return 0;
  }
  const uint64_t range = static_cast<uint32_t>(n);
  uint64_t m = (RandomNext64Of(state) >> 32) * range;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < range) {
    const uint32_t threshold =
        static_cast<uint32_t>(-static_cast<uint32_t>(range)) % static_cast<uint32_t>(range);
    while (low < threshold) {
      m = (RandomNext64Of(state) >> 32) * range;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(m >> 32);
}

inline uint64_t RandomNext64() {
  return RandomNext64Of(Rng);
}
inline int RandomInt(int n) {
  return RandomIntOf(Rng, n);
}

// A working copy of the generator for code that draws several times in a row.
// Rng is a global: any call may change it and any store through a byte
// pointer may alias it, so every RandomInt loads and stores its four words,
// and one draw waits on the memory round trip of the last.  A copy in a local
// whose address never escapes can stay in registers and gives exactly the
// same numbers in the same order.  It is taken from Rng when made and handed
// back when it goes out of scope; around a call that may draw through Rng
// (or read it), Store hands it back and Load takes it up again.
class RandomStream {
 public:
  RandomStream() : state_(Rng) {}
  ~RandomStream() { Rng = state_; }
  RandomStream(const RandomStream&) = delete;
  RandomStream& operator=(const RandomStream&) = delete;

  int Int(int n) { return RandomIntOf(state_, n); }

  // Random(2^bits) == 0, drawn only when `draw` holds: the step is taken on a
  // copy, which replaces the state when the draw counts.  (A power of two is
  // the top bits of the output and is never rejected.)  The bug tick's code
  // comes out shorter this way than with the draw under an if.
  bool ZeroOfPowerOfTwoIf(bool draw, int bits) {
    RandomState stepped = state_;
    const uint64_t out = RandomNext64Of(stepped);
    for (int i = 0; i < 4; ++i) state_.s[i] = draw ? stepped.s[i] : state_.s[i];
    return draw & ((out >> (64 - bits)) == 0);
  }
  void Store() const { Rng = state_; }
  void Load() { state_ = Rng; }

 private:
  RandomState state_;
};
