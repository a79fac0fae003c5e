#include "platform/sdl/frame_scaler.h"

#include <algorithm>
#include <cstring>

#include "platform/platform.h"

namespace {

constexpr int kTileW = 16;
constexpr int kTileH = 8;
constexpr int kTilesX = kScreenWidth / kTileW;
constexpr int kTilesY = kScreenHeight / kTileH;

// The screen pixel under the middle of picture pixel i of n: (2i + 1) * size / 2n.
int SourceOf(int i, int n, int size) {
  return static_cast<int>((2L * i + 1) * size / (2L * n));
}

// For each screen pixel 0..size-1 the first of the n picture pixels showing it,
// then n.
std::vector<int> StartsOf(int n, int size) {
  std::vector<int> start(static_cast<size_t>(size) + 1, n);
  for (int i = n - 1; i >= 0; --i) start[static_cast<size_t>(SourceOf(i, n, size))] = i;
  // A screen pixel that no picture pixel shows (a picture smaller than the
  // screen) starts where the next one does.
  for (int s = size - 1; s >= 0; --s) start[s] = std::min(start[s], start[s + 1]);
  return start;
}

}  // namespace

FrameScaler::FrameScaler(const PictureRect& picture) : picture_(picture) {
  columnSource_.resize(static_cast<size_t>(std::max(picture.w, 0)));
  for (int i = 0; i < picture.w; ++i) columnSource_[i] = SourceOf(i, picture.w, kScreenWidth);
  columnStart_ = StartsOf(std::max(picture.w, 0), kScreenWidth);
  rowStart_ = StartsOf(std::max(picture.h, 0), kScreenHeight);
}

PictureRect FrameScaler::OutputOf(const ScreenRect& r) const {
  const int x0 = columnStart_[r.x0], x1 = columnStart_[r.x1];
  const int y0 = rowStart_[r.y0], y1 = rowStart_[r.y1];
  return {picture_.x + x0, picture_.y + y0, x1 - x0, y1 - y0};
}

void FrameScaler::Scale(const uint32_t* frame, const ScreenRect& r, uint8_t* base,
                        int pitch) const {
  const int x0 = columnStart_[r.x0], x1 = columnStart_[r.x1];
  if (x1 <= x0) return;
  const size_t rowBytes = static_cast<size_t>(x1 - x0) * 4;
  for (int sy = r.y0; sy < r.y1; ++sy) {
    const int y0 = rowStart_[sy], y1 = rowStart_[sy + 1];
    if (y1 <= y0) continue;
    // The row is scaled once, then copied to the other picture rows that show it.
    uint8_t* first = base + static_cast<size_t>(picture_.y + y0) * pitch;
    auto* out = reinterpret_cast<uint32_t*>(first) + picture_.x;
    const uint32_t* in = frame + sy * kScreenWidth;
    for (int x = x0; x < x1; ++x) out[x] = in[columnSource_[x]];
    for (int y = y0 + 1; y < y1; ++y) {
      auto* copy = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(picture_.y + y) * pitch);
      std::memcpy(copy + picture_.x + x0, out + x0, rowBytes);
    }
  }
}

std::vector<PictureRect> LetterboxBars(const PictureRect& p, int windowW, int windowH) {
  std::vector<PictureRect> bars;
  auto add = [&](int x, int y, int w, int h) {
    if (w > 0 && h > 0) bars.push_back({x, y, w, h});
  };
  add(0, 0, windowW, p.y);                          // above
  add(0, p.y + p.h, windowW, windowH - p.y - p.h);  // below
  add(0, p.y, p.x, p.h);                            // left
  add(p.x + p.w, p.y, windowW - p.x - p.w, p.h);    // right
  return bars;
}

std::vector<ScreenRect> ChangedRects(const uint32_t* frame, const uint32_t* shown) {
  std::vector<ScreenRect> done;  // closed rectangles
  std::vector<ScreenRect> open;  // runs of the tile row above, still growing downwards
  for (int ty = 0; ty <= kTilesY; ++ty) {
    // This tile row's runs of changed tiles.
    std::vector<ScreenRect> runs;
    if (ty < kTilesY) {
      bool changed[kTilesX] = {};
      for (int y = ty * kTileH; y < (ty + 1) * kTileH; ++y) {
        const uint32_t* a = frame + y * kScreenWidth;
        const uint32_t* b = shown + y * kScreenWidth;
        if (std::memcmp(a, b, kScreenWidth * 4) == 0) continue;
        for (int tx = 0; tx < kTilesX; ++tx) {
          if (!changed[tx]) changed[tx] = std::memcmp(a + tx * kTileW, b + tx * kTileW, kTileW * 4);
        }
      }
      for (int tx = 0; tx < kTilesX;) {
        if (!changed[tx]) {
          ++tx;
          continue;
        }
        int end = tx;
        while (end < kTilesX && changed[end]) ++end;
        runs.push_back({tx * kTileW, ty * kTileH, end * kTileW, (ty + 1) * kTileH});
        tx = end;
      }
    }
    // A run under an open rectangle of the same columns extends it.
    std::vector<ScreenRect> stillOpen;
    for (const ScreenRect& o : open) {
      auto same = std::find_if(runs.begin(), runs.end(),
                               [&](const ScreenRect& r) { return r.x0 == o.x0 && r.x1 == o.x1; });
      if (same == runs.end()) {
        done.push_back(o);
      } else {
        stillOpen.push_back({o.x0, o.y0, o.x1, same->y1});
        runs.erase(same);
      }
    }
    stillOpen.insert(stillOpen.end(), runs.begin(), runs.end());
    open = std::move(stillOpen);
  }
  return done;
}
