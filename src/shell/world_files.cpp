#include "shell/world_files.h"

#include "files/saved_simulation.h"
#include "shell/run_control.h"
#include "worldgen/world_generation.h"

bool LoadSavedWorld(std::string* error) {
  LoadReport report;
  const LoadStatus status = LoadSimulationFrom(SavedWorldFile(), &report);
  if (status == LoadStatus::kLoaded) {
    // What the load repaired is told on the console once graphics end.
    for (const std::string& line : report.lines) Run.afterGraphicsMessage += line + "\n";
    return true;
  }
  *error =
      report.lines.empty() ? "\"Larvium.SIM\" holds no saved simulation." : report.lines.front();
  return false;
}

void GenerateNewWorld() {
  GenerateWorld();
}

bool SaveWorld(std::string* error) {
  return SaveSimulation(error);
}
