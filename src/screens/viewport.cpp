// The scrolled close-up of the world: 7 x 7 cells of 32 x 32 pixels behind a
// 164 x 164 window at screen (4, 4)-(167, 167), composed in the back buffer and
// copied to the screen in one rectangle, and the locator box below it.

#include <string>

#include "files/resources.h"
#include "gfx/blitter.h"
#include "gfx/fonts.h"
#include "gfx/pointer.h"
#include "program/shell_state.h"
#include "screens/screens.h"
#include "screens/screens_internal.h"
#include "sim/world.h"
#include "text/format.h"

namespace {

constexpr int kWindowLeft = 4;  // screen pixel of world pixel (L, T)
constexpr int kWindowSize = 164;
constexpr int kHalfWindow = 82;  // the view centre is (L + 82, T + 82)
constexpr int kMaxLeft = 7835;   // 250 * 32 - 165
constexpr int kMaxTop = 5595;    // 180 * 32 - 165
constexpr int kCellsAcross = 7;

// Sprite set base by diet code (Abnormal, Herbivore, Carnivore, Omnivore).
constexpr int kSpriteSetBase[4] = {1, 0, 3, 2};

constexpr int kTrackedMarkColour = 14;

int ActionColour(int action) {
  switch (action) {
    case kAttacking:
      return 12;
    case kDefending:
      return 13;
    case kMating:
      return 10;
    case kFleeing:
      return 11;
    default:
      return 15;
  }
}

// The window's world rectangle (L, T) for a wanted centre.
struct ViewOrigin {
  int left, top;
};

ViewOrigin ClampedOrigin(int centreX, int centreY) {
  int left = centreX - kHalfWindow;
  int top = centreY - kHalfWindow;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (left + kWindowSize > 7999) left = kMaxLeft;
  if (top + kWindowSize > 5759) top = kMaxTop;
  return {left, top};
}

void DrawTerrainCell(int cx, int cy, int sx, int sy) {
  World& world = ProgramWorld();
  int level = TerrainAt(world, cx, cy);
  int variant = (world.TileVariation[cx & 15][cy & 15] + level) % 4;
  if (level > 0) {
    DrawImageBackOffset(sx, sy, Images.LandTiles[variant], static_cast<uint8_t>(level));
    if (world.FoodMap[CellIndexOf(cx, cy)] > 0) {
      DrawImageBackMasked(sx, sy, Images.FoodSprites[16 * variant + FoodShade(cx, cy)]);
    }
  } else {
    // Cells past the world's last row or column (the window may reach one
    // cell beyond it, always outside the part copied) count as water.
    DrawImageBackMasked(sx, sy, Images.WaterTiles[0]);
  }
  if (cx == 0) DrawImageBackMasked(sx, sy, Images.EdgeWalls[1]);
  if (cy == 0) DrawImageBackMasked(sx, sy, Images.EdgeWalls[0]);
  if (cx == kWorldWidth - 1) DrawImageBackMasked(sx + 28, sy, Images.EdgeWalls[1]);
  if (cy == kWorldHeight - 1) DrawImageBackMasked(sx, sy + 28, Images.EdgeWalls[0]);
}

void DrawBug(int n, const ViewOrigin& view) {
  World& world = ProgramWorld();
  const BugRec& b = world.Bugs[n];
  int sx = (b.x - 22) / 4 - view.left + kWindowLeft;
  int sy = (b.y - 22) / 4 - view.top + kWindowLeft;
  DrawSpriteBack(sx, sy, Images.BugSprites[8 * BugSpriteSet(n) + (b.heading & 7)], b.tint);
  int tracked = Shell.TrackedBug;
  if (n == tracked) {
    PutPixelBack(sx - 2, sy - 2, kTrackedMarkColour);
    PutPixelBack(sx - 2, sy + 13, kTrackedMarkColour);
    PutPixelBack(sx + 13, sy - 2, kTrackedMarkColour);
    PutPixelBack(sx + 13, sy + 13, kTrackedMarkColour);
  }
  if (tracked > 0 && n == world.BugExt[tracked].target) {
    FrameBoxBack(sx - 1, sy - 1, sx + 12, sy + 12, ActionColour(world.BugExt[tracked].action));
  }
}

// Every live chain member whose sprite can reach into the window, in chain
// order, so the member later in the chain is drawn on top.
void DrawCellBugs(int cx, int cy, const ViewOrigin& view) {
  World& world = ProgramWorld();
  int n = CellHead(world, cx, cy);
  for (int visited = 0; visited < kChainWalkLimit && ChainMemberValid(n); ++visited) {
    const BugRec& b = world.Bugs[n];
    int px = b.x / 4;
    int py = b.y / 4;
    if (b.hp > 0 && view.left - 6 < px && px < view.left + 170 && view.top - 6 < py &&
        py < view.top + 170) {
      DrawBug(n, view);
    }
    n = world.BugExt[n].chainNext;
  }
}

}  // namespace

