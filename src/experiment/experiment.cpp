#include "experiment/experiment.h"

#include <cerrno>
#include <cstring>

#include "experiment/atomic_file.h"
#include "experiment/gene_stats.h"
#include "experiment/run_plot.h"
#include "experiment/run_summary.h"
#include "platform/platform.h"
#include "sim/census_state.h"
#include "sim/world.h"

ExperimentState Experiment;

namespace {

SeriesCounts CensusCounts(const World& world) {
  return {world.Census.Population, world.Census.PopHerb, world.Census.PopCarn, world.Census.PopOmni,
          world.Census.PopAbno};
}

// The world's counts before any tick of this run, straight from the table.
SeriesCounts TableCounts(const World& world) {
  SeriesCounts counts{};
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (world.Bugs[n].hp == 0) continue;
    ++counts[kRecordTotal];
    static constexpr RecordSeries kByDiet[4] = {kRecordAbno, kRecordHerb, kRecordCarn, kRecordOmni};
    ++counts[kByDiet[DietOf(world, n)]];
  }
  return counts;
}

// Writes text to an output file; a failure is remembered and reported when
// the run ends.
void Put(FILE* file, bool* failed, const std::string& text) {
  if (!file || *failed) return;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) *failed = true;
}

// The files are flushed a few times a second, so that they can be followed
// while the run goes on without a write to the system on every tick.
void FlushNowAndThen() {
  const auto now = std::chrono::steady_clock::now();
  if (now - Experiment.lastFlush < std::chrono::milliseconds(250)) return;
  Experiment.lastFlush = now;
  if (Experiment.stats && std::fflush(Experiment.stats) != 0) Experiment.statsFailed = true;
  if (Experiment.genes && std::fflush(Experiment.genes) != 0) Experiment.genesFailed = true;
}

void WriteLines(const World& world, int64_t tick, const SeriesCounts& c) {
  if (Experiment.stats) {
    Put(Experiment.stats, &Experiment.statsFailed,
        std::to_string(tick) + "," + std::to_string(c[kRecordTotal]) + "," +
            std::to_string(c[kRecordHerb]) + "," + std::to_string(c[kRecordCarn]) + "," +
            std::to_string(c[kRecordOmni]) + "," + std::to_string(c[kRecordAbno]) + "\n");
  }
  if (Experiment.genes) {
    DietGeneStats stats[4];
    CountGeneStats(world, stats);
    Put(Experiment.genes, &Experiment.genesFailed, GenesCsvLines(tick, stats));
  }
}

bool CloseOutput(FILE** file, bool failed, const std::string& path, std::string* errors) {
  if (!*file) return true;
  const bool ok = std::fclose(*file) == 0 && !failed;
  *file = nullptr;
  if (!ok) *errors += "writing " + path + " failed\n";
  return ok;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void ResetExperiment() {
  if (Experiment.stats) std::fclose(Experiment.stats);
  if (Experiment.genes) std::fclose(Experiment.genes);
  Experiment = ExperimentState{};
}

bool OpenExperimentOutputs(const ExperimentOptions& options, std::string* error) {
  ResetExperiment();
  Experiment.options = options;
  if (Experiment.options.statsEvery == 0) Experiment.options.statsEvery = 1;
  Experiment.progress.on = options.progress;
  struct Output {
    const std::string& path;
    FILE** file;
    bool* failed;
    std::string header;
  };
  const Output outputs[] = {
      {options.statsPath, &Experiment.stats, &Experiment.statsFailed,
       "tick,population,herbivores,carnivores,omnivores,abnormal\n"},
      {options.genesPath, &Experiment.genes, &Experiment.genesFailed, GenesCsvHeader()},
  };
  for (const Output& o : outputs) {
    if (o.path.empty()) continue;
    *o.file = std::fopen(o.path.c_str(), "w");
    if (!*o.file) {
      *error = "cannot create " + o.path + ": " + std::strerror(errno);
      ResetExperiment();
      return false;
    }
    // A large buffer: with a line every tick the files are written to the
    // system in big pieces.
    std::setvbuf(*o.file, nullptr, _IOFBF, 1 << 16);
    Put(*o.file, o.failed, o.header);
  }
  return true;
}

void StartExperimentRun(const World& world) {
  Experiment.running = true;
  Experiment.ticksRun = 0;
  Experiment.firstTick = world.TickCount;
  Experiment.lastTick = world.TickCount;
  Experiment.lastTickWritten = true;
  StartRecord(Experiment.record, world.TickCount, TableCounts(world));
  Experiment.started = std::chrono::steady_clock::now();
}

void RecordExperimentTick(const World& world) {
  const int64_t tick = world.TickCount;
  const SeriesCounts counts = CensusCounts(world);
  ++Experiment.ticksRun;
  Experiment.lastTick = tick;
  Experiment.lastCounts = counts;
  RecordSample(Experiment.record, tick, counts);
  // The world's own tick count sets the rhythm, so a continued run keeps the
  // lines of the run before it.
  Experiment.lastTickWritten = tick % static_cast<int64_t>(Experiment.options.statsEvery) == 0;
  if (Experiment.lastTickWritten) {
    WriteLines(world, tick, counts);
    FlushNowAndThen();
  }
  if (Experiment.progress.on) {
    const std::string text =
        ProgressUpdate(Experiment.progress, SecondsSince(Experiment.started), Experiment.ticksRun,
                       Experiment.options.plannedTicks, counts[kRecordTotal]);
    if (!text.empty()) Plat().ErrorWrite(text);
  }
}

void EndExperimentRun(const World& world) {
  if (!Experiment.running) return;
  Experiment.running = false;
  Experiment.loopSeconds = SecondsSince(Experiment.started);
  if (!Experiment.lastTickWritten) {
    // The bug table is as the last tick left it.
    WriteLines(world, Experiment.lastTick, Experiment.lastCounts);
    Experiment.lastTickWritten = true;
  }
  const std::string clear = ProgressClear(Experiment.progress);
  if (!clear.empty()) Plat().ErrorWrite(clear);
}

bool FinishExperimentOutputs(const World& world, uint64_t seed, std::string* errors) {
  EndExperimentRun(world);
  bool ok =
      CloseOutput(&Experiment.stats, Experiment.statsFailed, Experiment.options.statsPath, errors);
  ok = CloseOutput(&Experiment.genes, Experiment.genesFailed, Experiment.options.genesPath,
                   errors) &&
       ok;
  std::string error;
  if (!Experiment.options.summaryPath.empty()) {
    RunSummaryInput input;
    input.seed = seed;
    input.config = world.Config;
    input.ticksRun = Experiment.ticksRun;
    input.finalTick = world.TickCount;
    input.wallSeconds = Experiment.loopSeconds;
    input.record = &Experiment.record;
    if (!WriteFileAtomically(Experiment.options.summaryPath, RunSummaryJson(input), &error)) {
      *errors += error + "\n";
      ok = false;
    }
  }
  if (!Experiment.options.plotPath.empty()) {
    const std::string png =
        RunPlotPng(Experiment.record.plot,
                   RunPlotTitle(seed, Experiment.firstTick, world.TickCount, world.Config));
    if (png.empty()) {
      *errors += "cannot draw the plot " + Experiment.options.plotPath + "\n";
      ok = false;
    } else if (!WriteFileAtomically(Experiment.options.plotPath, png, &error)) {
      *errors += error + "\n";
      ok = false;
    }
  }
  return ok;
}
