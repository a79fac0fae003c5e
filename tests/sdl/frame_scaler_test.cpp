// Scaling the frame into window pixels and redrawing only what changed: an
// update made of the changed tiles must leave the window exactly as a full
// redraw of the new frame would.
#include "platform/sdl/frame_scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace {

struct Window {
  int w, h;
  std::vector<uint32_t> pixels;
  Window(int width, int height)
      : w(width), h(height), pixels(static_cast<size_t>(width) * height) {}
  uint8_t* base() { return reinterpret_cast<uint8_t*>(pixels.data()); }
  int pitch() const { return w * 4; }
};

std::vector<uint32_t> Pattern(uint32_t seed) {
  std::vector<uint32_t> frame(kScreenWidth * kScreenHeight);
  for (size_t i = 0; i < frame.size(); ++i)
    frame[i] = 0xFF000000u | ((i * 2654435761u + seed) >> 8);
  return frame;
}

void DrawWhole(const FrameScaler& scaler, const std::vector<uint32_t>& frame, Window* win) {
  scaler.Scale(frame.data(), {0, 0, kScreenWidth, kScreenHeight}, win->base(), win->pitch());
}

const PictureRect kPictures[] = {
    {0, 0, 640, 480},   // a whole multiple across, 2.4 rows a screen row
    {80, 0, 640, 480},  // bars at the sides
    {0, 7, 333, 251},   // odd: some screen pixels get one window pixel, some two
    {10, 3, 300, 190},  // smaller than the screen: some pixels are not shown
    {0, 0, 1280, 960},
};

TEST(FrameScaler, EveryWindowPixelShowsTheScreenPixelUnderItsMiddle) {
  const std::vector<uint32_t> frame = Pattern(1);
  for (const PictureRect& p : kPictures) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y << " " << p.w << "x" << p.h);
    Window win(p.x + p.w + 5, p.y + p.h + 4);
    FrameScaler scaler(p);
    DrawWhole(scaler, frame, &win);
    for (int y = 0; y < p.h; ++y) {
      for (int x = 0; x < p.w; ++x) {
        // The mouse maps a window pixel to the same screen pixel.
        int driverX = 0, driverY = 0;
        WindowToDriver(p, p.x + x, p.y + y, &driverX, &driverY);
        const uint32_t want = frame[driverY * kScreenWidth + driverX / 2];
        ASSERT_EQ(win.pixels[(p.y + y) * win.w + p.x + x], want) << x << "," << y;
      }
    }
    // Nothing outside the picture is written.
    EXPECT_EQ(win.pixels[0 * win.w + win.w - 1], 0u);
    EXPECT_EQ(win.pixels[(win.h - 1) * win.w], 0u);
  }
}

TEST(FrameScaler, RedrawingTheChangedTilesEqualsAFullRedraw) {
  const std::vector<uint32_t> before = Pattern(1);
  struct Change {
    const char* what;
    std::vector<std::pair<int, int>> pixels;
    size_t rects;  // rectangles expected
  } changes[] = {
      {"nothing", {}, 0},
      {"top-left pixel", {{0, 0}}, 1},
      {"bottom-right pixel", {{319, 199}}, 1},
      {"two tiles side by side", {{15, 3}, {16, 3}}, 1},
      {"a column of tiles", {{40, 0}, {40, 9}, {40, 17}}, 1},
      {"far apart", {{5, 5}, {300, 190}}, 2},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> after = before;
    for (auto [x, y] : c.pixels) after[y * kScreenWidth + x] ^= 0x00FFFFFFu;
    const std::vector<ScreenRect> rects = ChangedRects(after.data(), before.data());
    EXPECT_EQ(rects.size(), c.rects);
    for (auto [x, y] : c.pixels) {
      bool covered = false;
      for (const ScreenRect& r : rects) covered |= x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1;
      EXPECT_TRUE(covered) << x << "," << y;
    }
    for (const PictureRect& p : kPictures) {
      Window updated(p.x + p.w, p.y + p.h), full(p.x + p.w, p.y + p.h);
      FrameScaler scaler(p);
      DrawWhole(scaler, before, &updated);
      for (const ScreenRect& r : rects)
        scaler.Scale(after.data(), r, updated.base(), updated.pitch());
      DrawWhole(scaler, after, &full);
      EXPECT_EQ(updated.pixels, full.pixels) << p.w << "x" << p.h;
    }
  }
  // A changed screen is covered by one rectangle, the whole of it.
  std::vector<uint32_t> other = before;
  for (uint32_t& pixel : other) pixel ^= 1;
  EXPECT_EQ(ChangedRects(other.data(), before.data()),
            (std::vector<ScreenRect>{{0, 0, kScreenWidth, kScreenHeight}}));
}

TEST(FrameScaler, OutputOfARectangleIsTheWindowPixelsItDraws) {
  const PictureRect p{7, 3, 333, 251};
  FrameScaler scaler(p);
  const ScreenRect r{16, 8, 48, 24};
  const PictureRect out = scaler.OutputOf(r);
  // Draw only r of a white frame over black: exactly out turns white.
  std::vector<uint32_t> white(kScreenWidth * kScreenHeight, 0xFFFFFFFFu);
  Window win(p.x + p.w, p.y + p.h);
  scaler.Scale(white.data(), r, win.base(), win.pitch());
  for (int y = 0; y < win.h; ++y) {
    for (int x = 0; x < win.w; ++x) {
      const bool inside = x >= out.x && x < out.x + out.w && y >= out.y && y < out.y + out.h;
      ASSERT_EQ(win.pixels[y * win.w + x] != 0, inside) << x << "," << y;
    }
  }
}

TEST(FrameScaler, BarsAndPictureCoverTheWindowOnce) {
  struct Case {
    int w, h;
  } cases[] = {{640, 480}, {800, 480}, {640, 600}, {1001, 555}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const PictureRect p = FitPicture(c.w, c.h, false);
    std::vector<int> covered(static_cast<size_t>(c.w) * c.h, 0);
    std::vector<PictureRect> parts = LetterboxBars(p, c.w, c.h);
    parts.push_back(p);
    for (const PictureRect& r : parts)
      for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x) ++covered[y * c.w + x];
    EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), static_cast<long>(covered.size()));
  }
}

}  // namespace