int BugSpriteSet(int bug) {
  World& world = ProgramWorld();
  return kSpriteSetBase[DietOf(world, bug)] + 4 * GenderOf(world, bug);
}

void DrawViewport(int centreX, int centreY) {
  World& world = ProgramWorld();
  if (Shell.TrackedBug > 0) {
    if (BugLive(world, Shell.TrackedBug)) {
      centreX = world.Bugs[Shell.TrackedBug].x / 4;
      centreY = world.Bugs[Shell.TrackedBug].y / 4;
    } else {
      Shell.TrackedBug = 0;
    }
  }
  const ViewOrigin view = ClampedOrigin(centreX, centreY);
  Shell.ViewX = static_cast<int16_t>(view.left + kHalfWindow);
  Shell.ViewY = static_cast<int16_t>(view.top + kHalfWindow);
  const std::string positionText = IntToStr(Shell.ViewX) + ", " + IntToStr(Shell.ViewY);
  const std::string cellText = IntToStr(Shell.ViewX / 32) + ", " + IntToStr(Shell.ViewY / 32);
  if (!Shell.GraphicsOn || Shell.ViewMode != 0) return;

  const int firstCx = view.left / 32;
  const int firstCy = view.top / 32;
  const int originX = kWindowLeft - view.left % 32;
  const int originY = kWindowLeft - view.top % 32;
  for (int i = 0; i < kCellsAcross; ++i) {
    for (int j = 0; j < kCellsAcross; ++j) {
      DrawTerrainCell(firstCx + i, firstCy + j, originX + 32 * i, originY + 32 * j);
    }
  }
  for (int i = 0; i < kCellsAcross; ++i) {
    for (int j = 0; j < kCellsAcross; ++j) DrawCellBugs(firstCx + i, firstCy + j, view);
  }

  TextBack(6, 159, positionText, 10, 1);
  TextBack(166 - 5 * static_cast<int>(cellText.size()), 5, cellText, 10, 1);
  DrawImageBackMasked(kWindowLeft, kWindowLeft, Images.FrameImages[2]);
  int pointerX = 0, pointerY = 0;
  bool pressed = false;
  ReadPointerAny(&pointerX, &pointerY, &pressed);
  DrawImageBackMasked(pointerX, pointerY, Images.PointerImages[0]);
  CopyBackToScreenWide(4, 4, 167, 167);

  if (Shell.ViewX / 32 != Shell.LocatorCellX || Shell.ViewY / 32 != Shell.LocatorCellY) {
    DrawLocator();
  }
}

void DrawLocator() {
  if (!Shell.GraphicsOn || Shell.ViewMode != 0) return;
  Shell.LocatorCellX = static_cast<int16_t>(Shell.ViewX / 32);
  Shell.LocatorCellY = static_cast<int16_t>(Shell.ViewY / 32);
  FillBoxBack(144, 180, 168, 197, 33);
  PutPixelBack(144 + Shell.LocatorCellX / 10, 180 + Shell.LocatorCellY / 10, 15);
  CopyBackToScreen(144, 180, 168, 197);
}
