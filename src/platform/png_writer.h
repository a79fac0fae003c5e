// A small PNG writer (stored deflate blocks, no compression library needed),
// used for screenshots of the 320x200 screen and for the data builder's
// contact sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an 8-bit indexed image through a 6-bit palette (256 x RGB, 0..63) as
// an RGB PNG.  Returns false with a message on failure.
bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* palette6, std::string* error);

// Writes 8-bit RGB pixels (width x height x 3) as a PNG.
bool WriteRgbPng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
                 std::string* error);

// Encodes RGB pixels into PNG bytes.
std::vector<uint8_t> EncodeRgbPng(const std::vector<uint8_t>& rgb, int width, int height);
