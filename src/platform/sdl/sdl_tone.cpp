#include "platform/sdl/sdl_tone.h"

#include <cstdint>

namespace {
// Quiet enough not to startle: a PC speaker had no volume control, a desktop
// does, and a full-scale square wave is harsh.
constexpr int16_t kAmplitude = 3000;
}  // namespace

bool SquareTone::OpenDevice() {
  if (device_ != 0) return true;
  if (!enabled_ || triedOpening_) return false;
  triedOpening_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  ownsAudioSubsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = sampleRate_;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 10 ms: a 10 ms beep step must be heard as one
  want.callback = &SquareTone::Fill;
  want.userdata = this;
  SDL_AudioSpec got{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudioSubsystem_ = false;
    return false;
  }
  sampleRate_ = got.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SquareTone::Fill(void* self, Uint8* stream, int len) {
  auto* tone = static_cast<SquareTone*>(self);
  auto* out = reinterpret_cast<int16_t*>(stream);
  const int samples = len / static_cast<int>(sizeof(int16_t));
  const int hz = tone->hz_.load(std::memory_order_relaxed);
  if (hz <= 0) {
    for (int i = 0; i < samples; ++i) out[i] = 0;
    return;
  }
  const double step = static_cast<double>(hz) / tone->sampleRate_;
  double phase = tone->phase_;
  for (int i = 0; i < samples; ++i) {
    out[i] = phase < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
    phase += step;
    if (phase >= 1.0) phase -= static_cast<int>(phase);
  }
  tone->phase_ = phase;
}

void SquareTone::Start(int hz) {
  if (!OpenDevice()) return;
  hz_.store(hz, std::memory_order_relaxed);
}

void SquareTone::Stop() {
  hz_.store(0, std::memory_order_relaxed);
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
