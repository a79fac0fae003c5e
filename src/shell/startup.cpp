// Start-up: the units in their order, the console dialogue, the data files,
// the world blocks, the display and the title picture, then a new or a
// continued world.
#include <cstring>

#include "experiment/settings.h"
#include "files/container.h"
#include "files/resources.h"
#include "gfx/blitter.h"
#include "gfx/fonts.h"
#include "gfx/gfx_state.h"
#include "gfx/graphics_lib.h"
#include "gfx/palette.h"
#include "gfx/pointer.h"
#include "platform/platform.h"
#include "program/fatal.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "screens/screens.h"
#include "shell/run_control.h"
#include "shell/shell.h"
#include "shell/world_files.h"
#include "sim/census_state.h"
#include "sim/display_seam.h"
#include "sim/world.h"
#include "worldgen/height_field.h"

namespace {

void Write(std::string_view text) {
  Plat().ConsoleWrite(text);
}

// A quit request before any world exists leaves without saving.
void EndIfQuitAsked() {
  if (QuitAsked()) ExitProgram(0);
}

void FillTileVariation() {
  for (auto& column : Shell.TileVariation) {
    for (uint8_t& v : column) v = static_cast<uint8_t>(RandomInt(15));
  }
}

void SetStartUpParameters() {
  static constexpr int16_t kRange[4] = {12, 37, 20, 17};
  static constexpr int16_t kIncubation[4] = {100, 100, 150, 100};
  for (int d = 0; d < 4; ++d) {
    Sim.Config.lifespanRange[d] = kRange[d];
    Sim.Config.lifespanMin[d] = 3;
    Sim.Config.incubation[d] = kIncubation[d];
    Census.LifespanLimit[d] = 30720;
  }
  std::memset(Census.PopHistoryLog, 0, sizeof Census.PopHistoryLog);
}

void SetStartUpFlags() {
  Shell.TimingControl = true;
  Shell.SimRunning = false;
  Census.Population = 0;
  Shell.QuitFlag = false;
  Shell.GraphicsOn = true;
  Shell.CrittersShown = true;
  Shell.BugTestMode = false;
  Shell.ViewMode = 0;
  Shell.WatchTimeScale = 0;
}

void ReadProgramArguments() {
  for (const std::string& arg : Run.programArgs) {
    if (IsBugTestArgument(arg)) Shell.BugTestMode = true;
  }
}

void AllocateWorld() {
  if (!AllocateWorldBlocks()) {
    Plat().ErrorWrite("\nRuntime error 203: not enough memory for the world.\n");
    ExitProgram(203);
  }
  // Cleared so that parts of the tables a new world never writes (the ages
  // and extension records of free slots) are saved as zeros, not as whatever
  // the allocator handed out: the same seed then gives the same file.
  std::memset(Sim.AltMap, 0, kCellCount);
  std::memset(Sim.FoodMap, 0, kCellCount);
  std::memset(Sim.BugMap, 0, kCellCount);
  std::memset(static_cast<void*>(Sim.Bugs), 0, sizeof(BugRec) * kBugSlots);
  std::memset(static_cast<void*>(Sim.BugExt), 0, sizeof(BugExtRec) * kBugSlots);
}

// A saved file that cannot be read is shown on the title screen and repeated
// on the console once graphics end; a new world takes its place.
void ContinueOrGenerate() {
  if (Shell.ContinueSaved) {
    TextScreen(0, 190, "Initializing...", 10, 1);
    std::string error;
    if (LoadSavedWorld(&error)) return;
    ClearDevice();
    TextScreen(0, 174, error.substr(0, 63), 12, 1);
    TextScreen(0, 182, "A new world is made.", 12, 1);
    WaitTicks(54);
    Run.afterGraphicsMessage += error + " A new world is made.\n";
  }
  GenerateNewWorld();
}

// The command line's --set values, as if set in the Configuration Options
// Menu before the first tick; they are saved with the world.  A maximum
// lifespan that the world's minimum does not allow ends the run before
// anything is saved.
void ApplyCommandLineSettings() {
  std::string error;
  if (ApplySettings(Sim.Config, Run.settings, &error)) return;
  Plat().ErrorWrite("larvium: " + error + "\n");
  ExitProgram(2);
}

}  // namespace

void StartUnits() {
  StartBackBuffer();
  Plat().mouse.Reset();
  ContainerStatus = kContainerOk;
  InitFonts();
  ResetHeightField();
}

void AskToContinue() {
  Shell.ContinueSaved = false;
  if (!FileExists(SavedWorldFile())) return;
  if (Run.answer != StartAnswer::kAsk) {
    Shell.ContinueSaved = Run.answer == StartAnswer::kContinue;
    return;
  }
  Write("A saved simulation exists, do you wisth to continue it?\n");
  Write("\"N\" will overwrite, \"Enter\" will use it) [Y/N/Enter] ");
  for (;;) {
    int key = Plat().ConsoleReadKey();
    EndIfQuitAsked();
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (key == 'Y' || key == 'N') {
      Write(std::string(1, static_cast<char>(key)) + "\n");
      Shell.ContinueSaved = key == 'Y';
      return;
    }
    if (key == kKeyEnter) {
      // Enter has no visible sign; the line simply ends.
      Write("\n");
      Shell.ContinueSaved = true;
      return;
    }
  }
}

void ShowBugTestPages() {
  for (int set = 0; set < 8; ++set) {
    ClearBackBuffer();
    for (int p = 0; p < 64; ++p) {
      DrawSpriteBack(2 + 16 * (p % 16), 2 + 16 * (p / 16), Images.BugSprites[set * 8],
                     static_cast<uint8_t>((3 * p + 67) % 256));
    }
    CopyBackToScreen(0, 0, 319, 199);
    // One key byte per page: an extended key's two bytes pass two pages.
    Plat().ReadKey();
  }
}

void StartUp() {
  SeedRandom();
  FillTileVariation();
  SetStartUpParameters();
  SetStartUpFlags();

  Write("\n");
  Write(std::string(kBannerLine) + "\n");
  Write("\n");

  AskToContinue();
  ReadProgramArguments();

  Write("\nLoading...");
  Container container;
  OpenContainer(container, DataFilePath("Larvium.IDF"));
  if (ContainerStatus != kContainerOk) FatalError("Error opening file \"Larvium.IDF\"!");
  LoadFonts(container);

  Write("\n\n");
  Write("If you see a \"Runtime Error 203\" then you do not have\n");
  Write("enough available DOS RAM to run the simulation.\n");
  Write("--==> ");
  AllocateWorld();
  Write("<==--\n");

  StartVideo();
  InstallScreens();
  Display.serviceUserInterface = ServiceUserInterface;

  ShowLogoPicture(container);
  TextScreen(0, 190, "Loading...", 10, 1);
  LoadDefaultPalette(container);
  LogoSequence();
  CloseContainer(container);
  EndIfQuitAsked();
  LoadImageBanks();

  if (Shell.BugTestMode) {
    ShowBugTestPages();
    EndIfQuitAsked();
  }

  ContinueOrGenerate();
  ApplyCommandLineSettings();

  InitPointer();
  HidePointer();
  ClearDevice();
  TextScreen(0, 190, "Initialization complete.", 10, 1);
  ClearBackBuffer();
}
