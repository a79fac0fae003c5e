// Dialog push buttons: the table, the raised and pressed looks, the caption
// with its hot-key letter, the hit test and the redraw of changed buttons.
#include <cstdlib>

#include "gfx/fonts.h"
#include "gfx/graphics_lib.h"
#include "gfx/pointer.h"
#include "screens/dialogs.h"
#include "text/format.h"

// Slots count from 1, so element 0 stays unused and the array is one longer.
DialogButton ButtonTable[kButtonSlots + 1];

namespace {

// [scheme 1..7][role 0..3]; any other scheme uses the last row.
constexpr uint8_t kSchemeColours[8][4] = {
    {8, 7, 15, 15},  // any other scheme
    {1, 9, 3, 15},   {2, 10, 14, 7}, {3, 11, 15, 7}, {4, 12, 14, 15},
    {5, 13, 15, 15}, {6, 14, 15, 7}, {8, 7, 15, 4},
};

// Edges in screen pixels; right and bottom are drawn on themselves.
struct Face {
  int left, right, top, bottom;
};

// Centres the face on y, leaving room for the font height plus the edges. With a font 6 high and y
// = 100, half is 4 and the face runs from 96 to 105; with height 5 it runs from 96 to 104.
Face FaceOf(int x, int y, int halfWidth, int font) {
  const int h = FontCharHeight(font);
  const int half = (h + 3) / 2;
  const int top = y - half;
  return {x - halfWidth, x + halfWidth, top, top + h + 3};
}

void FillFace(const Face& f, int scheme) {
  SetFillStyle(1, ButtonColour(scheme, 1));
  Bar(f.left, f.top, f.right, f.bottom);
  SetWriteMode(0);
}

void Redraw(const DialogButton& b) {
  if (b.pressed) {
    DrawButtonPressed(b.x, b.y, b.halfWidth, b.hotKey, b.caption, b.scheme, b.font);
  } else {
    DrawButton(b.x, b.y, b.halfWidth, b.hotKey, b.caption, b.scheme, b.font);
  }
}

}  // namespace

// As the drawing code uses them, role 0 is the right and bottom edge of a raised button, 1 the
// face, 2 the left and top edge, and 3 the hot-key letter. A scheme outside 1..7 takes row 0.
int ButtonColour(int scheme, int role) {
  if (role < 0 || role > 3) return 15;
  if (scheme < 1 || scheme > 7) scheme = 0;
  return kSchemeColours[scheme][role];
}

// Only these two fields are reset; AddButton writes the rest when it takes a slot.
void ClearButtons() {
  for (int slot = 1; slot <= kButtonSlots; ++slot) {
    ButtonTable[slot].used = false;
    ButtonTable[slot].hotKey = 0;
  }
}

void AddButton(int x, int y, int halfWidth, uint8_t hotKey, const std::string& caption, int scheme,
               int font) {
  // The caption is cut before drawing too, so a later redraw from the table
  // looks the same as the first one.
  const std::string kept = caption.substr(0, kButtonCaptionMax);
  DrawButton(x, y, halfWidth, hotKey, kept, scheme, font);
  for (int slot = 1; slot <= kButtonSlots; ++slot) {
    DialogButton& b = ButtonTable[slot];
    if (b.used) continue;
    b.x = static_cast<int16_t>(x);
    b.y = static_cast<int16_t>(y);
    b.used = true;
    b.pressed = false;
    b.caption = kept;
    b.halfWidth = static_cast<int16_t>(halfWidth);
    b.hotKey = hotKey;
    b.scheme = static_cast<uint8_t>(scheme);
    b.font = static_cast<uint8_t>(font);
    return;
  }
  // All 32 slots taken: the button stays a picture that answers nothing.
}

void DrawButton(int x, int y, int halfWidth, uint8_t hotKey, const std::string& caption, int scheme,
                int font) {
  const Face f = FaceOf(x, y, halfWidth, font);
  FillFace(f, scheme);
  SetColor(ButtonColour(scheme, 0));
  // The lines of both colours stop one pixel short, so the top-right and bottom-left corners keep
  // the face colour.
  Line(f.right, f.top + 1, f.right, f.bottom);
  Line(f.left + 1, f.bottom, f.right, f.bottom);
  SetColor(ButtonColour(scheme, 2));
  Line(f.left, f.top, f.left, f.bottom - 1);
  Line(f.left, f.top, f.right - 1, f.top);
  DrawButtonCaption(x, y, hotKey, caption, scheme, font);
}

// Looks sunk because role 0 moves to the left and top edges, role 2 lies one pixel inside them,
// and the caption shifts one pixel right and down.
void DrawButtonPressed(int x, int y, int halfWidth, uint8_t hotKey, const std::string& caption,
                       int scheme, int font) {
  const Face f = FaceOf(x, y, halfWidth, font);
  FillFace(f, scheme);
  SetColor(ButtonColour(scheme, 0));
  Line(f.left, f.top, f.left, f.bottom);
  Line(f.left, f.top, f.right, f.top);
  SetColor(ButtonColour(scheme, 2));
  Line(f.left + 1, f.top + 1, f.left + 1, f.bottom);
  Line(f.left + 1, f.top + 1, f.right, f.top + 1);
  DrawButtonCaption(x + 1, y + 1, hotKey, caption, scheme, font);
}

void DrawButtonCaption(int x, int y, uint8_t hotKey, const std::string& caption, int scheme,
                       int font) {
  const int w = FontCharWidth(font);
  const int h = FontCharHeight(font);
  // Half the text width is taken off x: 12 characters of width 5 at x = 159 start at 159 - 30 =
  // 129.
  const int x0 = x - static_cast<int>(caption.size()) * w / 2;
  const int y0 = y - (h - 1) / 2;
  TextScreen(x0, y0, caption, 0, font);
  // The hot-key letter: the first upper-case match, else the first lower-case one.
  const char upper = UpperStr(std::string(1, static_cast<char>(hotKey)))[0];
  const char lower = LoCase(static_cast<char>(hotKey));
  size_t at = caption.find(upper);
  if (at == std::string::npos) at = caption.find(lower);
  // A hot key that is not in the caption, such as '[' on a "-" button, leaves the caption in one
  // colour.
  if (at == std::string::npos) return;
  TextScreen(x0 + static_cast<int>(at) * w, y0, caption.substr(at, 1), ButtonColour(scheme, 3),
             font);
}

// Measures from the button's centre, edges included: with a font 6 high the reach is 4 pixels up
// and down. Unused slots and slots out of range never hit.
bool ButtonHit(int px, int py, int slot) {
  if (slot < 1 || slot > kButtonSlots || !ButtonTable[slot].used) return false;
  const DialogButton& b = ButtonTable[slot];
  const int h = FontCharHeight(b.font);
  return std::abs(px - b.x) <= b.halfWidth && std::abs(py - b.y) <= (h + 3) / 2;
}

// Draws only the buttons whose state changes, so a wait loop can call it on every poll without
// constant redrawing. Passing down as false releases any pressed button. The pointer is hidden
// around each redraw to keep its image out of the button's pixels.
void UpdateButtons(int px, int py, bool down) {
  for (int slot = 1; slot <= kButtonSlots; ++slot) {
    DialogButton& b = ButtonTable[slot];
    if (!b.used) continue;
    const bool hit = ButtonHit(px, py, slot);
    const bool wantPressed = hit && down;
    if (wantPressed == b.pressed) continue;
    HidePointer();
    b.pressed = wantPressed;
    Redraw(b);
    ShowPointer();
  }
}
