#include "experiment/experiment.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "experiment/gene_counts.h"
#include "experiment/gene_plot.h"
#include "experiment/gene_stats.h"
#include "experiment/lineage_csv.h"
#include "experiment/output_resume.h"
#include "experiment/resume_record.h"
#include "experiment/run_plot.h"
#include "experiment/run_summary.h"
#include "platform/platform.h"
#include "sim/census_state.h"
#include "sim/life_seam.h"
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
  FlushExperimentOutputs();
}

const char* const kStatsHeader = "tick,population,herbivores,carnivores,omnivores,abnormal\n";

// A bug's death, as it happens in the tick (its records still hold it).
void BugDied(const World& world, int n, DeathCause cause) {
  if (Experiment.lineage.IsOpen()) {
    Experiment.lineage.Write(LineageCsvLine(world, n, LifeEventTick(world), cause));
  }
  if (!Experiment.options.treePath.empty()) Experiment.tree.Died(world.Lineage.bug[n].id);
}

void BugHatched(const World& world, int n) {
  const LineageEntry& e = world.Lineage.bug[n];
  Experiment.tree.Hatched(e.id, e.origin, e.mother != kNoParent, e.mother);
}

// The living bugs as the tree's start, mothers before daughters (a mother's
// id is the smaller), each linked to her mother if she lives too.
void PlantTree(const World& world) {
  std::vector<int> living;
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (world.Bugs[n].hp != 0) living.push_back(n);
  }
  std::sort(living.begin(), living.end(),
            [&world](int a, int b) { return world.Lineage.bug[a].id < world.Lineage.bug[b].id; });
  for (int n : living) BugHatched(world, n);
}

// Hatches and deaths by cause since the run started (unsigned differences,
// so a ledger that started lower than the record's figures still adds up).
LifeLedger LivesOfRun(const World& world) {
  LifeLedger lives = world.Lineage.ledger;
  for (int d = 0; d < 4; ++d) {
    lives.births[d] -= Experiment.livesBefore.births[d];
    for (int c = 0; c < kDeathCauses; ++c)
      lives.deaths[d][c] -= Experiment.livesBefore.deaths[d][c];
  }
  return lives;
}

// The births and deaths since the previous line, by diet; taken (cleared)
// only by a line on the rhythm, so that a run's last line off the rhythm
// leaves them for the next line of a continued world.
void FillLives(World& world, DietGeneStats stats[4], bool take) {
  LifeLedger& ledger = world.Lineage.ledger;
  for (int d = 0; d < 4; ++d) {
    stats[d].births = ledger.birthsSinceLine[d];
    stats[d].deaths = ledger.deathsSinceLine[d];
  }
  if (take) {
    for (int d = 0; d < 4; ++d) ledger.birthsSinceLine[d] = ledger.deathsSinceLine[d] = 0;
  }
}

void WriteLines(World& world, int64_t tick, const SeriesCounts& c, bool onRhythm) {
  if (Experiment.stats.IsOpen()) {
    Experiment.stats.Write(std::to_string(tick) + "," + std::to_string(c[kRecordTotal]) + "," +
                           std::to_string(c[kRecordHerb]) + "," + std::to_string(c[kRecordCarn]) +
                           "," + std::to_string(c[kRecordOmni]) + "," +
                           std::to_string(c[kRecordAbno]) + "\n");
  }
  if (Experiment.genes.IsOpen()) {
    DietGeneStats stats[4];
    CountGeneStats(world, stats);
    FillLives(world, stats, onRhythm);
    Experiment.genes.Write(GenesCsvLines(tick, stats));
  } else if (onRhythm) {
    DietGeneStats unused[4];
    FillLives(world, unused, true);
  }
  if (Experiment.geneCounts.IsOpen()) {
    GeneCounts counts;
    CountGenes(world, &counts);
    Experiment.geneCounts.Write(GeneCountsCsvLines(tick, counts));
  }
}

