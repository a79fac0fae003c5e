#include "platform/picture_geometry.h"

#include <algorithm>

#include "platform/platform.h"

namespace {

constexpr int kDriverWidth = 640;

// Shown width : height of the picture.
int AspectW(bool /*square*/) {
  return kScreenWidth;
}
int AspectH(bool square) {
  return square ? kScreenHeight : 240;
}

}  // namespace

PictureRect FitPicture(int areaW, int areaH, bool square) {
  const int aw = AspectW(square);
  const int ah = AspectH(square);
  PictureRect r;
  if (areaW <= 0 || areaH <= 0) return r;
  if (static_cast<long>(areaW) * ah <= static_cast<long>(areaH) * aw) {
    r.w = areaW;  // width decides: bars above and below
    r.h = std::max(1, static_cast<int>(static_cast<long>(areaW) * ah / aw));
  } else {
    r.h = areaH;  // height decides: bars left and right
    r.w = std::max(1, static_cast<int>(static_cast<long>(areaH) * aw / ah));
  }
  r.x = (areaW - r.w) / 2;
  r.y = (areaH - r.h) / 2;
  return r;
}

int WholeScaleFitting(int areaW, int areaH, bool square) {
  int scale = std::min(areaW / AspectW(square), areaH / AspectH(square));
  return std::max(1, scale);
}

bool InsidePicture(const PictureRect& r, int x, int y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

void WindowToDriver(const PictureRect& r, int x, int y, int* driverX, int* driverY) {
  if (r.w <= 0 || r.h <= 0) {
    *driverX = 0;
    *driverY = 0;
    return;
  }
  // Positions left of or above the picture give negative products; clamp
  // before dividing so that they do not round towards the picture.
  long dx = std::clamp(static_cast<long>(x - r.x), 0L, static_cast<long>(r.w - 1));
  long dy = std::clamp(static_cast<long>(y - r.y), 0L, static_cast<long>(r.h - 1));
  // A window pixel stands for the unit under its middle.
  *driverX = static_cast<int>((2 * dx + 1) * kDriverWidth / (2L * r.w));
  *driverY = static_cast<int>((2 * dy + 1) * kScreenHeight / (2L * r.h));
}

void DriverToWindow(const PictureRect& r, int driverX, int driverY, int* x, int* y) {
  *x = r.x + static_cast<int>((2L * driverX + 1) * r.w / (2L * kDriverWidth));
  *y = r.y + static_cast<int>((2L * driverY + 1) * r.h / (2L * kScreenHeight));
}
