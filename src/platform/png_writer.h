// PNG files through libpng, written as every output is (output_file.h):
// screenshots of the 320x200 screen (paletted, as the screen is) and the data
// builder's contact sheet (RGB).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an 8-bit indexed image with its 6-bit palette (256 x RGB, 0..63) as
// a compressed paletted PNG: the same indices and the palette widened to
// 8 bits.  Returns false with a message on failure.
bool WriteIndexedPng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const uint8_t* palette6, std::string* error);

// Writes 8-bit RGB pixels (width x height x 3) as a compressed PNG.
bool WriteRgbPng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
                 std::string* error);