void SampleGenes(const World& world, int64_t tick) {
  DietGeneStats stats[4];
  CountGeneStats(world, stats);
  AddGeneSample(Experiment.geneRecord, GeneSampleOf(tick, stats));
}

ResumeRecord RecordSoFar(const World& world) {
  ResumeRecord r;
  r.tick = world.TickCount;
  r.ticksRun = Experiment.ticksBefore + Experiment.ticksRun;
  r.firstTick = Experiment.firstTick;
  r.record = Experiment.record;
  r.lives = LivesOfRun(world);
  return r;
}

// The record of the save about to be made, after the one of the save before.
bool KeepRecordForTheSave(const World& world, std::string* error) {
  const std::string line = ResumeRecordJson(RecordSoFar(world));
  if (!WriteOutputFile(kResumeRecordFile, Experiment.lastRecordLine + line, error)) return false;
  Experiment.lastRecordLine = line;
  return true;
}

bool ReadText(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *text = all.str();
  return true;
}

struct CsvOutput {
  OutputStream& stream;
  const std::string& path;
  ResumedCsv kind;
  std::string header;
};

std::vector<CsvOutput> CsvOutputs() {
  const ExperimentOptions& o = Experiment.options;
  return {{Experiment.stats, o.statsPath, ResumedCsv::kByTick, kStatsHeader},
          {Experiment.genes, o.genesPath, ResumedCsv::kByTick, GenesCsvHeader()},
          {Experiment.lineage, o.lineagePath, ResumedCsv::kLineage, LineageCsvHeader()},
          {Experiment.geneCounts, o.geneCountsPath, ResumedCsv::kByTick, GeneCountsCsvHeader()}};
}

// Each CSV file keeps what it held up to the loaded world's tick (nothing
// for a new world) and gets its header if that left none; the summary and
// plot take up the record the save left, when it is of this tick.
bool ResumeOutputs(const World& world, std::string* error) {
  const uint32_t tick = world.TickCount;
  const bool continued = tick > 0;
  for (const CsvOutput& o : CsvOutputs()) {
    if (o.path.empty()) continue;
    size_t kept = 0;
    const auto keep = [&](const std::string& text) {
      kept = continued ? ResumedLength(text, o.kind, tick, Experiment.options.statsEvery) : 0;
      return kept;
    };
    if (!o.stream.OpenToGoOn(o.path, keep, error)) return false;
    if (kept == 0) o.stream.Write(o.header);
  }
  std::string text;
  ResumeRecord r;
  if (continued && ReadText(kResumeRecordFile, &text) && FindResumeRecord(text, tick, &r)) {
    Experiment.lastRecordLine = ResumeRecordJson(r);
    Experiment.record = r.record;
    Experiment.ticksBefore = r.ticksRun;
    Experiment.firstTick = r.firstTick;
    // The ledger counts from the load; the run's lives so far come on top.
    for (int d = 0; d < 4; ++d) {
      Experiment.livesBefore.births[d] = world.Lineage.ledger.births[d] - r.lives.births[d];
      for (int c = 0; c < kDeathCauses; ++c) {
        Experiment.livesBefore.deaths[d][c] =
            world.Lineage.ledger.deaths[d][c] - r.lives.deaths[d][c];
      }
    }
  }
  return true;
}

bool WriteChart(const std::string& path, const std::string& png, const char* what,
                std::string* errors) {
  if (path.empty()) return true;
  std::string error;
  if (png.empty()) {
    *errors += std::string("cannot draw ") + what + " " + path + "\n";
    return false;
  }
  if (!WriteOutputFile(path, png, &error)) {
    *errors += error + "\n";
    return false;
  }
  return true;
}

