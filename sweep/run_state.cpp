/*
 * Decides what became of each run by weighing the files in its folder against GNU parallel's
 * records. InspectRuns reads the joblog once, attaches the standard error texts from engine.csv by
 * job number, and passes each run with its entry to InspectRun, where the run's own files come
 * before the joblog. SyncJoblog takes those outcomes and rewrites the joblog to agree with them.
 * Throughout, the run at index i of the plan is job i + 1, so the order of plan.runs must not
 * change between planning and reading.
 */
#include "run_state.h"

#include <sstream>

#include "plan.h"
#include "sweep_files.h"

using Json = nlohmann::json;

namespace {

// ReadJoblog relies on this column order: Seq is field 0, Host 1, Exitval 6 and Signal 7.
constexpr const char* kJoblogHeader =
    "Seq\tHost\tStarttime\tJobRuntime\tSend\tReceive\tExitval\tSignal\tCommand";

// A tab inside the command gives extra fields at the end, which is why ReadJoblog asks for at
// least nine fields and not exactly nine.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

bool ParseSmallInt(std::string text, long* value) {
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  uint64_t v = 0;
  // The limit keeps the value within a long even where that has 32 bits.
  if (!ParseCount(text, &v) || v > 1000000000) return false;
  *value = static_cast<long>(v);
  return true;
}

// The exit code larvium's job line wrote, if it got that far.
bool ReadExitCodeFile(const std::string& folder, int* code) {
  std::string text;
  if (!ReadWholeFile(folder + "/exit-code", &text)) return false;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  long value = 0;
  // An exit status fits in 0 to 255; other text counts as no exit code at all, not as a failure.
  if (!ParseSmallInt(text, &value) || value > 255) return false;
  *code = static_cast<int>(value);
  return true;
}

// The records of a CSV file as RFC 4180 writes them: quoted fields may hold
// commas, doubled quotes and line breaks.
std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
  // Starts with one open record, so that records.back() is valid from the first character on.
  std::vector<std::vector<std::string>> records(1);
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      records.back().push_back(std::move(field));
      // A moved-from string has no specified content, so it is emptied before the next field.
      field.clear();
    } else if (c == '\n') {
      records.back().push_back(std::move(field));
      field.clear();
      records.emplace_back();
    } else {
      field += c;
    }
  }
  // Text without a final newline still has its last field pending. With a final newline the record
  // opened after it is empty and is dropped below, as it is for empty text.
  if (!field.empty() || !records.back().empty()) records.back().push_back(field);
  if (records.back().empty()) records.pop_back();
  return records;
}

// The last line of text that is not blank, as printable text of at most a
// couple of hundred characters.
std::string LastLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  const size_t newline = text.rfind('\n');
  std::string shown;
  // The loop variable is an unsigned char so that bytes from 0x80 up, as in UTF-8 text, pass the
  // test against 0x20 instead of turning negative. Without a newline the whole text is the last
  // line.
  for (unsigned char c : text.substr(newline == std::string::npos ? 0 : newline + 1)) {
    if (c >= 0x20 && c != 0x7F && shown.size() < 200) shown += static_cast<char>(c);
  }
  return shown;
}

// The last line larvium wrote before it failed (its one-line error).
std::string LastLogLine(const std::string& folder) {
  std::string text;
  return ReadWholeFile(folder + "/larvium.log", &text) ? LastLine(text) : "";
}

}  // namespace

std::string EngineResultsPath(const SweepPlan& plan) {
  return plan.out + "/engine.csv";
}

