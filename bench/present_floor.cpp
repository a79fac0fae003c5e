// The floor of presenting in a window: a program that does nothing but show a
// changing 320x200 picture 18 times a second, scaled into a window of the
// given size the way Larvium's window does.  Its CPU is what presenting alone
// costs on this machine, to be set beside Larvium's own (bench/window_cpu.sh).
//
//   bench_present_floor WIDTH HEIGHT [renderer|surface] [SECONDS]
//
// renderer: a streaming texture through SDL's default renderer, with the
//           same settings as Larvium's (no vsync, one software GL thread).
// surface:  the window surface (not a renderer's texture), the whole picture
//           scaled into it each frame by Larvium's scaler and the whole
//           window sent: presenting as Larvium does where OpenGL is drawn in
//           software, when every pixel changes.
// It runs until SECONDS pass (default: until the window is closed).
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sdl/frame_scaler.h"

namespace {

constexpr int kW = 320, kH = 200;
constexpr Uint64 kFrameUs = 1000000 / 18;

Uint64 NowUs() {
  return SDL_GetPerformanceCounter() * 1000000 / SDL_GetPerformanceFrequency();
}

// The 4:3 picture, centred.
SDL_Rect Letterbox(int w, int h) {
  SDL_Rect r{0, 0, w, w * 240 / 320};
  if (r.h > h) r = {0, 0, h * 320 / 240, h};
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

void Paint(std::vector<uint32_t>& pixels, int frame) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      pixels[y * kW + x] = 0xFF000000u | static_cast<uint32_t>(((x + frame) & 255) << 16) |
                           static_cast<uint32_t>((y & 255) << 8);
}

// The whole picture through Larvium's own scaler, with the bars.
void ScaleInto(SDL_Surface* s, const std::vector<uint32_t>& pixels) {
  const FrameScaler scaler(FitPicture(s->w, s->h, false));
  SDL_FillRect(s, nullptr, 0);
  scaler.Scale(pixels.data(), {0, 0, kW, kH}, static_cast<uint8_t*>(s->pixels), s->pitch);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s WIDTH HEIGHT [renderer|surface] [SECONDS]\n", argv[0]);
    return 2;
  }
  const int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
  const bool surface = argc > 3 && std::strcmp(argv[3], "surface") == 0;
  const double seconds = argc > 4 ? std::atof(argv[4]) : 0;
  if (w < 1 || h < 1) {
    std::fprintf(stderr, "bench_present_floor: bad window size\n");
    return 2;
  }
  setenv("LP_NUM_THREADS", "1", 0);
  if (surface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bench_present_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("present floor", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  if (window != nullptr && !surface) {
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer != nullptr) {
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  kW, kH);
      if (texture != nullptr) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    }
  }
  if (window == nullptr || (!surface && texture == nullptr)) {
    std::fprintf(stderr, "bench_present_floor: %s\n", SDL_GetError());
    return 1;
  }
  std::vector<uint32_t> pixels(kW * kH);
  const Uint64 start = NowUs();
  Uint64 next = start;
  for (int frame = 0;; ++frame) {
    Paint(pixels, frame);
    if (surface) {
      SDL_Surface* s = SDL_GetWindowSurface(window);
      if (s != nullptr && s->format->BytesPerPixel == 4) {
        ScaleInto(s, pixels);
        SDL_UpdateWindowSurface(window);
      }
    } else {
      SDL_UpdateTexture(texture, nullptr, pixels.data(), kW * 4);
      SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
      SDL_RenderClear(renderer);
      int ow = 0, oh = 0;
      SDL_GetRendererOutputSize(renderer, &ow, &oh);
      const SDL_Rect dest = Letterbox(ow, oh);
      SDL_RenderCopy(renderer, texture, nullptr, &dest);
      SDL_RenderPresent(renderer);
    }
    next += kFrameUs;
    // Sleep on the window system until the next frame is due.
    for (Uint64 now = NowUs(); now < next; now = NowUs()) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, static_cast<int>((next - now + 999) / 1000)) &&
          event.type == SDL_QUIT) {
        return 0;
      }
    }
    if (seconds > 0 && NowUs() - start >= static_cast<Uint64>(seconds * 1e6)) break;
  }
  SDL_Quit();
  return 0;
}
