/*
 * Builds the text of a job array script from run numbers and options. SlurmScript writes the
 * #SBATCH lines first, because sbatch stops looking for them at the first command, and then the
 * shell lines that fetch and start one job. It puts the partition and time in unquoted, so
 * IsPartitionName and IsTimeLimit have to be applied to them beforehand.
 */
#include "slurm_script.h"

#include "shell_quote.h"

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
      // Days come before any colon, so 1-12:30 passes and 12:30-1 does not.
      if (colons > 0) return false;
      ++dashes;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return dashes <= 1 && colons <= 2 && text.find("::") == std::string::npos;
}

std::string SlurmScript(const SweepPlan& plan, const std::vector<size_t>& indices,
                        const SlurmOptions& options) {
  // Without a limit the throttle equals the number of tasks, which holds none back.
  size_t throttle = options.maxRunning == 0 ? indices.size() : options.maxRunning;
  std::string s = "#!/bin/bash\n";
  s += "# A larvium sweep as a Slurm job array: task k runs line k of jobs.txt.\n";
  s += "# Written by larvium-sweep slurm; submit it from any folder.\n";
  s += "#SBATCH --job-name=larvium-sweep\n";
  s += "#SBATCH --array=" + IndexRanges(indices) + "%" + std::to_string(throttle) + "\n";
  s += "#SBATCH --ntasks=1\n#SBATCH --cpus-per-task=1\n";
  // sbatch reads a double-quoted value whole, spaces included; OpenSweep
  // refused paths it could not quote.
  s += "#SBATCH --output=\"" + plan.out + "/slurm/%A_%a.out\"\n";
  if (!options.partition.empty()) s += "#SBATCH --partition=" + options.partition + "\n";
  if (!options.time.empty()) s += "#SBATCH --time=" + options.time + "\n";
  s += "\n";
  s += "line=$(sed -n \"${SLURM_ARRAY_TASK_ID}p\" " + ShellQuote(plan.out + "/jobs.txt") + ")\n";
  // Without this test bash -c would get an empty string and end with 0, as if the run had gone
  // well.
  s += "if [ -z \"$line\" ]; then\n";
  s += "  echo \"larvium-sweep: jobs.txt has no line $SLURM_ARRAY_TASK_ID\" >&2\n";
  s += "  exit 2\n";
  s += "fi\n";
  // The inner bash undoes the quoting in the line, and exec makes its exit status the task's own.
  s += "exec bash -c \"$line\"\n";
  return s;
}
