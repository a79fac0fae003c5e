#include "shell/run_outputs.h"

#include "experiment/resume_record.h"
#include "files/resources.h"
#include "platform/output_file.h"
#include "shell/world_files.h"

const std::vector<RunOutput>& RunOutputs() {
  static const std::vector<RunOutput> outputs = {
      {"--stats", &CommandLine::statsPath},
      {"--genes", &CommandLine::genesPath},
      {"--summary", &CommandLine::summaryPath},
      {"--plot", &CommandLine::plotPath},
      {"--screenshot", &CommandLine::screenshotPath},
      {"--lineage", &CommandLine::lineagePath},
      {"--tree", &CommandLine::treePath},
      {"--gene-counts", &CommandLine::geneCountsPath},
      {"--gene-plot", &CommandLine::genePlotPath},
  };
  return outputs;
}

namespace {

// A file the run reads and an output must never replace.
struct KeptFile {
  std::string path;
  std::string what;
};

std::vector<KeptFile> KeptFiles() {
  std::vector<KeptFile> kept = {{SavedWorldFile(), "the saved simulation"},
                                {kResumeRecordFile, "the record of a resumable run"}};
  for (const char* name : {"Larvium.IDF", "Larvium.IMG"}) {
    // The name in the working folder is the one the next run would read,
    // whether or not it is there now; the one found may lie elsewhere.
    kept.push_back({name, "the data file"});
    const std::string found = DataFilePath(name);
    if (found != name) kept.push_back({found, "the data file"});
  }
  return kept;
}

}  // namespace

std::string RefuseRunOutputs(const CommandLine& line) {
  struct Asked {
    const char* option;
    const std::string& path;
  };
  std::vector<Asked> asked;
  for (const RunOutput& output : RunOutputs()) {
    const std::string& path = line.*output.path;
    if (!path.empty()) asked.push_back({output.option, path});
  }
  const std::vector<KeptFile> kept = KeptFiles();
  for (size_t i = 0; i < asked.size(); ++i) {
    // Outputs may share a character device such as /dev/null: nothing there
    // is replaced or lost.
    const bool shareable = InspectOutput(asked[i].path).characterDevice;
    for (size_t j = 0; j < i && !shareable; ++j) {
      if (SameOutputFile(asked[i].path, asked[j].path)) {
        return std::string(asked[j].option) + " " + asked[j].path + " and " + asked[i].option +
               " " + asked[i].path + " name the same file";
      }
    }
    for (const KeptFile& k : kept) {
      if (SameOutputFile(asked[i].path, k.path)) {
        return std::string(asked[i].option) + " " + asked[i].path + " would replace " + k.what +
               " " + k.path;
      }
    }
  }
  for (const Asked& a : asked) {
    std::string error;
    if (!CheckOutputPath(a.path, &error)) return error;
  }
  return {};
}
