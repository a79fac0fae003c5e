// The back buffer and the blitter.  Every offset into the two 64 KiB blocks
// is a 16-bit value: a row is handled in runs that stop where the offset
// wraps, so each run is a plain loop (or memcpy/memset) and no byte outside a
// block is ever touched, whatever the coordinates.
#include "gfx/blitter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "gfx/gfx_state.h"

namespace {

constexpr uint32_t kBlock = kScreenBytes;  // 65536
constexpr uint32_t kMask = kBlock - 1;

inline uint32_t OffsetOf(int x, int y) {
  return static_cast<uint32_t>(x + kScreenWidth * y) & kMask;
}

// Calls run(offset, count, done) for consecutive pieces of a row of `width`
// bytes that starts at `offset`, split where the offset wraps; `done` is the
// number of bytes of the row handled before this piece.
template <typename Run>
inline void ForEachRun(uint32_t offset, uint32_t width, Run run) {
  uint32_t done = 0;
  while (done < width) {
    uint32_t count = std::min(width - done, kBlock - offset);
    run(offset, count, done);
    done += count;
    offset = (offset + count) & kMask;
  }
}

// Draws `image` at (x, y) into `target`; `pixel(old, p)` gives the new byte.
// Written as a select rather than a branch (a left-out pixel gets its old
// value back), so the compiler can vectorise the runs.
template <typename Rule>
inline void DrawImage(uint8_t* target, int x, int y, const ImageRec& image, Rule pixel) {
  const uint32_t w = image.width();
  const uint32_t h = image.height();
  // A damaged image with fewer pixels than its size says draws only its
  // complete rows.
  const uint32_t rows = std::min<uint32_t>(h, static_cast<uint32_t>(image.pixels.size() / w));
  const uint8_t* src = image.pixels.data();
  uint32_t rowOffset = OffsetOf(x, y);
  for (uint32_t r = 0; r < rows; ++r, src += w) {
    ForEachRun(rowOffset, w, [&](uint32_t off, uint32_t count, uint32_t done) {
      uint8_t* dst = target + off;
      const uint8_t* s = src + done;
      for (uint32_t i = 0; i < count; ++i) dst[i] = pixel(dst[i], s[i]);
    });
    rowOffset = (rowOffset + kScreenWidth) & kMask;
  }
}

// Calls run(offset, count) for every row piece of the rectangle operations:
// w = |x2 - x1| + 1 bytes of h = |y2 - y1| + 1 rows from (x1, y1).
template <typename Run>
inline void ForEachRectRun(int x1, int y1, int x2, int y2, Run run) {
  const uint32_t w = static_cast<uint32_t>(std::abs(x2 - x1)) + 1;
  const uint32_t h = static_cast<uint32_t>(std::abs(y2 - y1)) + 1;
  uint32_t rowOffset = OffsetOf(x1, y1);
  for (uint32_t r = 0; r < h; ++r) {
    ForEachRun(rowOffset, w, [&](uint32_t off, uint32_t count, uint32_t) { run(off, count); });
    rowOffset = (rowOffset + kScreenWidth) & kMask;
  }
}

void CopyRect(uint8_t* to, const uint8_t* from, int x1, int y1, int x2, int y2) {
  ForEachRectRun(x1, y1, x2, y2,
                 [&](uint32_t off, uint32_t count) { std::memcpy(to + off, from + off, count); });
}

}  // namespace

void StartBackBuffer() {
  if (Plat().FreeMemoryTotal() < 64000) {
    Plat().ErrorWrite("Graphics-Daemon Error: Insufficient memory.\n");
    ExitProgram(1);
  }
  if (Gfx.BackBuffer == nullptr) {
    // Allocated once and kept for the life of the program.
    Gfx.BackBuffer = new (std::nothrow) uint8_t[kBlock];
    if (Gfx.BackBuffer == nullptr) ExitProgram(203);
  }
  std::memset(Gfx.BackBuffer, 0, kBlock);
}

