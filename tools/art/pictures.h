// The pictures of the first three banks: the small logo, the tracking-off
// picture, the two mouse pointers and the three frame images.
#pragma once

#include <string>
#include <vector>

#include "art/art.h"

constexpr int kOverlaySize = 164;  // the viewport window

ArtImage BuildSmallLogo(const std::string& assetsDir);           // 75 x 49, opaque
ArtImage BuildTrackingOffPicture(const std::string& assetsDir);  // at most 40 x 45
ArtImage BuildViewportPointer(const std::string& assetsDir);
ArtImage BuildMapPointer(const std::string& assetsDir);  // 5 x 5
// Frames 0 and 1 (loaded, never drawn) and 2, the viewport overlay.
std::vector<ArtImage> BuildFrameImages();
