// Where the 320x200 picture sits in the window, and how window positions map
// to the mouse driver's 640x200 units and back.
//
// The picture keeps the shape it had on the monitors of its time, 4:3, unless
// square pixels were asked for (8:5); it is as large as the window allows,
// centred, with black bars on the two sides that are left over.
#pragma once

struct PictureRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PictureRect&) const = default;
};

// The picture's place in an area of the given size.
PictureRect FitPicture(int areaW, int areaH, bool square);

// The largest whole multiple of the picture (320x240, or 320x200 for square
// pixels) that fits an area of the given size; at least 1.
int WholeScaleFitting(int areaW, int areaH, bool square);

bool InsidePicture(const PictureRect& r, int x, int y);

// A window position to driver units, clamped to 0..639 x 0..199.
void WindowToDriver(const PictureRect& r, int x, int y, int* driverX, int* driverY);
// The window position at the middle of a driver unit (so that it maps back to
// the same unit).
void DriverToWindow(const PictureRect& r, int driverX, int driverY, int* x, int* y);
