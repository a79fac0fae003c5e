// The desktop program's screen as the page's test compares it: a headless run
// of the given command line that writes the 64000 palette indices of the
// screen, as the main loop left it, to the file named first.
//
// Timing control is turned off (T) at the first paced wait, as the page's test
// does once the world runs, so that the idle counter shows no time: the page's
// waits take real time and the headless ones virtual time.
//
//   larvium_web_reference SCREEN_FILE --seed 7 --new --ticks 100
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "files/resources.h"
#include "platform/headless/headless_platform.h"
#include "shell/options.h"
#include "shell/session.h"

namespace {

class ReferencePlatform : public HeadlessPlatform {
 public:
  explicit ReferencePlatform(std::string path) : path_(std::move(path)) {}

  int WaitForTickOrInput(uint8_t reference, int stepMs) override {
    // The main loop's waits take 1 ms steps; the fades take none.
    if (!timingOff_ && stepMs == 1) {
      PushKey('t');
      timingOff_ = true;
    }
    return HeadlessPlatform::WaitForTickOrInput(reference, stepMs);
  }

  void MainLoopEnded() override {
    std::ofstream out(path_, std::ios::binary);
    out.write(reinterpret_cast<const char*>(screen), kScreenWidth * kScreenHeight);
    written_ = static_cast<bool>(out);
  }

  bool written() const { return written_; }

 private:
  std::string path_;
  bool timingOff_ = false;
  bool written_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: larvium_web_reference SCREEN_FILE OPTION...\n", stderr);
    return 2;
  }
  std::vector<std::string> args(argv + 2, argv + argc);
  args.push_back("--headless");
  const ParsedCommandLine parsed = ParseCommandLine(args);
  if (!parsed.ok) {
    std::fprintf(stderr, "larvium_web_reference: %s\n", parsed.error.c_str());
    return 2;
  }
  SetExecutableDirectory(LARVIUM_DATA_DIR);
  ReferencePlatform platform(argv[1]);
  const int code = RunLarvium(parsed.line, platform);
  if (code != 0) {
    std::fprintf(stderr, "%s%s", platform.console.c_str(), platform.errors.c_str());
    return code;
  }
  if (!platform.written()) {
    std::fprintf(stderr, "larvium_web_reference: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
