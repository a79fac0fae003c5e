// The program's one random generator.
//
// A 64-bit counter stepped by a fixed odd increment, each output a mix of the
// counter (a 64 x 64 -> 128-bit product folded to 64 bits), seeded through
// splitmix64, so the same seed gives the same numbers on every compiler and
// platform.  RandomInt(n) draws uniformly from 0..n-1 with Lemire's
// multiply-and-reject method: exact, with no modulo bias.  Every draw of the
// simulation goes through here, in the order the rules give, so a seed and the
// user's input fix the whole world.
//
// Because output k is a function of the counter plus k increments, code can
// read the outputs of the next few draws before deciding how many it makes
// (RandomStream::Peek and Skip): a rule that draws only under a condition
// then needs no branch on it.
#pragma once

#include <cstdint>

// The generator's state.  Each world holds its own (World::Rng); the counter
// a state starts from before any seeding is kUnseededCounter.
constexpr uint64_t kUnseededCounter = 0x9E3779B97F4A7C15ull;
struct RandomState {
  uint64_t counter = kUnseededCounter;
};

void SeedRandomWith(RandomState& state, uint64_t seed);
// Seeds from the time of day (the platform's TimeSeed), once at start-up,
// unless a seed was given on the command line.
void SeedRandom(RandomState& state);
// The seed SeedRandom last used (so a run's summary can name it).
uint64_t StartSeed();
// Set by the command line's --seed: SeedRandom then uses it.
void SetFixedSeed(uint64_t seed);
bool HaveFixedSeed();
// Takes up a saved generator state where it stopped; seed is the one its
// sequence began from (StartSeed then names it).
void RestoreRandomState(RandomState& state, uint64_t counter, uint64_t seed);
void ClearFixedSeed();

constexpr uint64_t kRandomIncrement = 0xA0761D6478BD642Full;

// The output for a counter value.
inline uint64_t RandomMix(uint64_t counter) {
  const uint64_t a = counter, b = counter ^ 0xE7037ED1A0B428DBull;
  static_assert(sizeof(unsigned __int128) == 16, "a 128-bit product is needed");
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  const uint64_t high = static_cast<uint64_t>(product >> 64), low = static_cast<uint64_t>(product);
  return high ^ low;
}

// The next output of the generator on `state`.
inline uint64_t RandomNext64Of(RandomState& state) {
  state.counter += kRandomIncrement;
  return RandomMix(state.counter);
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

// Random(n) draws 0 from an output exactly when its top 32 bits are below
// this bound (high * n < 2^32): one comparison with a constant.
constexpr uint32_t ZeroDrawBelow(uint32_t n) {
  return static_cast<uint32_t>(((uint64_t{1} << 32) + n - 1) / n);
}

// For a bound known when compiling, from the top 32 bits of an output:
// whether Random(N) draws 0 from it, and whether Lemire's method takes it as
// it is (it rejects an output only when the low part of high * N is below
// 2^32 mod N, which is 0 for a power of two, so with probability below
// N / 2^32).  A caller that finds an output not taken makes its draws one at
// a time instead.
template <uint32_t N>
constexpr bool DrawZero(uint32_t high) {
  static_assert(N >= 1);
  if constexpr (N == 1) {
    return true;
  } else {
    return high < ZeroDrawBelow(N);
  }
}
template <uint32_t N>
constexpr bool DrawAccepted(uint32_t high) {
  static_assert(N >= 1);
  constexpr uint32_t kThreshold = static_cast<uint32_t>(-N) % N;
  if constexpr (kThreshold == 0) {
    return true;
  } else {
    return static_cast<uint32_t>(high * N) >= kThreshold;
  }
}

// A working copy of a generator for code that draws several times in a row.
// The generator's home is memory that any call may change and any store
// through a byte pointer may alias, so every draw from it loads and stores it.
// A copy in a local whose address never escapes stays in a register and gives
// exactly the same numbers in the same order.  It is taken from its home when
// made and handed back when it goes out of scope; around a call that may draw
// from the home (or read it), Store hands it back and Load takes it up again.
class RandomStream {
 public:
  explicit RandomStream(RandomState& home) : home_(home), state_(home) {}
  ~RandomStream() { home_ = state_; }
  RandomStream(const RandomStream&) = delete;
  RandomStream& operator=(const RandomStream&) = delete;

  int Int(int n) { return RandomIntOf(state_, n); }
  void Store() const { home_ = state_; }
  void Load() { state_ = home_; }

  // The output the k-th draw from now (k = 0: the next one) will take, and
  // the same as a draw of Random(n); Skip(k) then makes k draws.
  uint64_t Peek(int k) const {
    return RandomMix(state_.counter + static_cast<uint64_t>(k + 1) * kRandomIncrement);
  }
  // The top 32 bits of that output, the part a draw of Random(n) uses.
  uint32_t PeekHigh(int k) const { return static_cast<uint32_t>(Peek(k) >> 32); }
  void Skip(int k) { state_.counter += static_cast<uint64_t>(k) * kRandomIncrement; }

 private:
  RandomState& home_;
  RandomState state_;
};
