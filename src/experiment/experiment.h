// One run as an experiment: the statistics and gene files at a chosen rhythm,
// the census over the whole run for the summary and the plot, and the
// progress line.  The shell opens the outputs, tells it when the main loop
// starts, after each tick and when it ends, and then has it finish the files.
// One instance, `Experiment`; ResetExperiment clears it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "experiment/gene_record.h"
#include "experiment/genealogy.h"
#include "experiment/population_record.h"
#include "experiment/progress_line.h"
#include "experiment/run_summary.h"
#include "platform/output_file.h"
#include "sim/world.h"

struct ExperimentOptions {
  uint64_t statsEvery = 1;  // a --stats and --genes line every so many ticks, and the last
  std::string statsPath, genesPath, summaryPath, plotPath;
  std::string lineagePath, treePath, geneCountsPath, genePlotPath;
  // The CSV files, summary and plot go on from the run that saved a
  // continued world (output_resume.h, resume_record.h), and every save keeps
  // what a run continuing it needs for that.
  bool resumeOutputs = false;
  bool progress = false;                   // draw the progress line on standard error
  std::optional<uint64_t> ticksRequested;  // --ticks, for the progress line and the summary
  std::optional<uint64_t> toTick;          // --to-tick: as many ticks as reach it
};

struct ExperimentState {
  ExperimentOptions options;
  OutputStream stats, genes, lineage, geneCounts;
  bool running = false;
  bool loopStarted = false;  // the main loop ran (or was about to run) its ticks
  uint64_t ticksRun = 0;
  uint64_t ticksBefore = 0;    // of the runs this one resumes
  std::string lastRecordLine;  // the resume record of the last save
  int64_t firstTick = 0;       // TickCount when the main loop started
  int64_t lastTick = 0;        // TickCount of the last tick run, as the world counts it
  bool lastTickWritten = true;
  SeriesCounts lastCounts{};
  PopulationRecord record;
  GeneRecord geneRecord;   // for --gene-plot
  Genealogy tree;          // for --tree
  LifeLedger livesBefore;  // the world's hatches and deaths when the run started
  ProgressLine progress;
  std::chrono::steady_clock::time_point started;
  std::chrono::steady_clock::time_point lastFlush;
  double loopSeconds = 0;  // wall-clock time of the main loop
};

extern ExperimentState Experiment;

// Drops any file being written without finishing it (the file at its path is
// left as it was) and clears the state.
void ResetExperiment();

// Starts the two CSV files with their headers (each replaces its file only
// when it is finished); on failure a one-line message and nothing left open.
bool OpenExperimentOutputs(const ExperimentOptions& options, std::string* error);

// Hands what the files hold so far to the system, so that a save made now
// finds every line up to its tick on disk however the process ends.
void FlushExperimentOutputs();
// The world is about to be saved (an autosave): with resumable outputs, what
// a run continuing it will take up is written beside it first.
void NoteExperimentSaving(const World& world);

// The main loop is about to run its first tick on the world as it stands.
// These read the world and take from its lineage's ledger the births and
// deaths since the statistics' last line (the only thing they write, which
// no rule reads).
void StartExperimentRun(World& world);
// After each tick's census.
void RecordExperimentTick(World& world);
// The main loop has ended: stops the clock, writes the last tick's lines if
// the rhythm skipped them and clears the progress line.
void EndExperimentRun(World& world);
// Finishes the CSV files and writes the summary and the plot (each complete
// or not at all).  Returns false with one line per failed output in `errors`.
bool FinishExperimentOutputs(World& world, uint64_t seed, const RunEnding& ending,
                             std::string* errors);
// A run that ended early (a fatal error once the main loop ran) keeps the CSV
// lines it wrote and has no summary or plot; before the main loop, nothing is
// replaced.
void FinishExperimentAfterFailure();

// The run's last tick counted on from its first, past the world's 32-bit
// counter where a long run wraps it: for the chart and its title.
int64_t ExperimentLastTick();
