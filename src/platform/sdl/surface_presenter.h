// Presenting through the window's own surface, for where OpenGL is drawn in
// software: the picture is scaled by the CPU into shared memory with the X
// server, and only the tiles that changed since the last frame are scaled and
// sent.  A software OpenGL renderer instead scales, converts and copies the
// whole window for every frame, several times over.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sdl/frame_scaler.h"

class SurfacePresenter {
 public:
  // Takes the window's surface; false (with SDL's error set) where the window
  // system gives none.
  bool Start(SDL_Window* window);
  void Stop();
  bool Started() const { return window_ != nullptr; }

  // Shows frame (320x200, 0xAARRGGBB): the tiles that differ from the last
  // frame shown, or, when full (or the window's size changed), everything
  // with the letterbox bars.
  bool Present(const uint32_t* frame, bool square, bool full);
  // The window's pixels as last presented, 0xAARRGGBB row by row.
  bool ReadBack(std::vector<uint32_t>* pixels, int* width, int* height) const;
  // Window pixels sent by the last Present, for tests.
  long lastPixelsSent() const { return lastPixelsSent_; }

 private:
  SDL_Window* window_ = nullptr;
  std::optional<FrameScaler> scaler_;
  int surfaceW_ = 0, surfaceH_ = 0;
  bool square_ = false;
  std::vector<uint32_t> shown_;
  long lastPixelsSent_ = 0;
};

// OpenGL drawn by the CPU (Mesa's llvmpipe, softpipe or swrast): the
// renderer's own context must be current, as it is after SDL_CreateRenderer.
bool RendererIsSoftwareGl(SDL_Renderer* renderer);
