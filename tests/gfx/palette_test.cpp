#include "gfx/palette.h"

#include <array>
#include <cstring>

#include "gfx_fixture.h"

namespace {

// Remembers every palette the display was given.
class RecordingPlatform : public HeadlessPlatform {
 public:
  void PaletteChanged() override {
    HeadlessPlatform::PaletteChanged();
    Palette p;
    std::memcpy(p.data(), colourRegisters, kPaletteBytes);
    shown.push_back(p);
  }
  std::vector<Palette> shown;
};

constexpr double kTickMs = 1000.0 / 18.2065;

class Fades : public testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform);
    ResetShellState();
    ResetGfxState();
    // Components chosen so that the steps land on halves.
    const uint8_t components[] = {1, 6, 5, 63, 2, 3};
    for (int i = 0; i < kPaletteBytes; ++i) Gfx.FadeTarget[i] = components[i % 6];
  }
  void TearDown() override { InstallPlatform(nullptr); }
  int Ticks() const { return static_cast<int>(platform.NowMs() / kTickMs); }

  RecordingPlatform platform;
};

TEST_F(Fades, FadeInRoundsHalvesToEven) {
  FadeIn();
  // Black, steps 0..4, then the full target.
  ASSERT_EQ(platform.shown.size(), 7u);
  const Palette& step1 = platform.shown[2];
  const Palette& step2 = platform.shown[3];
  EXPECT_EQ(platform.shown[1][0], 0);
  EXPECT_EQ(step1[1], 2);  // 6 / 4 = 1.5 -> 2
  EXPECT_EQ(step2[0], 0);  // 2 / 4 = 0.5 -> 0
  EXPECT_EQ(step2[4], 1);  // 4 / 4
  EXPECT_EQ(step2[5], 2);  // 6 / 4 = 1.5 -> 2
  EXPECT_EQ(step2[2], 2);  // 10 / 4 = 2.5 -> 2
  EXPECT_EQ(platform.shown.back(), Gfx.FadeTarget);
  EXPECT_EQ(Shell.LastClockTick, 5);  // one tick per step
}

TEST_F(Fades, FadeOutShowsElevenStepsEndingBlack) {
  FadeOut();
  // Steps 10..0, then black.
  ASSERT_EQ(platform.shown.size(), 12u);
  EXPECT_EQ(platform.shown[0], Gfx.FadeTarget);
  const Palette& step9 = platform.shown[1];
  const Palette& step5 = platform.shown[5];
  EXPECT_EQ(step5[2], 2);   // 2.5 -> 2
  EXPECT_EQ(step5[3], 32);  // 31.5 -> 32
  EXPECT_EQ(step9[2], 4);   // 4.5 -> 4
  Palette black{};
  EXPECT_EQ(platform.shown[10], black);
  EXPECT_EQ(platform.shown[11], black);
  EXPECT_EQ(Gfx.WorkingPalette, black);
  EXPECT_EQ(Shell.LastClockTick, 11);
}

TEST_F(Fades, AWaitingKeyCutsAFadeShort) {
  platform.PushKey('X');
  FadeIn();
  // One step (black) is shown, then the full target; the key is drained.
  ASSERT_EQ(platform.shown.size(), 3u);
  EXPECT_EQ(platform.shown[1], Palette{});
  EXPECT_EQ(platform.shown[2], Gfx.FadeTarget);
  EXPECT_EQ(platform.KeysWaiting(), 0u);
  EXPECT_LT(Ticks(), 1);

  platform.shown.clear();
  platform.PushKey('X', platform.NowMs() + 2.5 * kTickMs);
  FadeOut();
  // Full brightness, two more steps, then straight to black.
  ASSERT_EQ(platform.shown.size(), 4u);
  EXPECT_EQ(platform.shown[3], Palette{});
  EXPECT_EQ(platform.KeysWaiting(), 0u);
}

TEST_F(Fades, AQuitRequestCutsAFadeShort) {
  platform.RequestQuit();
  FadeOut();
  EXPECT_EQ(platform.shown.size(), 2u);
  EXPECT_EQ(Gfx.WorkingPalette, Palette{});
}

TEST_F(Fades, WaitTicks) {
  WaitTicks(0);  // one tick
  EXPECT_EQ(Shell.LastClockTick, 1);
  WaitTicks(3);
  EXPECT_EQ(Shell.LastClockTick, 5);
  // A key waiting beforehand is drained, so it does not cut the wait.
  platform.PushKey('A');
  WaitTicks(2);
  EXPECT_EQ(Shell.LastClockTick, 8);
  // A key arriving during the wait ends it: every later tick wait returns at once.
  platform.PushKey('A', platform.NowMs() + 1.5 * kTickMs);
  WaitTicks(100);
  EXPECT_EQ(Ticks(), 9);
  EXPECT_EQ(platform.KeysWaiting(), 1u);  // not consumed
}

TEST_F(Fades, UploadSendsTheWorkingPaletteAtOnce) {
  for (int i = 0; i < kPaletteBytes; ++i) Gfx.WorkingPalette[i] = static_cast<uint8_t>(i % 64);
  UploadPalette();
  EXPECT_EQ(platform.paletteUploads, 1);
  EXPECT_EQ(std::memcmp(platform.colourRegisters, Gfx.WorkingPalette.data(), kPaletteBytes), 0);
  BlackPalette();
  EXPECT_EQ(platform.paletteUploads, 2);
  EXPECT_EQ(platform.colourRegisters[767], 0);
}

TEST_F(Fades, LogoSequenceHoldIsCutByAKeyAndTheFadeOutRunsInFull) {
  for (int i = 0; i < kPaletteBytes; ++i) Gfx.DefaultPalette[i] = 40;
  std::memset(ScreenMem(), 3, kScreenBytes);
  platform.PushKey(' ', 1000);
  LogoSequence();
  // Fade-in 5 ticks, hold cut at about tick 18, fade-out 11 ticks.
  const int ticks = Ticks();
  EXPECT_GE(ticks, 18 + 11);
  EXPECT_LE(ticks, 18 + 11 + 2);
  // Black, fade-in (5 steps + target), black before the fade-out's 11 steps and black,
  // black, then the default palette.
  size_t fadeOutSteps = 0;
  for (size_t i = 0; i + 1 < platform.shown.size(); ++i) {
    if (platform.shown[i] == Gfx.FadeTarget) fadeOutSteps = platform.shown.size() - i;
  }
  EXPECT_EQ(fadeOutSteps, 11u + 3u);  // 11 steps, black, black, default
  EXPECT_EQ(Gfx.WorkingPalette, Gfx.DefaultPalette);
  EXPECT_EQ(platform.colourRegisters[0], 40);
  EXPECT_TRUE(std::all_of(ScreenMem(), ScreenMem() + kScreenBytes, [](uint8_t b) { return !b; }));
  EXPECT_EQ(platform.KeysWaiting(), 0u);
  EXPECT_FALSE(Shell.QuitFlag);
}

TEST_F(Fades, LogoSequenceUncutHoldsAboutThirtySeconds) {
  LogoSequence();
  const int ticks = Ticks();
  EXPECT_GE(ticks, 5 + 547 + 11);
  EXPECT_LE(ticks, 5 + 547 + 11 + 1);
}

}  // namespace
