// Loads what the build wrote beside the program (fonts, the default palette,
// the image banks), for tests that picture the real screens.
#pragma once

#include <gtest/gtest.h>

#include "files/container.h"
#include "files/resources.h"
#include "gfx/blitter.h"
#include "gfx/fonts.h"
#include "gfx/gfx_state.h"

// Call from a test body or SetUp (it asserts).
inline void LoadBuiltDataFiles() {
  StartBackBuffer();
  InitFonts();
  SetExecutableDirectory(LARVIUM_BUILD_DIR);
  Container container;
  OpenContainer(container, DataFilePath("Larvium.IDF"));
  ASSERT_EQ(ContainerStatus, kContainerOk) << "the build writes Larvium.IDF";
  LoadFonts(container);
  LoadDefaultPalette(container);
  CloseContainer(container);
  LoadImageBanks();
}
