// The resource container's blocks: the four fonts, the title picture with its
// palette, and the default palette; and where the data files are found.
#include "files/resources.h"

#include <sys/stat.h>

#include <cstdio>

#include "gfx/gfx_state.h"
#include "gfx/graphics_lib.h"
#include "gfx/palette.h"
#include "program/fatal.h"

namespace {

constexpr int kLoadedFonts = 4;
constexpr size_t kTitleBytes = 64000;

// The font blocks live for the whole run, like every other resource.
FontBlock FontStore[kLoadedFonts];

std::string ExecutableDirectory;
std::string InstalledDataDirectory;

// Only looked up, never opened here: opening a FIFO would wait for a writer.
bool Present(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// Every block is needed whole: a font, palette or picture that is missing or
// cut short would leave a black or garbled screen with no word of why, so it
// ends the program naming the file and the block.
void LoadWholeBlock(Container& container, const std::string& name, void* destination, size_t size) {
  const size_t got = LoadBlock(container, name, destination, size);
  if (got == size) return;
  const std::string where = "Error reading file \"" + container.fileName + "\": block \"" + name;
  if (ContainerStatus == kContainerNoBlock) FatalError(where + "\" is missing.");
  FatalError(where + "\" has " + std::to_string(got) + " of its " + std::to_string(size) +
             " bytes.");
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
    LoadWholeBlock(container, "FONT" + std::to_string(slot) + ".FNT", block.data(), block.size());
  }
}

void ShowLogoPicture(Container& container) {
  ClearDevice();
  BlackPalette();
  // The picture goes straight into screen memory while the palette is black,
  // so it is in place but not yet visible.
  LoadWholeBlock(container, "KESTA.PAL", Gfx.WorkingPalette.data(), Gfx.WorkingPalette.size());
  LoadWholeBlock(container, "KESTA.IMG", ScreenMem(), kTitleBytes);
  Gfx.FadeTarget = Gfx.WorkingPalette;
  BlackPalette();
}

void LoadDefaultPalette(Container& container) {
  LoadWholeBlock(container, "DEFAULT.PAL", Gfx.DefaultPalette.data(), Gfx.DefaultPalette.size());
  Gfx.WorkingPalette = Gfx.DefaultPalette;
}

void SetExecutableDirectory(const std::string& dir) {
  ExecutableDirectory = dir;
}

void SetInstalledDataDirectory(const std::string& dir) {
  InstalledDataDirectory = dir;
}

std::string DataFilePath(const std::string& name) {
  // A file of that name in the working directory is the one used, whatever it
  // is, so that a damaged one is reported rather than passed over; so is the
  // first one found beside the program or in the installed data folder.
  if (Present(name)) return name;
  for (const std::string* dir : {&ExecutableDirectory, &InstalledDataDirectory}) {
    if (dir->empty()) continue;
    std::string path = *dir;
    if (path.back() != '/') path += '/';
    path += name;
    if (Present(path)) return path;
  }
  // When it is in none of them the plain name is returned, so the error names
  // the file the user is expected to supply.
  return name;
}
