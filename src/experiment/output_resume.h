// Output files that go on where a saved world left off.  A run that continues
// a world saved at tick T keeps of each CSV file the part written up to T and
// appends its own lines, so that the files of an interrupted run that is
// resumed equal those of a run never interrupted.  What the part written up
// to T is differs by file: the statistics files keep their lines of ticks up
// to T on the --stats-every rhythm (a run's last line off the rhythm belongs
// to that run's end only); the lineage keeps the lines of bugs that died by
// T (the living's lines belong to a run's end).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class ResumedCsv { kByTick, kLineage };

// How many bytes of the file's text to keep: the header line and the whole
// lines that belong before the tick.  A line cut off by a crash (no line
// end) is never kept.  0 when not even the header is whole.
size_t ResumedLength(const std::string& text, ResumedCsv kind, uint32_t tick, uint64_t every);
