/*
 * Turns the numbers of the unfinished runs and the user's options into a bash script for sbatch,
 * and holds the checks for the values that end up in its #SBATCH lines. The checks run while the
 * command line is read; SlurmScript pastes the values in as they stand, so they must have passed
 * before. The run numbers travel as compact ranges, which the script's awk part expands again in
 * each task to pick that task's share.
 */
#include "slurm_script.h"

#include "shell_quote.h"

// Each pass finds the longest stretch of consecutive numbers from position i, with j its last
// position, and continues behind it. For {4,5,8} the first pass ends with j = 1 and writes "4-5",
// the second writes "8". An empty list gives an empty text.
std::string IndexRanges(const std::vector<size_t>& indices) {
  std::string text;
  for (size_t i = 0; i < indices.size();) {
    size_t j = i;
    while (j + 1 < indices.size() && indices[j + 1] == indices[j] + 1) ++j;
    if (!text.empty()) text += ",";
    text += std::to_string(indices[i]);
    if (j > i) text += "-" + std::to_string(indices[j]);
    i = j + 1;
  }
  return text;
}

// The comma lets a list of partitions through. Spaces and quotes stay out because SlurmScript
// writes the value unquoted.
bool IsPartitionName(const std::string& text) {
  if (text.empty() || text.size() > 64) return false;
  for (char c : text) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.' || c == ',';
    if (!ok) return false;
  }
  return true;
}

bool IsTimeLimit(const std::string& text) {
  if (text == "UNLIMITED" || text == "INFINITE") return true;
  // minutes, M:S, H:M:S, D-H, D-H:M, D-H:M:S
  if (text.empty() || text.size() > 16 || text.front() == ':' || text.front() == '-' ||
      text.back() == ':' || text.back() == '-') {
    return false;
  }
  int colons = 0, dashes = 0;
  for (char c : text) {
    if (c == ':') {
      ++colons;
    } else if (c == '-') {
      // Days come before any clock part, so a dash after a colon, as in "1:30-2", is refused.
      if (colons > 0) return false;
      ++dashes;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  // "1-12:30:00" passes with one dash and two colons; "1::30" fails for its empty part.
  return dashes <= 1 && colons <= 2 && text.find("::") == std::string::npos;
}

bool IsMemorySize(const std::string& text) {
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  // At least one digit is needed, so a lone "G" is refused.
  if (digits == 0 || digits > 12) return false;
  const std::string unit = text.substr(digits);
  return unit.empty() || unit == "K" || unit == "M" || unit == "G" || unit == "T";
}

std::string CheckSbatchOption(const std::string& text) {
  if (text.size() < 2 || text[0] != '-' || !FitsOnOneLine(text)) {
    return "bad --sbatch-option '" + text + "' (one sbatch option on one line, such as " +
           "--constraint=avx2)";
  }
  // The name ends at "=" or a space, so "--array=1-5" and "--array 1-5" both compare as "--array".
  const std::string name = text.substr(0, text.find_first_of("= "));
  for (const char* own : {"-a", "--array", "-o", "--output", "-D", "--chdir", "--wrap"}) {
    // A short option can carry its value directly, as in "-a1-5", so short ones match by prefix
    // and long ones by their whole name.
    if (name == own || (own[1] != '-' && text.rfind(own, 0) == 0)) {
      return "--sbatch-option " + name + " is set by larvium-sweep itself";
    }
  }
  return {};
}

size_t TaskCount(size_t runs, size_t runsPerTask) {
  // Division rounded up: 10 runs in groups of 3 give (10 + 2) / 3 = 4 tasks, the last with one
  // run. runsPerTask must not be 0.
  return (runs + runsPerTask - 1) / runsPerTask;
}

std::string SlurmScript(const SweepPlan& plan, const std::vector<size_t>& indices,
                        const SlurmOptions& options) {
  const size_t tasks = TaskCount(indices.size(), options.runsPerTask);
  const size_t throttle = options.maxRunning == 0 ? tasks : options.maxRunning;
  std::string s = "#!/bin/bash\n";
  s += "# A larvium sweep as a Slurm job array: task t runs the t-th group of " +
       std::to_string(options.runsPerTask) + "\n";
  s += "# of the runs listed below, each the line of jobs.txt of its number.\n";
  s += "# Written by larvium-sweep slurm; submit it from any folder.\n";
  s += "#SBATCH --job-name=larvium-sweep\n";
  s += "#SBATCH --array=1-" + std::to_string(tasks) + "%" + std::to_string(throttle) + "\n";
  s += "#SBATCH --ntasks=1\n#SBATCH --cpus-per-task=1\n";
  // sbatch reads a double-quoted value whole, spaces included, and takes the
  // folder as it is; the output's name is relative to it, for Slurm expands
  // every % in a name (the verb refused paths it cannot quote).
  s += "#SBATCH --chdir=\"" + plan.out + "\"\n";
  s += "#SBATCH --output=slurm/%A_%a.out\n";
  if (!options.partition.empty()) s += "#SBATCH --partition=" + options.partition + "\n";
  if (!options.time.empty()) s += "#SBATCH --time=" + options.time + "\n";
  if (!options.account.empty()) s += "#SBATCH --account=" + options.account + "\n";
  if (!options.qos.empty()) s += "#SBATCH --qos=" + options.qos + "\n";
  if (!options.mem.empty()) s += "#SBATCH --mem=" + options.mem + "\n";
  for (const std::string& line : options.sbatchOptions) s += "#SBATCH " + line + "\n";
  s += "\n";
  // The list is in the script, which Slurm keeps as it was submitted: a
  // later plan of the same folder cannot change what a queued task runs.
  s += "runs=" + IndexRanges(indices) + "\n";
  s += "runs_per_task=" + std::to_string(options.runsPerTask) + "\n";
  s += "jobs=" + ShellQuote(plan.out + "/jobs.txt") + "\n";
  // With k = 3, runs 1-3,7,9-10 and task 2, first is 3: the range 1-3 is skipped whole, then 7, 9
  // and 10 are printed. Outside an array the task number is 0, nothing is printed and the script
  // exits with 2. A failing run does not stop the ones after it; the task ends with the last
  // failure's status.
  s += R"(mine=$(awk -v runs="$runs" -v task="${SLURM_ARRAY_TASK_ID:-0}" -v k="$runs_per_task" '
BEGIN {
  first = (task - 1) * k; seen = 0
  n = split(runs, parts, ",")
  for (i = 1; i <= n && task > 0 && seen < first + k; i++) {
    m = split(parts[i], ends, "-"); lo = ends[1] + 0; hi = (m > 1 ? ends[2] : ends[1]) + 0
    if (seen + hi - lo + 1 <= first) { seen += hi - lo + 1; continue }
    for (r = lo; r <= hi && seen < first + k; r++) { if (seen >= first) printf "%d ", r; seen++ }
  }
}')
if [ -z "$mine" ]; then
  echo "larvium-sweep: this array has no task $SLURM_ARRAY_TASK_ID" >&2
  exit 2
fi
status=0
for run in $mine; do
  line=$(sed -n "${run}p" "$jobs")
  if [ -z "$line" ]; then
    echo "larvium-sweep: jobs.txt has no line $run" >&2
    status=2
    continue
  fi
  bash -c "$line" || status=$?
done
exit $status
)";
  return s;
}
