// A tiny seeded generator for the art generators.  Every texture, plant and
// title detail comes from one of these with a fixed seed, so the data files
// come out byte-identical on every build and every compiler.
#pragma once

#include <cstdint>

struct ArtRng {
  uint32_t state;
};

inline ArtRng MakeArtRng(uint32_t seed) {
  return ArtRng{seed * 2654435761u + 0x9E3779B9u};
}

// Next 32 random bits (a 32-bit permuted congruential step).
inline uint32_t ArtNext(ArtRng& rng) {
  rng.state = rng.state * 747796405u + 2891336453u;
  uint32_t word = ((rng.state >> ((rng.state >> 28u) + 4u)) ^ rng.state) * 277803737u;
  return (word >> 22u) ^ word;
}

// A value in 0..n-1 (n > 0); the small bias of a modulo does not matter for art.
inline int ArtInt(ArtRng& rng, int n) {
  return static_cast<int>(ArtNext(rng) % static_cast<uint32_t>(n));
}

// Hash of a lattice point, for noise that must repeat with a period.
inline uint32_t ArtHash(uint32_t seed, int x, int y) {
  uint32_t h =
      seed ^ (static_cast<uint32_t>(x) * 374761393u) ^ (static_cast<uint32_t>(y) * 668265263u);
  h = (h ^ (h >> 13u)) * 1274126177u;
  return h ^ (h >> 16u);
}
