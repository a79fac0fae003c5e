// larvium_shots: pictures of every view and dialog of the program, drawn
// headless with the build's data files, for people to look at after a change
// to the art or the screens; and, with --readme, the README's pictures of the
// screen written again.
//
//   larvium_shots OUT [--readme DOCS] [--watch-ticks N]
//
// OUT receives NAME.png (320x200, as shown) and NAME_x3.png for each shot.
// DOCS receives screenshot.png (the inspector amid the cast), watch.png (Watch
// mode's hours) and bugs.png (the cast's viewports on bare earth, lush food
// and high sand, side by side).  --watch-ticks sets how long the world runs
// before Watch mode is shot (default 40000; about a million fill its hours).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "album.h"
#include "scenes.h"

namespace {

constexpr const char* kUsage = "usage: larvium_shots OUT [--readme DOCS] [--watch-ticks N]\n";

// The viewport and its frame take the screen's top-left 170 x 170 pixels.
constexpr int kViewportFrame = 170;

void WriteReadmePictures(Album& album, const std::string& docs) {
  album.Write(Scaled(album.Get("inspector"), 3), docs + "/screenshot.png");
  album.Write(Scaled(album.Get("watch_hours"), 3), docs + "/watch.png");
  std::vector<Picture> grounds;
  for (const char* name : {"viewport_diets_bare", "viewport_diets_lush", "viewport_diets_sand"}) {
    const Picture& shot = album.Get(name);
    if (shot.pixels.empty()) return;
    grounds.push_back(Scaled(Cropped(shot, 0, 0, kViewportFrame, kViewportFrame), 2));
  }
  album.Write(SideBySide(grounds), docs + "/bugs.png");
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, docs;
  int watchTicks = 40000;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--readme" && i + 1 < argc) {
      docs = argv[++i];
    } else if (a == "--watch-ticks" && i + 1 < argc) {
      char* end = nullptr;
      const long n = std::strtol(argv[++i], &end, 10);
      if (*end != 0 || n < 0 || n > 100000000) {
        std::fprintf(stderr, "larvium_shots: --watch-ticks wants a number of ticks\n");
        return 2;
      }
      watchTicks = static_cast<int>(n);
    } else if (a.rfind("--", 0) == 0 || !out.empty()) {
      std::fputs(kUsage, stderr);
      return 2;
    } else {
      out = a;
    }
  }
  if (out.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  for (const std::string& folder : {out, docs}) {
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::create_directories(folder, ec) && ec) {
      std::fprintf(stderr, "larvium_shots: cannot make %s: %s\n", folder.c_str(),
                   ec.message().c_str());
      return 1;
    }
  }

  Album album(out);
  ShootEveryView(album, LARVIUM_BUILD_DIR, watchTicks);
  ShootTheCast(album, LARVIUM_BUILD_DIR);
  ShootTheDialogs(album, LARVIUM_BUILD_DIR);
  if (!docs.empty()) WriteReadmePictures(album, docs);
  if (album.failed()) return 1;
  std::printf("wrote the shots into %s%s\n", out.c_str(),
              docs.empty() ? "" : (" and the README's pictures into " + docs).c_str());
  return 0;
}
