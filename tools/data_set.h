// Everything the two data files hold, gathered from assets/ by the builder:
// the four fonts from their glyph sheets, and the palettes, title picture and
// image records from the art library.
#pragma once

#include <string>
#include <vector>

#include "art/art.h"
#include "font_sheet.h"

constexpr int kFontFiles = 4;
constexpr int kTitleWidth = 320;
constexpr int kTitleHeight = 200;
constexpr int kImageFileRecords = 149;

struct DataSet {
  FontImage fonts[kFontFiles];
  ArtPalette titlePalette{};
  ArtImage title;
  ArtPalette defaultPalette{};
  std::vector<ArtImage> records;  // in file order
};

// Reads assets/fonts/font1.txt..font4.txt and runs the art generators.
// Returns false with a message naming the file when something is malformed.
bool GatherDataSet(const std::string& assetsDir, DataSet* data, std::string* error);

// Larvium.IDF: a 16-entry block container with FONT1.FNT..FONT4.FNT,
// KESTA.PAL, KESTA.IMG and DEFAULT.PAL.
bool WriteResourceFile(const std::string& path, const DataSet& data, std::string* error);

// Larvium.IMG: the records, each a 16-bit size and an image record.
std::vector<uint8_t> EncodeImageFile(const std::vector<ArtImage>& records);
bool WriteImageFile(const std::string& path, const DataSet& data, std::string* error);
