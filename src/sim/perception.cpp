// What a bug notices: the distance between bugs, the nearest visible bug and
// the choice of prey or mate when an idle bug looks around.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "program/random.h"
#include "sim/bug_tick.h"
#include "sim/simulation.h"

int16_t ChebyshevDistance(int32_t dx, int32_t dy) {
  const int32_t ax = std::abs(dx), ay = std::abs(dy);
  return static_cast<int16_t>(ax > ay ? ax : ay);
}

int BugDistance(World& world, int n, int t) {
  const BugRec& a = world.Bugs[n];
  const BugRec& b = world.Bugs[t];
  return ChebyshevDistance(static_cast<int16_t>(b.x - a.x), static_cast<int16_t>(b.y - a.y));
}

namespace {

// The widest search box: vision ranges up to 384, so 3 cells each way.
constexpr int kMaxSearchCells = 7 * 7;

// The fields of a search key, low to high: the bug (12 bits), its place in its
// cell's chain (0..199, 8 bits), its cell's bit in the box (0..55, 6 bits),
// the distance (17 bits).
constexpr int kKeyLinkShift = 12;
constexpr int kKeyCellShift = 20;
constexpr int kKeyDistanceShift = 26;
constexpr uint64_t kKeyBugMask = (1u << kKeyLinkShift) - 1;

bool ValidLink(int link) {
  return static_cast<unsigned>(link - 1) < static_cast<unsigned>(kMaxBugs);
}

uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// One bit per cell with a non-zero chain head in columns x0..x1, rows y0..y1
// (at most 7 by 7): bit 8 * (x - x0) + (y - y0), so that scan order (x outer,
// y inner) is bit order.  A column's cells are adjacent in the maps, so each
// column is read as one 8-byte word of each map and its heads are tested all
// at once.
uint64_t OccupiedCells(World& world, int x0, int x1, int y0, int y1) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  constexpr uint64_t kLowNibbles = 0x0F0F0F0F0F0F0F0Full;
  constexpr uint64_t kByteLows = 0x0101010101010101ull;
  // Gathers bit 0 of each byte into one byte, byte k to bit k.
  constexpr uint64_t kGather = 0x0102040810204080ull;
  const uint64_t rows = (1u << (y1 - y0 + 1)) - 1;
  uint64_t cells = 0;
  for (int x = x0; x <= x1; ++x) {
    const int first = CellIndexOf(x, y0);
    // The word is taken from inside the maps; off is where row y0 is in it.
    const int start = first < kCellCount - 8 ? first : kCellCount - 8;
    const int off = first - start;
    const uint64_t heads =
        (Load8(world.AltMap + start) & kLowNibbles) | Load8(world.BugMap + start);
    const uint64_t nonZero = ((((heads & kLow7) + kLow7) | heads) >> 7) & kByteLows;
    const uint64_t column = ((nonZero * kGather) >> 56 >> off) & rows;
    cells |= column << (8 * (x - x0));
  }
  return cells;
}

}  // namespace

