// The fractal height field over small byte images.
#include "worldgen/height_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "program/random.h"
#include "support/own_world.h"

namespace {

constexpr int kW = 64;
constexpr int kH = 60;
constexpr uint8_t kOutside = 0xEE;

struct Rect {
  int x1, y1, x2, y2;
  bool inside(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  bool corner(int x, int y) const { return (x == x1 || x == x2) && (y == y1 || y == y2); }
};

// An image whose rectangle starts at 0 (not computed) and whose outside holds
// a sentinel, so a stray write shows.
std::vector<uint8_t> FreshImage(const Rect& r) {
  std::vector<uint8_t> image(kW * kH, kOutside);
  for (int y = r.y1; y <= r.y2; ++y)
    for (int x = r.x1; x <= r.x2; ++x) image[y * kW + x] = 0;
  return image;
}

void Fill(World& world, std::vector<uint8_t>& image, const Rect& r, double roughness = 2.0,
          bool wrap = false, bool clear = false) {
  GenerateHeightField(world, static_cast<int16_t>(r.x1), static_cast<int16_t>(r.y1),
                      static_cast<int16_t>(r.x2), static_cast<int16_t>(r.y2), image.data(), kW,
                      clear, roughness, wrap);
}

// First seed from 1 up whose draws satisfy the predicate (run on a fresh
// generator state), for cases that need a particular corner value.
uint64_t SeedWhere(World& world, const std::function<bool()>& predicate) {
  for (uint64_t seed = 1;; ++seed) {
    SeedRandomWith(world.Rng, seed);
    if (predicate()) return seed;
  }
}

int Away(int twiceValue) {  // nearest integer to twiceValue / 2, halves away from zero
  return twiceValue >= 0 ? (twiceValue + 1) / 2 : -((-twiceValue + 1) / 2);
}

TEST(HeightField, TinyRectangleGetsOnlyItsFourCornersInOrder) {
  OwnWorld own;
  World& world = *own.store;
  const Rect r{3, 4, 4, 5};
  SeedRandomWith(world.Rng, 7);
  std::array<int, 4> draws{};
  for (int& d : draws) d = RandomInt(world, 256);
  const uint64_t after = RandomNext64Of(world.Rng);

  auto image = FreshImage(r);
  SeedRandomWith(world.Rng, 7);
  Fill(world, image, r);
  EXPECT_EQ(image[4 * kW + 3], draws[0]);  // (x1, y1)
  EXPECT_EQ(image[5 * kW + 3], draws[1]);  // (x1, y2)
  EXPECT_EQ(image[4 * kW + 4], draws[2]);  // (x2, y1)
  EXPECT_EQ(image[5 * kW + 4], draws[3]);  // (x2, y2)
  EXPECT_EQ(RandomNext64Of(world.Rng), after) << "exactly four draws";
}

TEST(HeightField, TopLevelStepsFollowTheDisplacementRule) {
  OwnWorld own;
  World& world = *own.store;
  // A 51-point square: each top-level edge midpoint lies 25 from its second
  // end, so the step is r x 0.5 and odd r lands on a half.
  int halvesSeen = 0;
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SeedRandomWith(world.Rng, seed);
    const int c11 = RandomInt(world, 256), c12 = RandomInt(world, 256), c21 = RandomInt(world, 256),
              c22 = RandomInt(world, 256);
    int rs[4];
    for (int& v : rs) v = RandomInt(world, 255) - 127;
    for (int v : rs) halvesSeen += v % 2 != 0;
    auto expect = [&](int a, int b, int rv) { return std::clamp((a + b) / 2 + Away(rv), 1, 255); };
    const int top = expect(c11, c21, rs[0]);
    const int right = expect(c21, c22, rs[1]);
    const int bottom = expect(c12, c22, rs[2]);
    const int left = expect(c11, c12, rs[3]);

    std::vector<uint8_t> image(kW * kH, 0);
    SeedRandomWith(world.Rng, seed);
    GenerateHeightField(world, 0, 0, 50, 50, image.data(), kW, false, 1.0, false);
    auto at = [&](int x, int y) { return static_cast<int>(image[y * kW + x]); };
    ASSERT_EQ(at(25, 0), top) << "seed " << seed;
    ASSERT_EQ(at(50, 25), right) << "seed " << seed;
    ASSERT_EQ(at(25, 50), bottom) << "seed " << seed;
    ASSERT_EQ(at(0, 25), left) << "seed " << seed;
    ASSERT_EQ(at(25, 25), (top + right + bottom + left) / 4) << "seed " << seed;
  }
  EXPECT_GT(halvesSeen, 20);
}

TEST(HeightField, WithoutRoughnessEveryPointIsTheAverageOfItsEdge) {
  OwnWorld own;
  World& world = *own.store;
  const Rect r{0, 0, 2, 2};
  auto image = FreshImage(r);
  SeedRandomWith(world.Rng, 11);
  Fill(world, image, r, 0.0);
  auto at = [&](int x, int y) { return static_cast<int>(image[y * kW + x]); };
  const int a = at(0, 0), b = at(0, 2), c = at(2, 0), d = at(2, 2);
  const int top = std::max(1, (a + c) / 2), right = std::max(1, (c + d) / 2);
  const int bottom = std::max(1, (b + d) / 2), left = std::max(1, (a + b) / 2);
  EXPECT_EQ(at(1, 0), top);
  EXPECT_EQ(at(2, 1), right);
  EXPECT_EQ(at(1, 2), bottom);
  EXPECT_EQ(at(0, 1), left);
  EXPECT_EQ(at(1, 1), (top + right + bottom + left) / 4);
}

// Field-wide properties, over rectangles of several shapes, wrap off and on.
TEST(HeightField, StaysInsideItsRectangleAndComputesEveryPoint) {
  OwnWorld own;
  World& world = *own.store;
  const struct {
    Rect r;
    bool wrap;
  } cases[] = {
      {{5, 4, 40, 30}, false}, {{5, 4, 40, 30}, true}, {{0, 0, 63, 59}, false},
      {{7, 2, 8, 50}, false},  {{2, 9, 60, 9}, false}, {{10, 10, 10, 10}, true},
      {{1, 1, 33, 17}, true},
  };
  for (const auto& c : cases) {
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      auto image = FreshImage(c.r);
      SeedRandomWith(world.Rng, seed);
      Fill(world, image, c.r, 2.0, c.wrap);
      for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
          const int v = image[y * kW + x];
          if (!c.r.inside(x, y)) {
            ASSERT_EQ(v, kOutside) << "written outside at " << x << "," << y;
          } else if (!c.r.corner(x, y)) {
            ASSERT_GE(v, 1) << "point " << x << "," << y << " left uncomputed";
          }
        }
      }
    }
  }
}

