// A sweep's plan: seeds times every combination of the listed setting values,
// one run each, with its own folder under OUT/runs/ and one shell command line
// in OUT/jobs.txt (line k runs run k).  sweep.json records what was asked, so
// the other verbs work from the folder alone.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One --set NAME=V1,V2,...: the values are decimal integers kept as written
// (larvium itself checks them against the setting's bounds and step).
struct SweepSetting {
  std::string name;
  std::vector<std::string> values;
};

struct SweepRun {
  std::string id;   // folder name under runs/, e.g. "c2-s17"
  int combination;  // 1-based
  uint64_t seed;
  std::vector<std::pair<std::string, std::string>> settings;  // name, value
};

struct SweepPlan {
  std::string out;      // absolute folder
  std::string larvium;  // absolute path of the program each run starts
  uint64_t ticks = 0;
  std::vector<uint64_t> seeds;
  std::vector<SweepSetting> settings;
  uint64_t statsEvery = 0;  // 0: a stats line every tick
  bool genes = false;
  // More outputs of each run: lineage.csv, gene-counts.csv, tree.nwk.
  bool lineage = false, geneCounts = false, tree = false;
  // Each run saves its world every so many minutes and, run again after an
  // interruption, goes on from that save (0: no autosave, a run again starts
  // afresh).
  double autosaveMinutes = 0;
  std::vector<SweepRun> runs;  // combination-major, seeds in the order given
};

// More runs than this in one plan is refused (a typing slip in --seeds should
// not fill the disk with folders).
constexpr size_t kMaxSweepRuns = 1000000;

// "1-32", "5", "1,4,10-12": every seed once, in the order given.
bool ParseSeedList(const std::string& text, std::vector<uint64_t>* seeds, std::string* error);
// "NAME=V1,V2,...": a setting larvium knows and integer values; a value may
// also be a range FIRST:LAST:STEP (FIRST, FIRST + STEP, ... up to LAST).
bool ParseSweepSetting(const std::string& text, SweepSetting* setting, std::string* error);
bool IsKnownSettingName(const std::string& name);
bool ParseCount(const std::string& text, uint64_t* value);  // plain decimal, no sign

// Fills plan.runs from the seeds and settings; fails when there are too many.
bool ExpandRuns(SweepPlan& plan, std::string* error);

// The folder of a run, and its command line (one line, every argument quoted
// for the shell).
std::string RunFolder(const SweepPlan& plan, const SweepRun& run);
std::string JobLine(const SweepPlan& plan, const SweepRun& run);
// jobs.txt: the runs' lines in plan order.
std::string JobsText(const SweepPlan& plan);

// sweep.json: to and from text.
std::string PlanJson(const SweepPlan& plan);
bool ParsePlanJson(const std::string& text, SweepPlan* plan, std::string* error);

// What a plan asks, from a sweep.json of an earlier sweep or one written by
// hand in the same form: ticks, seeds (a list, or a text such as "1-32"),
// settings (each a list of values or a text such as "60:160:20"),
// stats_every, genes, lineage, gene_counts, tree, autosave_minutes.  The
// folder, the program and the run list are not taken: they belong to the new
// plan.
bool ParsePlanRequest(const std::string& text, SweepPlan* plan, std::string* error);

// Reads OUT/sweep.json (out may be relative).
bool LoadPlan(const std::string& out, SweepPlan* plan, std::string* error);
