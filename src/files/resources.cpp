// The resource container's blocks: the four fonts, the title picture with its
// palette, and the default palette; and where the data files are found.
#include "files/resources.h"

#include <cstdio>

#include "gfx/gfx_state.h"
#include "gfx/graphics_lib.h"
#include "gfx/palette.h"

namespace {

constexpr int kLoadedFonts = 4;
constexpr size_t kTitleBytes = 64000;

// The font blocks live for the whole run, like every other resource.
FontBlock FontStore[kLoadedFonts];

std::string ExecutableDirectory;
std::string InstalledDataDirectory;

bool Readable(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

}  // namespace

void LoadFonts(Container& container) {
  Gfx.FontCount = kLoadedFonts;
  for (int slot = 1; slot <= kLoadedFonts; ++slot) {
    FontStore[slot - 1].fill(0);
    Gfx.FontSlots[slot] = &FontStore[slot - 1];
  }
  for (int slot = 1; slot <= kLoadedFonts; ++slot) {
    FontBlock& block = *Gfx.FontSlots[slot];
    LoadBlock(container, "FONT" + std::to_string(slot) + ".FNT", block.data(), block.size());
  }
}

void ShowLogoPicture(Container& container) {
  ClearDevice();
  BlackPalette();
  // The picture goes straight into screen memory while the palette is black,
  // so it is in place but not yet visible.
  LoadBlock(container, "KESTA.PAL", Gfx.WorkingPalette.data(), Gfx.WorkingPalette.size());
  LoadBlock(container, "KESTA.IMG", ScreenMem(), kTitleBytes);
  Gfx.FadeTarget = Gfx.WorkingPalette;
  BlackPalette();
}

void LoadDefaultPalette(Container& container) {
  LoadBlock(container, "DEFAULT.PAL", Gfx.DefaultPalette.data(), Gfx.DefaultPalette.size());
  Gfx.WorkingPalette = Gfx.DefaultPalette;
}

void SetExecutableDirectory(const std::string& dir) {
  ExecutableDirectory = dir;
}

void SetInstalledDataDirectory(const std::string& dir) {
  InstalledDataDirectory = dir;
}

std::string DataFilePath(const std::string& name) {
  if (Readable(name)) return name;
  for (const std::string* dir : {&ExecutableDirectory, &InstalledDataDirectory}) {
    if (dir->empty()) continue;
    std::string path = *dir;
    if (path.back() != '/') path += '/';
    path += name;
    if (Readable(path)) return path;
  }
  // When it is in none of them the plain name is returned, so the error names
  // the file the user is expected to supply.
  return name;
}
