// A world that ran past 2^31 ticks loads back as it was saved: the counter's
// four bytes are an unsigned count, never a damage to repair.
#include "saved_simulation_fixture.h"

namespace {

using LongRunSave = SavedSimulationTest;

TEST_F(LongRunSave, TickCountsPastTheSignedLimitLoadUnrepaired) {
  for (const uint32_t ticks : {2147483647u, 2147483648u, 4294967295u}) {
    SCOPED_TRACE(ticks);
    ForgetEverything();
    Populate(5);
    world.TickCount = ticks;
    world.Census.LastCensusTick = ticks - 1;
    const Bytes saved = SaveBytes();
    EXPECT_EQ(LittleEndianAt(saved, kBlockOffsets[5] + 24, 4), ticks);
    ForgetEverything();
    LoadReport report;
    ASSERT_EQ(LoadSimulationFrom(world, view, path, &report), LoadStatus::kLoaded);
    EXPECT_TRUE(report.lines.empty()) << report.lines.front();
    EXPECT_EQ(world.TickCount, ticks);
    EXPECT_EQ(world.Census.LastCensusTick, ticks - 1);
    EXPECT_EQ(FirstDifference(saved, SaveBytes()), "");
  }
}

}  // namespace
