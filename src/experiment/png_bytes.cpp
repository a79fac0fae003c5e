/*
 * Checks the drawing's status, has cairo encode the surface piece by piece through AppendBytes
 * into one string, then destroys both handles.
 */
#include "experiment/png_bytes.h"

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string FinishPng(cairo_t* cr, cairo_surface_t* surface) {
  std::string png;
  const bool ok =
      cairo_status(cr) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_write_to_png_stream(surface, AppendBytes, &png) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // A failed encoding may already have appended some bytes, so these are dropped.
  return ok ? png : std::string();
}
