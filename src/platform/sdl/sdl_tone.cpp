/*
 * Plays the program's tones through an SDL audio device. The caller's side only queues timed
 * changes in schedule_; SDL's audio thread pulls the samples through Fill, and the two meet inside
 * the schedule, under its mutex. An opening that failed is not tried again until Close clears
 * triedOpening_.
 */
#include "platform/sdl/sdl_tone.h"

#include <cstdint>

#include "platform/sdl/alsa_reports.h"

bool SquareTone::OpenDevice() {
  if (device_ != 0) return true;
  if (!enabled_ || triedOpening_) return false;
  triedOpening_ = true;
  SetAlsaReportsQuiet(true);
  const bool opened = OpenQuietly();
  SetAlsaReportsQuiet(false);
  return opened;
}

bool SquareTone::OpenQuietly() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure_ = SDL_GetError();
    return false;
  }
  ownsAudioSubsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = sampleRate_;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 256;  // about 5 ms: tones start soon after they are asked for
  want.callback = &SquareTone::Fill;
  want.userdata = this;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    // Copied before the subsystem is quit, since later SDL calls may replace the error text.
    failure_ = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudioSubsystem_ = false;
    return false;
  }
  // The device may run at another rate than asked. It starts paused, so the rate is set before
  // Fill first reads it.
  sampleRate_ = got.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SquareTone::Fill(void* self, Uint8* stream, int len) {
  auto* tone = static_cast<SquareTone*>(self);
  tone->schedule_.Render(reinterpret_cast<int16_t*>(stream),
                         len / static_cast<int>(sizeof(int16_t)), tone->sampleRate_);
}

void SquareTone::Start(int hz, uint64_t nowUs) {
  if (OpenDevice()) schedule_.Change(hz, nowUs);
}

void SquareTone::Stop(uint64_t nowUs) {
  if (device_ != 0) schedule_.Change(0, nowUs);
}

void SquareTone::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (ownsAudioSubsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudioSubsystem_ = false;
  }
  triedOpening_ = false;
}