void ClearBackBuffer() {
  std::memset(Gfx.BackBuffer, 0, kBlock);
}

void PutPixelScreen(int x, int y, int colour) {
  ScreenMem()[OffsetOf(x, y)] = static_cast<uint8_t>(colour);
}

void PutPixelBack(int x, int y, int colour) {
  Gfx.BackBuffer[OffsetOf(x, y)] = static_cast<uint8_t>(colour);
}

int GetPixelBack(int x, int y) {
  return Gfx.BackBuffer[OffsetOf(x, y)];
}

void DrawImageScreen(int x, int y, const ImageRec& image) {
  DrawImage(ScreenMem(), x, y, image, [](uint8_t, uint8_t p) { return p; });
}

void DrawImageScreenMasked(int x, int y, const ImageRec& image) {
  DrawImage(ScreenMem(), x, y, image, [](uint8_t old, uint8_t p) { return p != 0 ? p : old; });
}

void DrawImageBackMasked(int x, int y, const ImageRec& image) {
  DrawImage(Gfx.BackBuffer, x, y, image, [](uint8_t old, uint8_t p) { return p != 0 ? p : old; });
}

void DrawImageBackOffset(int x, int y, const ImageRec& image, uint8_t offset) {
  // The shifted colour is written even when it wraps round to 0.
  DrawImage(Gfx.BackBuffer, x, y, image, [offset](uint8_t old, uint8_t p) {
    return p != 0 ? static_cast<uint8_t>(p + offset) : old;
  });
}

void DrawSpriteBack(int x, int y, const ImageRec& image, uint8_t tint) {
  // Colours 1..63 are fixed (outlines, eyes); 64..255 are the body, shifted by
  // the bug's tint.  A body colour that wraps round to 0 becomes transparent.
  DrawImage(Gfx.BackBuffer, x, y, image, [tint](uint8_t old, uint8_t p) {
    const uint8_t q = p >= 64 ? static_cast<uint8_t>(p + tint) : p;
    return q != 0 ? q : old;
  });
}

void CopyBackToScreen(int x1, int y1, int x2, int y2) {
  CopyRect(ScreenMem(), Gfx.BackBuffer, x1, y1, x2, y2);
}

void CopyBackToScreenWide(int x1, int y1, int x2, int y2) {
  // memcpy already moves whole words; callers keep x1 and the width multiples
  // of 4, so the result is the same as the byte copy.
  CopyRect(ScreenMem(), Gfx.BackBuffer, x1, y1, x2, y2);
}

void CopyScreenToBack(int x1, int y1, int x2, int y2) {
  CopyRect(Gfx.BackBuffer, ScreenMem(), x1, y1, x2, y2);
}

void FillRect(int x1, int y1, int x2, int y2, Target target, int colour) {
  uint8_t* to = target == Target::kScreen ? ScreenMem() : Gfx.BackBuffer;
  ForEachRectRun(x1, y1, x2, y2, [&](uint32_t off, uint32_t count) {
    std::memset(to + off, static_cast<uint8_t>(colour), count);
  });
}

void FillBoxBack(int x1, int y1, int x2, int y2, int colour) {
  x1 = std::clamp(x1, 0, kScreenWidth - 1);
  x2 = std::clamp(x2, 0, kScreenWidth - 1);
  y1 = std::clamp(y1, 0, kScreenHeight - 1);
  y2 = std::clamp(y2, 0, kScreenHeight - 1);
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  for (int y = top; y <= bottom; ++y) {
    std::memset(Gfx.BackBuffer + left + kScreenWidth * y, static_cast<uint8_t>(colour),
                static_cast<size_t>(right - left + 1));
  }
}

void FrameBoxBack(int x1, int y1, int x2, int y2, int colour) {
  FillBoxBack(x1, y1, x1, y2, colour);  // left
  FillBoxBack(x1, y1, x2, y1, colour);  // top
  FillBoxBack(x1, y2, x2, y2, colour);  // bottom
  FillBoxBack(x2, y1, x2, y2, colour);  // right
}
