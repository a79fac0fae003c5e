// larvium_build_data ASSETS_DIR OUT_DIR: writes Larvium.IDF, Larvium.IMG and
// contact_sheet.png into OUT_DIR.  The same assets give the same bytes.
#include <cstdio>
#include <string>

#include "contact_sheet.h"
#include "data_set.h"
#include "platform/png_writer.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: larvium_build_data ASSETS_DIR OUT_DIR\n");
    return 2;
  }
  std::string assets = argv[1], out = argv[2];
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
  return 0;
}
