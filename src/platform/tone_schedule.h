// The speaker's tone changes, replayed as a square wave with their timing.
//
// The program switches tones with delays between them (a beep is 10 ms at
// 1000 Hz, then 10 ms at 500 Hz).  The audio device asks for samples a buffer
// at a time, so reading "the tone now" once per buffer would drop or stretch
// such short steps.  Instead every change is queued with the time it was made,
// and the samples play each tone for as long as it lasted, a little later.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

class ToneSchedule {
 public:
  static constexpr int16_t kAmplitude = 3000;  // a desktop has a volume knob; the speaker had none
  static constexpr size_t kMaxPending = 256;

  // A tone change at a time in microseconds (any monotonic origin); 0 Hz is off.
  void Change(int hz, uint64_t atUs);
  // The next samples at the given rate.  Called from the audio thread.
  void Render(int16_t* out, int count, int sampleRate);

 private:
  struct Change_ {
    int hz;
    uint64_t atUs;
  };
  std::mutex mutex_;
  std::deque<Change_> pending_;
  int hz_ = 0;              // the tone that plays
  uint64_t startedUs_ = 0;  // when the program switched to it
  uint64_t playedSamples_ = 0;
  double phase_ = 0.0;  // position within one period, 0..1
};
