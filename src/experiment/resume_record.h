// What a run's summary and plot have gathered so far, kept beside the save
// when the outputs are to be resumable, so that a run continuing that save
// takes it up and its summary and plot cover the whole run.  Written just
// before every save of such a run, one line a record: the one of the save
// before and the one of the save about to be made, so that whenever the
// process ends, one of them is of the save on disk.  Taken up only when it
// belongs to the tick of the world that was loaded.
#pragma once

#include <cstdint>
#include <string>

#include "experiment/population_record.h"
#include "sim/lineage.h"

constexpr const char* kResumeRecordFile = "Larvium.RUN";

struct ResumeRecord {
  uint32_t tick = 0;      // the world's tick when it was written
  uint64_t ticksRun = 0;  // over the whole run so far
  int64_t firstTick = 0;  // the tick the whole run started from
  PopulationRecord record;
  LifeLedger lives;  // hatches and deaths of the whole run so far
};

// One line, with its line end.
std::string ResumeRecordJson(const ResumeRecord& r);
// The record of the tick among the file's lines; false when there is none.
bool FindResumeRecord(const std::string& text, uint32_t tick, ResumeRecord* r);
