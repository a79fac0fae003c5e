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
  World& world = ProgramWorld();
  for (auto& column : world.TileVariation) {
    for (uint8_t& v : column) v = static_cast<uint8_t>(RandomInt(world, 15));
  }
}

void ReadProgramArguments() {
  for (const std::string& arg : Run.programArgs) {
    if (IsBugTestArgument(arg)) Shell.BugTestMode = true;
  }
}

// The blocks were cleared with the rest of the world when the run began
// (ResetWorld); only a build whose blocks are allocations can fail here.
void AllocateWorld() {
  if (!AllocateWorldBlocks(ProgramWorld())) {
    Plat().ErrorWrite("\nRuntime error 203: not enough memory for the world.\n");
    ExitProgram(203);
  }
}

// A saved file that cannot be read is shown on the title screen and repeated
// on the console once graphics end; a new world takes its place.
void ContinueOrGenerate() {
  if (Shell.ContinueSaved) {
    TextScreen(0, 190, "Initializing...", 10, 1);
    std::string error;
    if (LoadSavedWorld(&error)) return;
    ClearDevice();
    std::vector<std::string> lines = ScreenLines(error, 63);
    lines.push_back("A new world is made.");
    for (size_t i = 0; i < lines.size(); ++i) {
      TextScreen(0, static_cast<int>(190 - 8 * (lines.size() - i)), lines[i], 12, 1);
    }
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
  World& world = ProgramWorld();
  std::string error;
  if (ApplySettings(world.Config, Run.settings, &error)) return;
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
  if (!SavedWorldOffered()) return;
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
  World& world = ProgramWorld();
  SeedRandom(world.Rng);
  FillTileVariation();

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