TEST(HeightField, WrapMakesOppositeEdgesEqualBesideTheCorners) {
  OwnWorld own;
  World& world = *own.store;
  const Rect r{5, 4, 40, 30};
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    auto image = FreshImage(r);
    SeedRandomWith(world.Rng, seed);
    Fill(world, image, r, 2.0, true);
    for (int y = r.y1 + 1; y < r.y2; ++y)
      ASSERT_EQ(image[y * kW + r.x1], image[y * kW + r.x2]) << "row " << y;
    for (int x = r.x1 + 1; x < r.x2; ++x)
      ASSERT_EQ(image[r.y1 * kW + x], image[r.y2 * kW + x]) << "column " << x;
  }
  // Without wrap the edges are independent.
  auto image = FreshImage(r);
  SeedRandomWith(world.Rng, 1);
  Fill(world, image, r, 2.0, false);
  int differ = 0;
  for (int y = r.y1 + 1; y < r.y2; ++y) differ += image[y * kW + r.x1] != image[y * kW + r.x2];
  EXPECT_GT(differ, 0);
}

TEST(HeightField, ZeroCornerOfANarrowRectangleIsRecomputed) {
  OwnWorld own;
  World& world = *own.store;
  // One cell wide: the top and bottom midpoints fall on the left corners.
  const Rect r{3, 0, 4, 20};
  const uint64_t seed = SeedWhere(world, [&] { return RandomInt(world, 256) == 0; });
  auto image = FreshImage(r);
  SeedRandomWith(world.Rng, seed);
  Fill(world, image, r);
  EXPECT_GE(image[0 * kW + 3], 1);
}

