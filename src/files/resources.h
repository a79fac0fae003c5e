// The read-only data files: Larvium.IDF (fonts, palettes, the title picture)
// and Larvium.IMG (the nine image banks).  Loaded once at start-up and kept
// for the whole run.
#pragma once

#include <string>

#include "files/container.h"
#include "gfx/blitter.h"

constexpr int kImageRecordCount = 149;

struct ImageBanks {
  ImageRec LogoImages[2];     // 0 small logo, 1 tracking-off picture
  ImageRec PointerImages[2];  // 0 viewport pointer, 1 map-mode pointer
  ImageRec FrameImages[3];    // 2 viewport overlay
  ImageRec LandTiles[4];
  ImageRec SpareTiles[4];
  ImageRec WaterTiles[4];    // 0 the water tile
  ImageRec FoodSprites[64];  // variant * 16 + food shade
  ImageRec EdgeWalls[2];     // 0 horizontal strip, 1 vertical strip
  ImageRec BugSprites[64];   // 8 * set + heading
};

extern ImageBanks Images;

void ResetImageBanks();

// Each block is needed whole: one that is missing or shorter than its size
// ends the program with a message naming the file and the block.
void LoadFonts(Container& container);
void ShowLogoPicture(Container& container);
void LoadDefaultPalette(Container& container);
// Reads Larvium.IMG (the working directory, else beside the program); a
// missing, short or malformed file ends the program with a message naming it.
void LoadImageBanks();
// Parses the bytes of an image file into the banks.  Returns false with a
// message (naming the record) when the bytes are not a complete, well-formed
// image file.  The banks are only changed on success.
bool ParseImageBanks(const uint8_t* data, size_t size, ImageBanks* out, std::string* error);

// Where a data file is found: the working directory, else beside the
// executable.  Returns the path to open.
std::string DataFilePath(const std::string& name);
void SetExecutableDirectory(const std::string& dir);
