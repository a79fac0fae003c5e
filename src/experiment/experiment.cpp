#include "experiment/experiment.h"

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

// The files are flushed a few times a second, so that they can be followed
// (in their temporary files) while the run goes on without a write to the
// system on every tick.
void FlushNowAndThen() {
  const auto now = std::chrono::steady_clock::now();
  if (now - Experiment.lastFlush < std::chrono::milliseconds(250)) return;
  Experiment.lastFlush = now;
  Experiment.stats.Flush();
  Experiment.genes.Flush();
}

void WriteLines(const World& world, int64_t tick, const SeriesCounts& c) {
  if (Experiment.stats.IsOpen()) {
    Experiment.stats.Write(std::to_string(tick) + "," + std::to_string(c[kRecordTotal]) + "," +
                           std::to_string(c[kRecordHerb]) + "," + std::to_string(c[kRecordCarn]) +
                           "," + std::to_string(c[kRecordOmni]) + "," +
                           std::to_string(c[kRecordAbno]) + "\n");
  }
  if (Experiment.genes.IsOpen()) {
    DietGeneStats stats[4];
    CountGeneStats(world, stats);
    Experiment.genes.Write(GenesCsvLines(tick, stats));
  }
}

bool CloseOutput(OutputStream& stream, std::string* errors) {
  if (!stream.IsOpen()) return true;
  std::string error;
  if (stream.Commit(&error)) return true;
  *errors += error + "\n";
  return false;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void ResetExperiment() {
  Experiment.stats.Abandon();
  Experiment.genes.Abandon();
  Experiment.options = ExperimentOptions{};
  Experiment.running = Experiment.loopStarted = false;
  Experiment.ticksRun = 0;
  Experiment.firstTick = Experiment.lastTick = 0;
  Experiment.lastTickWritten = true;
  Experiment.lastCounts = {};
  Experiment.record = PopulationRecord{};
  Experiment.progress = ProgressLine{};
  Experiment.started = Experiment.lastFlush = {};
  Experiment.loopSeconds = 0;
}

bool OpenExperimentOutputs(const ExperimentOptions& options, std::string* error) {
  ResetExperiment();
  Experiment.options = options;
  if (Experiment.options.statsEvery == 0) Experiment.options.statsEvery = 1;
  Experiment.progress.on = options.progress;
  struct Output {
    const std::string& path;
    OutputStream& stream;
    std::string header;
  };
  const Output outputs[] = {
      {options.statsPath, Experiment.stats,
       "tick,population,herbivores,carnivores,omnivores,abnormal\n"},
      {options.genesPath, Experiment.genes, GenesCsvHeader()},
  };
  for (const Output& o : outputs) {
    if (o.path.empty()) continue;
    if (!o.stream.Open(o.path, error)) {
      ResetExperiment();
      return false;
    }
    o.stream.Write(o.header);
  }
  return true;
}

void StartExperimentRun(const World& world) {
  Experiment.running = true;
  Experiment.loopStarted = true;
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
  RecordSample(Experiment.record, ExperimentLastTick(), counts);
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
                       Experiment.options.ticksRequested.value_or(0), counts[kRecordTotal]);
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

int64_t ExperimentLastTick() {
  return Experiment.firstTick + static_cast<int64_t>(Experiment.ticksRun);
}

bool FinishExperimentOutputs(const World& world, uint64_t seed, const RunEnding& ending,
                             std::string* errors) {
  EndExperimentRun(world);
  bool ok = CloseOutput(Experiment.stats, errors);
  ok = CloseOutput(Experiment.genes, errors) && ok;
  std::string error;
  if (!Experiment.options.summaryPath.empty()) {
    RunSummaryInput input;
    input.seed = seed;
    input.config = world.Config;
    input.ticksRequested = Experiment.options.ticksRequested;
    input.ticksRun = Experiment.ticksRun;
    input.finalTick = world.TickCount;
    input.ending = ending;
    input.wallSeconds = Experiment.loopSeconds;
    input.record = &Experiment.record;
    if (!WriteOutputFile(Experiment.options.summaryPath, RunSummaryJson(input), &error)) {
      *errors += error + "\n";
      ok = false;
    }
  }
  if (!Experiment.options.plotPath.empty()) {
    const std::string png =
        RunPlotPng(Experiment.record.plot,
                   RunPlotTitle(seed, Experiment.firstTick, ExperimentLastTick(), world.Config));
    if (png.empty()) {
      *errors += "cannot draw the plot " + Experiment.options.plotPath + "\n";
      ok = false;
    } else if (!WriteOutputFile(Experiment.options.plotPath, png, &error)) {
      *errors += error + "\n";
      ok = false;
    }
  }
  return ok;
}

void FinishExperimentAfterFailure() {
  if (Experiment.loopStarted) {
    std::string ignored;
    CloseOutput(Experiment.stats, &ignored);
    CloseOutput(Experiment.genes, &ignored);
  }
  ResetExperiment();
}