TEST(HeightField, EdgeWhoseEndsCoincideTakesThePlainAverage) {
  OwnWorld own;
  World& world = *own.store;
  // Zero wide: the top midpoint is its own second end, so d = 0 and no step
  // is added to the average (0 of the two zero ends), which clamps to 1.
  const Rect r{6, 0, 6, 4};
  const uint64_t seed = SeedWhere(world, [&] {
    RandomInt(world, 256);
    RandomInt(world, 256);
    return RandomInt(world, 256) == 0;  // the third corner store lands on (6, 0)
  });
  auto image = FreshImage(r);
  SeedRandomWith(world.Rng, seed);
  Fill(world, image, r, 1000.0);
  EXPECT_EQ(image[0 * kW + 6], 1);
}

TEST(HeightField, KeepsHeightsAlreadyInTheRectangleUnlessCleared) {
  OwnWorld own;
  World& world = *own.store;
  const Rect r{0, 0, 32, 32};
  auto image = FreshImage(r);
  for (int i = 1; i < 32; ++i) image[i * kW + i] = 77;  // a diagonal ridge
  SeedRandomWith(world.Rng, 5);
  Fill(world, image, r);
  for (int i = 1; i < 32; ++i) ASSERT_EQ(image[i * kW + i], 77) << i;

  auto cleared = FreshImage(r);
  for (int i = 1; i < 32; ++i) cleared[i * kW + i] = 77;
  SeedRandomWith(world.Rng, 5);
  Fill(world, cleared, r, 2.0, false, true);
  auto fresh = FreshImage(r);
  SeedRandomWith(world.Rng, 5);
  Fill(world, fresh, r);
  EXPECT_EQ(cleared, fresh) << "clear makes the old heights irrelevant";
}

TEST(HeightField, SameRandomStateGivesTheSameField) {
  OwnWorld own;
  World& world = *own.store;
  const Rect r{0, 0, 63, 59};
  auto a = FreshImage(r), b = FreshImage(r), c = FreshImage(r);
  SeedRandomWith(world.Rng, 42);
  Fill(world, a, r);
  SeedRandomWith(world.Rng, 42);
  Fill(world, b, r);
  SeedRandomWith(world.Rng, 43);
  Fill(world, c, r);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

// Pins the field of one seed, so that any change to the order of the draws
// (which fixes every world a seed makes) is seen.  The value agrees with a
// separate re-statement of the rules; update it only after checking
// the change against the rules of the field.
TEST(HeightField, FieldOfSeedOneIsPinned) {
  OwnWorld own;
  World& world = *own.store;
  std::vector<uint8_t> screen(320 * 200, 0);
  SeedRandomWith(world.Rng, 1);
  GenerateHeightField(world, 0, 0, 249, 179, screen.data(), 320, false, 2.0, false);
  uint32_t hash = 2166136261u;  // FNV-1a
  for (uint8_t b : screen) hash = (hash ^ b) * 16777619u;
  EXPECT_EQ(hash, 2297776594u);
}

TEST(HeightField, RecordsItsSettingsAndBounds) {
  OwnWorld own;
  World& world = *own.store;
  const Rect r{2, 3, 20, 9};
  auto image = FreshImage(r);
  SeedRandomWith(world.Rng, 1);
  Fill(world, image, r, 1.5, true);
  EXPECT_EQ(HeightField.target, image.data());
  EXPECT_EQ(HeightField.stride, kW);
  EXPECT_EQ(HeightField.roughness, 1.5);
  EXPECT_TRUE(HeightField.wrap);
  EXPECT_EQ(HeightField.x1, 2);
  EXPECT_EQ(HeightField.y1, 3);
  EXPECT_EQ(HeightField.x2, 20);
  EXPECT_EQ(HeightField.y2, 9);
}

}  // namespace
