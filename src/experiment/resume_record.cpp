/*
 * Turns a run's gathered record into one line of JSON and reads it back. ResumeRecordJson writes
 * the line; FindResumeRecord goes through a text line by line, lets ParseResumeRecord check and
 * rebuild each record, and hands back the first whose tick is the one asked for. Writer and parser
 * have to agree on the key names and on the order inside a series row, which carries no names.
 */
#include "experiment/resume_record.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::json;

std::string ResumeRecordJson(const ResumeRecord& r) {
  Json j;
  j["program"] = "larvium";
  j["tick"] = r.tick;
  j["ticks_run"] = r.ticksRun;
  j["first_tick"] = r.firstTick;
  const PopulationRecord& p = r.record;
  j["before"] = p.before;
  j["samples"] = p.samples;
  Json series = Json::array();
  for (const SeriesRecord& s : p.series) {
    // Read back by position, so a changed order here needs the same change in ParseResumeRecord.
    // Null stands for a series that has not died out.
    series.push_back({s.final, s.least, s.greatest, s.sum,
                      s.firstExtinctTick ? Json(*s.firstExtinctTick) : Json(nullptr), s.extinctions,
                      s.recoveries});
  }
  j["series"] = series;
  j["plot_stride"] = p.plot.stride;
  j["plot_ticks"] = p.plot.ticks;
  // Row by row: the whole-vector conversion trips GCC 12's null-dereference
  // warning inside the JSON library when it is not inlined across units.
  Json counts = Json::array();
  for (const auto& row : p.plot.counts) {
    Json values = Json::array();
    for (const auto v : row) values.push_back(v);
    counts.push_back(std::move(values));
  }
  j["plot_counts"] = std::move(counts);
  j["plot_last_tick"] = p.plot.lastTick ? Json(*p.plot.lastTick) : Json(nullptr);
  j["plot_last"] = p.plot.last;
  Json births = Json::array(), deaths = Json::array();
  for (int d = 0; d < 4; ++d) {
    births.push_back(r.lives.births[d]);
    deaths.push_back(r.lives.deaths[d]);
  }
  j["births"] = births;
  j["deaths"] = deaths;
  // Without an indent, dump writes everything on one line, which lets FindResumeRecord split the
  // text at line ends.
  return j.dump() + "\n";
}

namespace {

bool ParseResumeRecord(const std::string& text, ResumeRecord* out) {
  // With exceptions off, a damaged or half-written line comes back as a discarded value.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || j.value("program", "") != "larvium") return false;
  try {
    // Filled apart from *out, which stays untouched when a key is missing or a value has the wrong
    // type and the library throws.
    ResumeRecord r;
    r.tick = j.at("tick").get<uint32_t>();
    r.ticksRun = j.at("ticks_run").get<uint64_t>();
    r.firstTick = j.at("first_tick").get<int64_t>();
    PopulationRecord& p = r.record;
    p.before = j.at("before").get<SeriesCounts>();
    p.samples = j.at("samples").get<uint64_t>();
    const Json& series = j.at("series");
    if (!series.is_array() || series.size() != p.series.size()) return false;
    for (size_t s = 0; s < p.series.size(); ++s) {
      const Json& v = series[s];
      SeriesRecord& x = p.series[s];
      x.final = v.at(0).get<int>();
      x.least = v.at(1).get<int>();
      x.greatest = v.at(2).get<int>();
      x.sum = v.at(3).get<int64_t>();
      if (!v.at(4).is_null()) x.firstExtinctTick = v.at(4).get<int64_t>();
      x.extinctions = v.at(5).get<int>();
      x.recoveries = v.at(6).get<int>();
    }
    p.plot.stride = j.at("plot_stride").get<uint64_t>();
    p.plot.ticks = j.at("plot_ticks").get<std::vector<int64_t>>();
    p.plot.counts = j.at("plot_counts").get<std::vector<SeriesCounts>>();
    // RecordSample takes remainders by the stride, so it must not be 0, and ticks and counts
    // belong together by index.
    if (p.plot.stride == 0 || p.plot.ticks.size() != p.plot.counts.size()) return false;
    if (!j.at("plot_last_tick").is_null()) p.plot.lastTick = j.at("plot_last_tick").get<int64_t>();
    p.plot.last = j.at("plot_last").get<SeriesCounts>();
    for (int d = 0; d < 4; ++d) {
      r.lives.births[d] = j.at("births").at(d).get<uint64_t>();
      const auto deaths = j.at("deaths").at(d).get<std::array<uint64_t, kDeathCauses>>();
      for (int c = 0; c < kDeathCauses; ++c) r.lives.deaths[d][c] = deaths[c];
    }
    *out = std::move(r);
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

}  // namespace

bool FindResumeRecord(const std::string& text, uint32_t tick, ResumeRecord* r) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a line end still counts.
    if (end == std::string::npos) end = text.size();
    ResumeRecord candidate;
    if (ParseResumeRecord(text.substr(at, end - at), &candidate) && candidate.tick == tick) {
      *r = std::move(candidate);
      return true;
    }
    at = end + 1;
  }
  return false;
}