std::map<long, std::string> ReadEngineMessages(const std::string& path) {
  std::map<long, std::string> messages;
  std::string text;
  if (!ReadWholeFile(path, &text)) return messages;
  const std::vector<std::vector<std::string>> records = CsvRecords(text);
  if (records.empty()) return messages;
  // SIZE_MAX marks a column the header does not name. The size test below then skips every record,
  // so one comparison covers both a missing column and a short record.
  size_t seqColumn = SIZE_MAX, stderrColumn = SIZE_MAX;
  for (size_t i = 0; i < records[0].size(); ++i) {
    if (records[0][i] == "Seq") seqColumn = i;
    if (records[0][i] == "Stderr") stderrColumn = i;
  }
  for (size_t r = 1; r < records.size(); ++r) {
    const std::vector<std::string>& record = records[r];
    long seq = 0;
    if (seqColumn >= record.size() || stderrColumn >= record.size() ||
        !ParseSmallInt(record[seqColumn], &seq) || record[stderrColumn].empty()) {
      continue;
    }
    // When a job number occurs more than once, the later record wins.
    messages[seq] = record[stderrColumn];
  }
  return messages;
}

std::string JoblogPath(const SweepPlan& plan) {
  return plan.out + "/joblog";
}

std::map<long, JoblogEntry> ReadJoblog(const std::string& path) {
  std::map<long, JoblogEntry> entries;
  std::string text;
  ReadWholeFile(path, &text);  // none yet, or not a file: no entries
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // A last line without its newline may be cut short.
    if (lines.eof() && !text.empty() && text.back() != '\n') break;
    std::vector<std::string> f = Fields(line);
    JoblogEntry e;
    long exitval = 0, signal = 0;
    if (f.size() < 9 || !ParseSmallInt(f[0], &e.seq) || !ParseSmallInt(f[6], &exitval) ||
        !ParseSmallInt(f[7], &signal)) {
      continue;  // the header, or a damaged line
    }
    e.host = f[1];
    e.exitval = static_cast<int>(exitval);
    e.signal = static_cast<int>(signal);
    e.line = line;
    // A job that ran again has several lines and the last one counts: exit value 255 followed by 0
    // leaves 0.
    entries[e.seq] = e;
  }
  return entries;
}

bool SummaryMatchesRun(const Json& summary, const SweepPlan& plan, const SweepRun& run,
                       std::string* why) {
  // at() and get() throw when a key is absent or has the wrong type; the catch below turns that
  // into a reason, so the caller sees only true or false.
  try {
    if (!summary.is_object() || summary.value("program", "") != "larvium") {
      *why = "summary.json is not a larvium summary";
      return false;
    }
    if (summary.at("seed").get<uint64_t>() != run.seed) {
      *why = "summary.json is of another seed";
      return false;
    }
    const Json& settings = summary.at("settings");
    for (const auto& [name, value] : run.settings) {
      // The comparison is of text: the JSON number 60 dumps as 60 and equals the plan's "60".
      if (!settings.contains(name) || settings.at(name).dump() != value) {
        *why = "summary.json has another " + name;
        return false;
      }
    }
    uint64_t ticks = summary.at("ticks_run").get<uint64_t>();
    bool extinct = summary.at("populations").at("total").at("final").get<double>() == 0;
    // With 1000 ticks planned, 400 ticks pass only if the final population is 0. 1200 ticks never
    // pass, extinct or not.
    if (ticks != plan.ticks && !(extinct && ticks < plan.ticks)) {
      *why =
          "stopped after " + std::to_string(ticks) + " of " + std::to_string(plan.ticks) + " ticks";
      return false;
    }
    return true;
  } catch (const Json::exception&) {
    *why = "summary.json lacks a figure";
    return false;
  }
}