int FindNearestBug(World& world, int n) {
  const BugRec& self = world.Bugs[n];
  const int vision = VisionRange(world, n);
  const int r = vision / 128;
  const int cx = self.x / 128, cy = self.y / 128;
  const int x0 = cx - r < 0 ? 0 : cx - r;
  const int x1 = cx + r > kWorldWidth - 1 ? kWorldWidth - 1 : cx + r;
  const int y0 = cy - r < 0 ? 0 : cy - r;
  const int y1 = cy + r > kWorldHeight - 1 ? kWorldHeight - 1 : cy + r;
  // Only a position outside the world leaves no cell to search.
  if (x0 > x1 || y0 > y1) return 0;
  uint64_t cells = OccupiedCells(world, x0, x1, y0, y1);
  const int base = CellIndexOf(x0, y0);

  // A bug is taken when it is nearer than both the vision range and every bug
  // before it in scan order.  The key (distance, cell, place in the cell's
  // chain, bug) orders the bugs just so: the least key is the bug taken, and
  // the start key, the vision range with nothing after it, stands for the
  // range.  Each bug is then one minimum, with no branch on distances.  Distances
  // are -32768..32767 (16-bit offsets), shifted to 0..65535; the bug itself
  // and dead bugs get 65536 more, which puts them past every start key.  As
  // the key holds the scan order, the bugs may be looked at in any order:
  // first the chain heads of all cells, whose loads need not wait for one
  // another, then the rest of the few longer chains.
  const int sx = self.x, sy = self.y;
  auto keyOf = [&](int u, uint64_t place) {
    const BugRec& other = world.Bugs[u];
    const int d =
        ChebyshevDistance(static_cast<int16_t>(other.x - sx), static_cast<int16_t>(other.y - sy));
    const uint64_t passed = static_cast<uint64_t>((u == n) | (other.hp == 0)) << 16;
    return (static_cast<uint64_t>(d + 32768) + passed) << kKeyDistanceShift | place |
           static_cast<uint64_t>(u);
  };
  uint64_t best = static_cast<uint64_t>(vision + 32768) << kKeyDistanceShift;
  // The second bugs of the chains that have one, and their cells.
  int16_t second[kMaxSearchCells];
  uint8_t secondCell[kMaxSearchCells];
  int seconds = 0;
  while (cells != 0) {
    const int bit = std::countr_zero(cells);
    cells &= cells - 1;
    const int cell = base + (bit >> 3) * kWorldHeight + (bit & 7);
    const int u = ((world.AltMap[cell] & 0x0F) << 8) | world.BugMap[cell];
    if (!ValidLink(u)) continue;  // a head above 4000: only in a damaged table
    const uint64_t key = keyOf(u, static_cast<uint64_t>(bit) << kKeyCellShift);
    best = key < best ? key : best;
    const int next = world.BugExt[u].chainNext;
    second[seconds] = static_cast<int16_t>(next);
    secondCell[seconds] = static_cast<uint8_t>(bit);
    seconds += ValidLink(next);
  }
  for (int i = 0; i < seconds; ++i) {
    const uint64_t cellPlace = static_cast<uint64_t>(secondCell[i]) << kKeyCellShift;
    int u = second[i];
    // At most 200 bugs per chain, so a damaged chain cannot hang the scan.
    for (int link = 1; link < 200 && ValidLink(u); ++link) {
      const uint64_t key = keyOf(u, cellPlace | static_cast<uint64_t>(link) << kKeyLinkShift);
      best = key < best ? key : best;
      u = world.BugExt[u].chainNext;
    }
  }
  return static_cast<int>(best & kKeyBugMask);
}

namespace {

bool IsAdult(World& world, int n) {
  return world.Bugs[n].age >= Maturation(world, n);
}

}  // namespace

void Perceive(World& world, TickContext& c) {
  const int n = c.n;
  BugRec& b = world.Bugs[n];
  BugExtRec& e = world.BugExt[n];
  const int diet = c.diet;
  const int gender = GenderOf(world, n);
  // What decides whether the bug may court depends on the bug alone, and
  // hunting changes none of it; a bug that neither hunts nor may court has no
  // use for the nearest bug, and the search draws nothing, so it is skipped.
  const bool hunts = (diet & 2) != 0;
  const bool mayCourt =
      (gender == 1 || (diet == kCarnivore && EggFertile(world, n))) && IsAdult(world, n);
  if (!hunts && !mayCourt) return;
  const int u = FindNearestBug(world, n);
  if (u == 0) return;
  const int uDiet = DietOf(world, u);
  const int uGender = GenderOf(world, u);

  if (hunts) {
    if ((b.energy < c.hunger || RandomInt(world, 32) == 0) &&
        (uDiet == kAbnormal || uDiet == kHerbivore || RandomInt(world, 4) == 0 || b.energy < 100) &&
        (uDiet != diet || uGender == gender)) {
      e.target = static_cast<int16_t>(u);
      e.action = kAttacking;
      if (BugDistance(world, n, u) <= VisionRange(world, u) &&
          RandomInt(world, 20) < GeneINT(world, u)) {
        world.BugExt[u].target = static_cast<int16_t>(n);
        world.BugExt[u].action = kFleeing;
      }
    }
  }

  // Courtship; never picks the bug that hunting just picked (that needs a
  // different diet or the same gender).
  if (!mayCourt || uGender == gender || uDiet != diet) return;
  bool court;
  if (c.intel <= 2) {
    court = RandomInt(world, 2) == 0;
  } else if (c.intel <= 4) {
    court = true;
  } else if (c.intel <= 7) {
    court = IsAdult(world, u);
  } else {
    court = EggFertile(world, u) || (uGender == 1 && IsAdult(world, u));
  }
  if (court) {
    e.target = static_cast<int16_t>(u);
    e.action = kMating;
  }
}
