#include "shell/world_files.h"

#include <cerrno>
#include <cstring>

#include "experiment/experiment.h"
#include "files/save_file.h"
#include "files/saved_simulation.h"
#include "platform/platform.h"
#include "program/random.h"
#include "program/shell_state.h"
#include "shell/run_control.h"
#include "sim/world.h"
#include "text/format.h"
#include "worldgen/world_generation.h"

namespace {

// A file moved aside is named as it will be found: beside the save, or at a
// link's target.
std::string Shown(const std::string& moved) {
  const std::string folder = FolderOf(moved);
  return folder == "." ? moved.substr(moved.find_last_of('/') + 1) : moved;
}

// Without --seed, a save that holds the generator goes on with it (the
// sequence is as unpredictable as one seeded from the clock, and the same as
// the unbroken run's).  With --seed the world is seeded afresh as always,
// and its chains rebuilt as a load always did.
void TakeUpSavedGenerator(World& world) {
  Run.continuedExactly = false;
  if (SavedSim.run.hasGenerator && !HaveFixedSeed()) {
    RestoreRandomState(world.Rng, SavedSim.run.generator, SavedSim.run.seed);
    Run.continuedExactly = SavedSim.chainsAsSaved;
  }
  if (SavedSim.chainsAsSaved && !Run.continuedExactly) RebuildCellIndex(world);
}

}  // namespace

SavedView SavedViewOfShell() {
  SavedView view;
  view.TrackedBug = Shell.TrackedBug;
  view.ViewX = Shell.ViewX;
  view.ViewY = Shell.ViewY;
  view.LocatorCellX = Shell.LocatorCellX;
  view.LocatorCellY = Shell.LocatorCellY;
  view.TimingControl = Shell.TimingControl;
  view.GraphicsOn = Shell.GraphicsOn;
  view.ViewMode = Shell.ViewMode;
  view.WatchTimeScale = Shell.WatchTimeScale;
  return view;
}

void TakeSavedView(const SavedView& view) {
  Shell.TrackedBug = view.TrackedBug;
  Shell.ViewX = view.ViewX;
  Shell.ViewY = view.ViewY;
  Shell.LocatorCellX = view.LocatorCellX;
  Shell.LocatorCellY = view.LocatorCellY;
  Shell.TimingControl = view.TimingControl;
  Shell.GraphicsOn = view.GraphicsOn;
  Shell.ViewMode = view.ViewMode;
  Shell.WatchTimeScale = view.WatchTimeScale;
}

bool LockSavedWorld() {
  int fd = -1;
  switch (LockSaveFolder(SavedWorldFile(), &fd)) {
    case LockResult::kLocked:
      Run.saveLockFd = fd;
      RemoveLeftoverTemps(ResolveSavePath(SavedWorldFile()));
      return true;
    case LockResult::kHeldElsewhere:
      // Said in a box too where nobody reads standard error: started a
      // second time from a desktop menu, the program would seem to do nothing.
      Plat().ShowMessageBox("Larvium is already running",
                            "larvium: another Larvium is running with " + Quoted(SavedWorldFile()) +
                                " in this folder; only one may run there at a time.\n");
      return false;
    case LockResult::kFailed:
      break;
  }
  // Without a lock the run is still sound on its own; only a second Larvium
  // in the same folder would go unnoticed.
  const int code = errno;
  Plat().ErrorWrite("larvium: the folder of " + Quoted(SavedWorldFile()) + " cannot be locked (" +
                    std::strerror(code) + "); a second Larvium there would not be noticed.\n");
  return true;
}

void UnlockSavedWorld() {
  UnlockSaveFolder(&Run.saveLockFd);
}

bool SavedWorldOffered() {
  const std::string name = Quoted(SavedWorldFile());
  switch (InspectSaveFile(SavedWorldFile())) {
    case SaveFileKind::kAbsent:
      return false;
    case SaveFileKind::kWritable:
      return true;
    case SaveFileKind::kProtected:
      Plat().ConsoleWrite("A saved simulation " + name +
                          " exists but is write-protected: it will be neither continued nor "
                          "replaced.\n");
      return false;
    case SaveFileKind::kNotRegular:
      Plat().ConsoleWrite(name +
                          " is not a regular file: it will be neither continued nor replaced.\n");
      return false;
  }
  return false;
}

bool LoadSavedWorld(std::string* error) {
  LoadReport report;
  SavedView view;
  const LoadStatus status = LoadSimulationFrom(ProgramWorld(), view, SavedWorldFile(), &report);
  if (status == LoadStatus::kLoaded) {
    TakeSavedView(view);
    // What the load repaired is told on the console once graphics end.
    for (const std::string& line : report.lines) Run.afterGraphicsMessage += line + "\n";
    TakeUpSavedGenerator(ProgramWorld());
    return true;
  }
  *error =
      report.lines.empty() ? "\"Larvium.SIM\" holds no saved simulation." : report.lines.front();
  // Its bytes are kept under a name that says what it is, and never
  // overwritten by the new world's save.
  if (InspectSaveFile(SavedWorldFile()) == SaveFileKind::kWritable) {
    std::string moved;
    int code = 0;
    if (MoveSaveAside(SavedWorldFile(), &moved, &code)) {
      *error += " It was moved to " + Quoted(Shown(moved)) + ".";
    } else {
      Run.keepSaveAsItIs = true;
      *error += " It cannot be moved aside (" + std::string(std::strerror(code)) +
                "), so it will not be replaced.";
    }
  }
  return false;
}

std::vector<std::string> ScreenLines(const std::string& text, size_t width) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at);
    at = end + 1;
    while (word.size() > width) {  // a long name is cut where it must be
      if (!line.empty()) lines.push_back(line);
      line.clear();
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void GenerateNewWorld() {
  // A new world is shown from its start: nothing tracked, the viewport, the
  // hours scale.
  Shell.TrackedBug = 0;
  Shell.ViewMode = 0;
  Shell.WatchTimeScale = 0;
  GenerateWorld(ProgramWorld());
}

bool SaveWorld(std::string* error) {
  if (Run.keepSaveAsItIs) {
    *error = Quoted(SavedWorldFile()) +
             " could not be saved: the damaged file there could not be moved aside; it was left "
             "as it was.";
    return false;
  }
  return SaveSimulation(ProgramWorld(), SavedViewOfShell(), error) && Plat().PersistFiles(error);
}

void StartAutosave() {
  if (Run.autosaveMs) Run.nextAutosaveAtMs = Plat().RealTimeMs() + *Run.autosaveMs;
}

void AutosaveIfDue() {
  const bool asked = Plat().TakeSaveRequest();
  if (!asked && (!Run.autosaveMs || Plat().RealTimeMs() < Run.nextAutosaveAtMs)) return;
  // A file that will not be replaced was reported at start-up and is again
  // at shutdown; between them, it is simply left alone.
  const SaveFileKind kind = InspectSaveFile(SavedWorldFile());
  const bool replaceable = kind == SaveFileKind::kAbsent || kind == SaveFileKind::kWritable;
  std::string error;
  // The outputs' lines up to this tick reach the disk before the save that a
  // resumed run would continue from.
  FlushExperimentOutputs();
  if (replaceable && !Run.keepSaveAsItIs) {
    NoteExperimentSaving(ProgramWorld());
    if (!SaveWorld(&error)) Plat().ErrorWrite("larvium: autosave failed: " + error + "\n");
  }
  // Counted from the end of this save, so that a slow disk cannot make the
  // saves follow each other without a pause.
  if (Run.autosaveMs) Run.nextAutosaveAtMs = Plat().RealTimeMs() + *Run.autosaveMs;
}