// A matching summary makes the run finished unless the exit-code file holds a nonzero code, even
// if the joblog reports a failure. Otherwise a nonzero exit code from the folder comes first, then
// the joblog entry, and a run with neither keeps the default status, missing.
RunOutcome InspectRun(const SweepPlan& plan, const SweepRun& run, const JoblogEntry* job) {
  RunOutcome outcome;
  std::string folder = RunFolder(plan, run);
  int code = 0;
  bool haveCode = ReadExitCodeFile(folder, &code);
  std::string text;
  if (ReadWholeFile(folder + "/summary.json", &text)) {
    // With exceptions turned off, a parse error gives a discarded value instead of throwing.
    Json summary = Json::parse(text, nullptr, false);
    std::string why;
    if (summary.is_discarded()) {
      outcome.why = "summary.json is damaged";
    } else if (!SummaryMatchesRun(summary, plan, run, &why)) {
      outcome.why = why;
    } else if (haveCode && code != 0) {
      // Only the reason is set here; the status follows below, where the same nonzero code makes
      // the run failed.
      outcome.why = "larvium wrote a summary but ended with exit code " + std::to_string(code);
    } else {
      outcome.status = RunStatus::kFinished;
      outcome.summary = std::move(summary);
      return outcome;
    }
  }
  if (haveCode && code != 0) {
    outcome.status = RunStatus::kFailed;
    outcome.exitCode = code;
    // A reason found while reading the summary is kept in preference to the log's last line.
    if (outcome.why.empty()) outcome.why = LastLogLine(folder);
  } else if (job != nullptr && (job->exitval != 0 || job->signal != 0)) {
    // Stopped before its line could write the exit code, or never started:
    // parallel's exit code 255 for a job on another machine is ssh's own.
    outcome.status = RunStatus::kFailed;
    // Signals are reported the way shells do: signal 9 becomes 137.
    outcome.exitCode = job->signal != 0 ? 128 + job->signal : job->exitval;
    // GNU parallel writes ":" as the host for jobs on the local machine.
    const bool remote = !job->host.empty() && job->host != ":";
    if (job->signal != 0) {
      outcome.why = "killed by signal " + std::to_string(job->signal);
    } else if (remote && job->exitval == 255) {
      // The sshlogin may hold the ssh command; the machine is its last word.
      const std::string machine = job->host.substr(job->host.find_last_of(' ') + 1);
      outcome.why = "ssh to " + machine + " failed, larvium did not start";
    } else {
      outcome.why = "the job line ended with exit code " + std::to_string(job->exitval);
    }
    const std::string message = LastLine(job->engineMessage);
    if (!message.empty()) outcome.why += ": " + message;
  } else if (outcome.why.empty()) {
    outcome.why = haveCode ? "ended without a summary" : "not run";
  }
  return outcome;
}

std::vector<RunOutcome> InspectRuns(const SweepPlan& plan) {
  std::map<long, JoblogEntry> joblog = ReadJoblog(JoblogPath(plan));
  for (const auto& [seq, message] : ReadEngineMessages(EngineResultsPath(plan))) {
    // A message whose job has no joblog entry is dropped, since InspectRun reads messages only
    // through the entry.
    auto entry = joblog.find(seq);
    if (entry != joblog.end()) entry->second.engineMessage = message;
  }
  std::vector<RunOutcome> outcomes;
  for (size_t i = 0; i < plan.runs.size(); ++i) {
    auto it = joblog.find(static_cast<long>(i + 1));
    outcomes.push_back(InspectRun(plan, plan.runs[i], it == joblog.end() ? nullptr : &it->second));
  }
  return outcomes;
}

// outcomes must hold one element for each run in plan order, as InspectRuns returns them, because
// both lists are read with the same index.
bool SyncJoblog(const SweepPlan& plan, const std::vector<RunOutcome>& outcomes,
                std::string* error) {
  std::map<long, JoblogEntry> joblog = ReadJoblog(JoblogPath(plan));
  std::string text = std::string(kJoblogHeader) + "\n";
  for (size_t i = 0; i < plan.runs.size(); ++i) {
    if (outcomes[i].status != RunStatus::kFinished) continue;
    long seq = static_cast<long>(i + 1);
    auto it = joblog.find(seq);
    // Parallel's own line is kept only if it already reports success. A finished run whose entry
    // shows a failure gets a new line instead, with host ":" and zeros for times, exit value and
    // signal.
    if (it != joblog.end() && it->second.exitval == 0 && it->second.signal == 0) {
      text += it->second.line + "\n";
    } else {
      text += std::to_string(seq) + "\t:\t0\t0\t0\t0\t0\t0\t" + JobLine(plan, plan.runs[i]) + "\n";
    }
  }
  return WriteOutputFile(JoblogPath(plan), text, error);
}