// The leaves' names: id and diet.
std::string TreeText(const World& world) {
  std::unordered_map<uint32_t, std::string> names;
  for (int n = 1; n <= kMaxBugs; ++n) {
    if (world.Bugs[n].hp == 0) continue;
    names[world.Lineage.bug[n].id] =
        std::to_string(world.Lineage.bug[n].id) + "-" + DietName(DietOf(world, n));
  }
  return Experiment.tree.Newick(world.TickCount, names);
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
  Experiment.lineage.Abandon();
  Experiment.geneCounts.Abandon();
  Experiment.ticksBefore = 0;
  Experiment.lastRecordLine.clear();
  Experiment.geneRecord = GeneRecord{};
  Experiment.tree.Clear();
  Experiment.livesBefore = LifeLedger{};
  ResetLifeEvents();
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
      {options.statsPath, Experiment.stats, kStatsHeader},
      {options.genesPath, Experiment.genes, GenesCsvHeader()},
      {options.lineagePath, Experiment.lineage, LineageCsvHeader()},
      {options.geneCountsPath, Experiment.geneCounts, GeneCountsCsvHeader()},
  };
  for (const Output& o : outputs) {
    if (o.path.empty()) continue;
    // Resumable files are cut back where they stand when the run starts;
    // until then they are only checked.
    if (options.resumeOutputs) {
      if (!CheckOutputPath(o.path, error)) {
        ResetExperiment();
        return false;
      }
      continue;
    }
    if (!o.stream.Open(o.path, error)) {
      ResetExperiment();
      return false;
    }
    o.stream.Write(o.header);
  }
  // Only the outputs that follow lives hear of them.
  if (!options.lineagePath.empty() || !options.treePath.empty()) {
    LifeEvents.died = BugDied;
    if (!options.treePath.empty()) LifeEvents.hatched = BugHatched;
  }
  return true;
}

void StartExperimentRun(World& world) {
  Experiment.running = true;
  Experiment.loopStarted = true;
  Experiment.ticksRun = 0;
  Experiment.firstTick = world.TickCount;
  Experiment.lastTick = world.TickCount;
  Experiment.lastTickWritten = true;
  const SeriesCounts before = TableCounts(world);
  StartRecord(Experiment.record, world.TickCount, before);
  // A new world's run counts its first generation's hatching too.
  Experiment.livesBefore = world.TickCount == 0 ? LifeLedger{} : world.Lineage.ledger;
  if (!Experiment.options.treePath.empty()) PlantTree(world);
  if (Experiment.options.resumeOutputs) {
    std::string error;
    if (!ResumeOutputs(world, &error)) Plat().ErrorWrite("larvium: " + error + "\n");
  }
  // A new world's files start with the world as it was made, so that a time
  // series starts where the world does.  A continued world's earlier lines
  // are those of the run that saved it.
  if (world.TickCount == 0) WriteLines(world, 0, before, true);
  if (!Experiment.options.genePlotPath.empty()) SampleGenes(world, world.TickCount);
  Experiment.started = std::chrono::steady_clock::now();
}

void FlushExperimentOutputs() {
  for (OutputStream* s :
       {&Experiment.stats, &Experiment.genes, &Experiment.lineage, &Experiment.geneCounts}) {
    s->Flush();
  }
}

void NoteExperimentSaving(const World& world) {
  if (!Experiment.options.resumeOutputs || !Experiment.running) return;
  std::string error;
  if (!KeepRecordForTheSave(world, &error)) Plat().ErrorWrite("larvium: " + error + "\n");
}

void RecordExperimentTick(World& world) {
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
    WriteLines(world, tick, counts, true);
    FlushNowAndThen();
  }
  if (!Experiment.options.genePlotPath.empty() && GeneRecordWants(Experiment.geneRecord, tick)) {
    SampleGenes(world, tick);
  }
  if (Experiment.progress.on) {
    const std::string text =
        ProgressUpdate(Experiment.progress, SecondsSince(Experiment.started), Experiment.ticksRun,
                       Experiment.options.ticksRequested.value_or(0), counts[kRecordTotal]);
    if (!text.empty()) Plat().ErrorWrite(text);
  }
}

