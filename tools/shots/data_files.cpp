/*
 * Brings the program to a fresh state for a scene and loads its data. The platform is installed
 * first, then the state is reset, and the fonts and default palette come from one open container
 * before the image banks load.
 */
#include <cstdio>

#include "files/container.h"
#include "files/resources.h"
#include "gfx/blitter.h"
#include "gfx/fonts.h"
#include "gfx/gfx_state.h"
#include "platform/headless/headless_platform.h"
#include "program/shell_state.h"
#include "scenes.h"
#include "sim/display_seam.h"

bool StartScene(HeadlessPlatform& platform, const std::string& dataFolder) {
  InstallPlatform(&platform);
  ResetShellState();
  ResetGfxState();
  ResetSimDisplay();
  StartBackBuffer();
  InitFonts();
  // This precedes DataFilePath, which is given only a file name.
  SetExecutableDirectory(dataFolder);
  Container container;
  OpenContainer(container, DataFilePath("Larvium.IDF"));
  if (ContainerStatus != kContainerOk) {
    std::fprintf(stderr, "larvium_shots: cannot read %s (build the data files first)\n",
                 DataFilePath("Larvium.IDF").c_str());
    return false;
  }
  LoadFonts(container);
  LoadDefaultPalette(container);
  CloseContainer(container);
  LoadImageBanks();
  return true;
}
