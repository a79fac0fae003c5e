/*
 * Finds how much of an earlier run's CSV text a resumed run may keep. ResumedLength walks the
 * whole lines after the header and asks Belongs about each, which picks the deciding column with
 * Field and reads it with ParseTick.
 */
#include "experiment/output_resume.h"

#include <charconv>

namespace {

// The whole field must be a number: an empty one, trailing characters or an overflow all fail.
bool ParseTick(const std::string& text, size_t from, size_t to, uint64_t* value) {
  if (from >= to) return false;
  const auto [end, ec] = std::from_chars(text.data() + from, text.data() + to, *value);
  return ec == std::errc() && end == text.data() + to;
}

// Where the k-th field of the line [from, to) lies; fields may be quoted.
bool Field(const std::string& text, size_t from, size_t to, int k, size_t* start, size_t* end) {
  size_t at = from;
  for (int field = 0;; ++field) {
    size_t fieldEnd = at;
    // Commas inside quotes do not split, so an ancestor list "[12,34]" is one field and
    // destruction_time stays at index 3.
    if (fieldEnd < to && text[fieldEnd] == '"') {
      fieldEnd = text.find('"', fieldEnd + 1);
      if (fieldEnd == std::string::npos || fieldEnd >= to) return false;
      ++fieldEnd;
    }
    while (fieldEnd < to && text[fieldEnd] != ',') ++fieldEnd;
    if (field == k) {
      *start = at;
      *end = fieldEnd;
      return true;
    }
    if (fieldEnd >= to) return false;
    at = fieldEnd + 1;
  }
}

bool Belongs(const std::string& text, size_t from, size_t to, ResumedCsv kind, uint32_t tick,
             uint64_t every) {
  size_t start = 0, end = 0;
  uint64_t value = 0;
  if (kind == ResumedCsv::kByTick) {
    if (!Field(text, from, to, 0, &start, &end) || !ParseTick(text, start, end, &value)) {
      return false;
    }
    return value <= tick && (every <= 1 || value % every == 0);
  }
  // destruction_time, empty for a bug alive at a run's end.
  if (!Field(text, from, to, 3, &start, &end) || !ParseTick(text, start, end, &value)) {
    return false;
  }
  return value <= tick;
}

}  // namespace

size_t ResumedLength(const std::string& text, ResumedCsv kind, uint32_t tick, uint64_t every) {
  size_t lineEnd = text.find('\n');
  if (lineEnd == std::string::npos) return 0;
  size_t kept = lineEnd + 1;
  while (kept < text.size()) {
    lineEnd = text.find('\n', kept);
    if (lineEnd == std::string::npos) break;
    // The result is a prefix, so the first line that does not belong ends it, whatever follows.
    if (!Belongs(text, kept, lineEnd, kind, tick, every)) break;
    kept = lineEnd + 1;
  }
  return kept;
}
