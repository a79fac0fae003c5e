#include "platform/tone_schedule.h"

void ToneSchedule::Change(int hz, uint64_t atUs) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A device that stopped asking for samples must not make the queue grow
  // without end; the oldest steps are the ones nobody will hear.
  if (pending_.size() >= kMaxPending) pending_.pop_front();
  pending_.push_back({hz < 0 ? 0 : hz, atUs});
}

void ToneSchedule::Render(int16_t* out, int count, int sampleRate) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (int i = 0; i < count; ++i) {
    // Move on to the next change once the current tone has sounded as long
    // as the program let it (at once if it already sounded longer).  Silence
    // is never held back: it only delays what follows.
    while (!pending_.empty()) {
      const Change_& next = pending_.front();
      if (hz_ > 0) {
        uint64_t lasted = next.atUs > startedUs_ ? next.atUs - startedUs_ : 0;
        uint64_t due = lasted * static_cast<uint64_t>(sampleRate) / 1000000;
        if (playedSamples_ < due) break;
      }
      hz_ = next.hz;
      startedUs_ = next.atUs;
      playedSamples_ = 0;
      pending_.pop_front();
    }
    ++playedSamples_;
    if (hz_ <= 0) {
      out[i] = 0;
      phase_ = 0.0;
      continue;
    }
    out[i] = phase_ < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
    phase_ += static_cast<double>(hz_) / sampleRate;
    if (phase_ >= 1.0) phase_ -= static_cast<int>(phase_);
  }
}
