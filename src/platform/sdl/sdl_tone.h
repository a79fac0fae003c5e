// The speaker as a square wave on the SDL audio device.
//
// The device is opened on the first tone.  When there is none, or sound was
// turned off, tones are silence and nothing fails.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <utility>

#include "platform/tone_schedule.h"

class SquareTone {
 public:
  explicit SquareTone(bool enabled) : enabled_(enabled) {}
  ~SquareTone() { Close(); }
  SquareTone(const SquareTone&) = delete;
  SquareTone& operator=(const SquareTone&) = delete;

  // Tone changes at the given (monotonic) time in microseconds.
  void Start(int hz, uint64_t nowUs);
  void Stop(uint64_t nowUs);
  void Close();
  bool DeviceOpen() const { return device_ != 0; }
  // Why the device could not be opened, once, right after the tone that
  // tried; empty otherwise.
  std::string TakeFailure() { return std::exchange(failure_, {}); }

 private:
  bool OpenDevice();
  bool OpenQuietly();
  static void Fill(void* self, Uint8* stream, int len);

  bool enabled_;
  bool triedOpening_ = false;
  bool ownsAudioSubsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  std::string failure_;
  int sampleRate_ = 48000;
  ToneSchedule schedule_;
};
