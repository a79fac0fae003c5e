/*
 * Copies a frame into the window's own pixel memory and tells SDL which rectangles to show. Start
 * accepts only a surface with the right pixel layout; each Present fetches the surface again,
 * rebuilds the scaler if needed, picks the tiles to scale by comparing the frame with shown_, and
 * then keeps the frame as the new shown_. ReadBack reads the same surface. RendererIsSoftwareGl
 * uses none of this state and only inspects an SDL renderer.
 */
#include "platform/sdl/surface_presenter.h"

#include <cstring>
#include <string_view>

#include "platform/platform.h"

namespace {

// The surface's pixels take 0xAARRGGBB words as they are (alpha ignored).
bool TakesArgbWords(const SDL_Surface* s) {
  return s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00FF0000u &&
         s->format->Gmask == 0x0000FF00u && s->format->Bmask == 0x000000FFu;
}

}  // namespace

bool SurfacePresenter::Start(SDL_Window* window) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  if (s == nullptr) return false;
  if (!TakesArgbWords(s)) {
    SDL_SetError("the window surface has another pixel format");
    return false;
  }
  window_ = window;
  // Without a scaler the next Present rebuilds it and sets full, so a new window gets its bars and
  // whole picture whatever shown_ holds.
  scaler_.reset();
  shown_.assign(kScreenWidth * kScreenHeight, 0);
  return true;
}

void SurfacePresenter::Stop() {
  window_ = nullptr;
  scaler_.reset();
}

bool SurfacePresenter::Present(const uint32_t* frame, bool square, bool full) {
  if (window_ == nullptr) return false;
  SDL_Surface* s = SDL_GetWindowSurface(window_);  // a new one after a resize
  if (s == nullptr || !TakesArgbWords(s)) return false;
  // A scaler fits one surface size and one aspect. When either changes, the pixels already in the
  // window no longer line up, so everything is drawn again even if the frame is the same.
  if (!scaler_ || s->w != surfaceW_ || s->h != surfaceH_ || square != square_) {
    surfaceW_ = s->w;
    surfaceH_ = s->h;
    square_ = square;
    scaler_.emplace(FitPicture(s->w, s->h, square));
    full = true;
  }
  std::vector<ScreenRect> changed;
  std::vector<SDL_Rect> sent;
  if (full) {
    changed.push_back({0, 0, kScreenWidth, kScreenHeight});
  } else {
    changed = ChangedRects(frame, shown_.data());
  }
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  auto* base = static_cast<uint8_t*>(s->pixels);
  if (full) {
    for (const PictureRect& bar : LetterboxBars(scaler_->picture(), s->w, s->h)) {
      for (int y = bar.y; y < bar.y + bar.h; ++y) {
        // Rows are pitch bytes apart, which may be more than w * 4, while a column is 4 bytes.
        std::memset(base + static_cast<size_t>(y) * s->pitch + static_cast<size_t>(bar.x) * 4, 0,
                    static_cast<size_t>(bar.w) * 4);
      }
      sent.push_back({bar.x, bar.y, bar.w, bar.h});
    }
  }
  for (const ScreenRect& r : changed) {
    scaler_->Scale(frame, r, base, s->pitch);
    const PictureRect out = scaler_->OutputOf(r);
    if (out.w > 0 && out.h > 0) sent.push_back({out.x, out.y, out.w, out.h});
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  std::memcpy(shown_.data(), frame, shown_.size() * sizeof(uint32_t));
  lastPixelsSent_ = 0;
  for (const SDL_Rect& r : sent) lastPixelsSent_ += static_cast<long>(r.w) * r.h;
  if (sent.empty()) return true;
  // A full pass covers bars and picture, so the whole surface goes out in one call and the list
  // serves only for the count.
  if (full) return SDL_UpdateWindowSurface(window_) == 0;
  return SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size())) == 0;
}

bool SurfacePresenter::ReadBack(std::vector<uint32_t>* pixels, int* width, int* height) const {
  if (window_ == nullptr) return false;
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (s == nullptr || !TakesArgbWords(s)) return false;
  pixels->assign(static_cast<size_t>(s->w) * static_cast<size_t>(s->h), 0);
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
  for (int y = 0; y < s->h; ++y) {
    std::memcpy(pixels->data() + static_cast<size_t>(y) * s->w,
                static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                static_cast<size_t>(s->w) * 4);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  // The format check ignores alpha, so the top byte may hold anything; it is set to opaque here.
  for (uint32_t& p : *pixels) p |= 0xFF000000u;
  *width = s->w;
  *height = s->h;
  return true;
}

bool RendererIsSoftwareGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr) return false;
  // The prefix also takes in SDL's "opengles" and "opengles2" renderers.
  if (std::string_view(info.name).substr(0, 6) != "opengl") return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  if (name == nullptr) return false;
  const std::string_view text(reinterpret_cast<const char*>(name));
  // The driver may add details after its name, so the name is searched for inside the text.
  for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (text.find(soft) != std::string_view::npos) return true;
  }
  return false;
}
