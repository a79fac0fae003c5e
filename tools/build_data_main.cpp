// larvium_build_data ASSETS_DIR OUT_DIR: writes Larvium.IDF, Larvium.IMG,
// contact_sheet.png and the desktop icons icons/larvium-<size>.png into
// OUT_DIR.  The same assets give the same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "contact_sheet.h"
#include "data_set.h"
#include "icon.h"
#include "platform/png_writer.h"

namespace {

int BuildAll(const std::string& assets, const std::string& out) {
  static DataSet data;
  std::string error;
  if (!GatherDataSet(assets, &data, &error) ||
      !WriteResourceFile(out + "/Larvium.IDF", data, &error) ||
      !WriteImageFile(out + "/Larvium.IMG", data, &error)) {
    std::fprintf(stderr, "larvium_build_data: %s\n", error.c_str());
    return 1;
  }
  SheetImage sheet = ComposeContactSheet(data);
  if (!WriteRgbPng(out + "/contact_sheet.png", sheet.rgb, sheet.width, sheet.height, &error)) {
    std::fprintf(stderr, "larvium_build_data: %s\n", error.c_str());
    return 1;
  }
  std::error_code ignored;
  std::filesystem::create_directories(out + "/icons", ignored);
  for (int size : kIconSizes) {
    const std::string path = out + "/icons/larvium-" + std::to_string(size) + ".png";
    if (!WriteIconPng(path, ComposeIcon(data, size), &error)) {
      std::fprintf(stderr, "larvium_build_data: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: larvium_build_data ASSETS_DIR OUT_DIR\n");
    return 2;
  }
  try {
    return BuildAll(argv[1], argv[2]);
  } catch (const std::exception& e) {
    // Malformed source art reports where it is, as one line.
    std::fprintf(stderr, "larvium_build_data: %s\n", e.what());
    return 1;
  }
}
