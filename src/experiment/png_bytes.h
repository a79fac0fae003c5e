// Ends a cairo drawing and hands back its picture as the bytes of a PNG file.
#pragma once

#include <cairo.h>

#include <string>

// Takes ownership of `cr` and `surface` and destroys both. Returns the PNG's
// bytes, or an empty string when the drawing or the encoding failed.
std::string FinishPng(cairo_t* cr, cairo_surface_t* surface);
