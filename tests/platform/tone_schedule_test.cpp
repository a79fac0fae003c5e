// The speaker's square wave keeps the length of short tone steps however the
// audio device groups its samples.
#include "platform/tone_schedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kRate = 48000;

// Renders `total` samples in device buffers of `chunk`.
std::vector<int16_t> Render(ToneSchedule& tone, int total, int chunk) {
  std::vector<int16_t> out(total);
  for (int at = 0; at < total; at += chunk)
    tone.Render(out.data() + at, std::min(chunk, total - at), kRate);
  return out;
}

// Sign changes in [from, to): two per period of the square wave.
int Flips(const std::vector<int16_t>& s, int from, int to) {
  int flips = 0;
  for (int i = from + 1; i < to; ++i) flips += (s[i] > 0) != (s[i - 1] > 0) ? 1 : 0;
  return flips;
}

TEST(ToneSchedule, BeepStepsKeepTheirLengthWhateverTheBufferSize) {
  for (int chunk : {64, 512, 4096}) {
    SCOPED_TRACE(chunk);
    ToneSchedule tone;
    // The beep, all queued before the device asks for any of it.
    tone.Change(1000, 5'000'000);
    tone.Change(500, 5'010'000);
    tone.Change(0, 5'020'000);
    std::vector<int16_t> s = Render(tone, 2 * kRate / 10, chunk);
    // 10 ms = 480 samples of 1000 Hz (10 periods), then 480 of 500 Hz (5).
    EXPECT_EQ(s[0], ToneSchedule::kAmplitude);
    EXPECT_EQ(s[30], -ToneSchedule::kAmplitude);
    EXPECT_EQ(Flips(s, 0, 480), 19);
    EXPECT_EQ(Flips(s, 480, 960), 9);
    EXPECT_NE(s[959], 0);
    for (size_t i = 960; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << i;
  }
}

TEST(ToneSchedule, ToneLastsUntilChangedAndLateChangesTakeEffectAtOnce) {
  ToneSchedule tone;
  std::vector<int16_t> s = Render(tone, 256, 256);
  EXPECT_EQ(Flips(s, 0, 256), 0);  // silent before any tone
  for (int16_t v : s) EXPECT_EQ(v, 0);

  tone.Change(2000, 100);
  s = Render(tone, 4800, 256);  // 100 ms with no further change: still sounding
  EXPECT_EQ(Flips(s, 0, 4800), 399);
  tone.Change(0, 10'100);  // asked to stop after 10 ms, heard after 100
  s = Render(tone, 256, 256);
  for (int16_t v : s) EXPECT_EQ(v, 0);
}

TEST(ToneSchedule, QueueIsBoundedWhenNothingIsRendered) {
  ToneSchedule tone;
  for (uint64_t i = 0; i < 10 * ToneSchedule::kMaxPending; ++i)
    tone.Change(i % 2 ? 0 : 440, i * 10'000);
  tone.Change(0, 1'000'000'000);
  // Only the most recent steps are left: about 128 tones of 10 ms, then the
  // final silence.  All 2560 steps would still be sounding after 3 seconds.
  std::vector<int16_t> s = Render(tone, kRate * 3, 4096);
  for (size_t i = 2 * kRate; i < s.size(); ++i) ASSERT_EQ(s[i], 0) << i;
}

}  // namespace
