/* The WebAssembly build has no cairo: this stands in for its header so that
   the declarations that name a cairo context compile; the files that draw
   with it are left out (cmake/WebLibraries.cmake). */
#pragma once

typedef struct _cairo cairo_t;