void EndExperimentRun(World& world) {
  if (!Experiment.running) return;
  Experiment.running = false;
  Experiment.loopSeconds = SecondsSince(Experiment.started);
  if (!Experiment.lastTickWritten) {
    // The bug table is as the last tick left it.
    WriteLines(world, Experiment.lastTick, Experiment.lastCounts, false);
    Experiment.lastTickWritten = true;
  }
  if (!Experiment.options.genePlotPath.empty()) SampleGenes(world, Experiment.lastTick);
  if (Experiment.lineage.IsOpen()) {
    for (int n = 1; n <= kMaxBugs; ++n) {
      if (world.Bugs[n].hp != 0) {
        Experiment.lineage.Write(LineageCsvLine(world, n, std::nullopt, DeathCause::kWounds));
      }
    }
  }
  const std::string clear = ProgressClear(Experiment.progress);
  if (!clear.empty()) Plat().ErrorWrite(clear);
}

int64_t ExperimentLastTick() {
  return Experiment.firstTick + static_cast<int64_t>(Experiment.ticksBefore + Experiment.ticksRun);
}

namespace {

// The ticks the whole run was asked for: --ticks, or those from the whole
// run's first tick to --to-tick.
std::optional<uint64_t> TicksRequested() {
  const ExperimentOptions& o = Experiment.options;
  if (o.ticksRequested || !o.toTick) return o.ticksRequested;
  const int64_t ticks = static_cast<int64_t>(*o.toTick) - Experiment.firstTick;
  return static_cast<uint64_t>(ticks > 0 ? ticks : 0);
}

}  // namespace

bool FinishExperimentOutputs(World& world, uint64_t seed, const RunEnding& ending,
                             std::string* errors) {
  EndExperimentRun(world);
  bool ok = true;
  for (OutputStream* s :
       {&Experiment.stats, &Experiment.genes, &Experiment.lineage, &Experiment.geneCounts}) {
    ok = CloseOutput(*s, errors) && ok;
  }
  const LifeLedger lives = LivesOfRun(world);
  std::string error;
  if (Experiment.options.resumeOutputs && Experiment.loopStarted &&
      !KeepRecordForTheSave(world, &error)) {
    *errors += error + "\n";
    ok = false;
  }
  if (!Experiment.options.summaryPath.empty()) {
    RunSummaryInput input;
    input.seed = seed;
    input.config = world.Config;
    input.ticksRequested = TicksRequested();
    input.ticksRun = Experiment.ticksBefore + Experiment.ticksRun;
    input.finalTick = world.TickCount;
    input.ending = ending;
    input.wallSeconds = Experiment.loopSeconds;
    input.record = &Experiment.record;
    input.lives = &lives;
    if (!WriteOutputFile(Experiment.options.summaryPath, RunSummaryJson(input), &error)) {
      *errors += error + "\n";
      ok = false;
    }
  }
  const std::string title =
      RunPlotTitle(seed, Experiment.firstTick, ExperimentLastTick(), world.Config);
  if (!Experiment.options.plotPath.empty()) {
    ok = WriteChart(Experiment.options.plotPath, RunPlotPng(Experiment.record.plot, title),
                    "the plot", errors) &&
         ok;
  }
  if (!Experiment.options.genePlotPath.empty()) {
    ok = WriteChart(Experiment.options.genePlotPath,
                    GenePlotPng(TracksOf(Experiment.geneRecord), "Genes: " + title),
                    "the gene plot", errors) &&
         ok;
  }
  if (!Experiment.options.treePath.empty() &&
      !WriteOutputFile(Experiment.options.treePath, TreeText(world), &error)) {
    *errors += error + "\n";
    ok = false;
  }
  return ok;
}

void FinishExperimentAfterFailure() {
  if (Experiment.loopStarted) {
    std::string ignored;
    for (OutputStream* s :
         {&Experiment.stats, &Experiment.genes, &Experiment.lineage, &Experiment.geneCounts}) {
      CloseOutput(*s, &ignored);
    }
  }
  ResetExperiment();
}
