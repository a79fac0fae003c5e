// Checks of the generated records against the plan of the image file: the
// record count, every record's size, and the pixel rules the program's draws
// rely on.  For the preview tool and for tests of the builder.
#pragma once

#include <string>
#include <vector>

#include "art/art.h"

// Empty when the records are as planned, else a one-line description of the
// first record that is not.
std::string CheckImageRecords(const std::vector<ArtImage>& records);

// Whether two images have the same size and pixels.
bool SameImage(const ArtImage& a, const ArtImage& b);
bool SameImages(const std::vector<ArtImage>& a, const std::vector<ArtImage>& b);
