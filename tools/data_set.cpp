/*
 * Collects the fonts, palettes, title picture and image records into one DataSet, checks them, and
 * encodes them into the two data files. GatherDataSet must succeed first: it rejects sizes the
 * formats cannot hold, so the writers narrow to 16 bits without checking again. Gathering and
 * writing report failure by returning false with a message in error.
 */
#include "data_set.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "files/container.h"
#include "gfx/byte_order.h"

namespace {

constexpr uint16_t kResourceEntries = 16;

bool ReadText(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  *text = all.str();
  return true;
}

// The bound of 65536 lets width - 1 and height - 1 fit the 16-bit fields of an image record. A
// negative size makes area meaningless, but the range test returns before area is used.
bool CheckImage(const ArtImage& image, const std::string& what, std::string* error) {
  uint64_t area = static_cast<uint64_t>(image.width) * static_cast<uint64_t>(image.height);
  if (image.width < 1 || image.height < 1 || image.width > 65536 || image.height > 65536) {
    *error = what + " has no size";
    return false;
  }
  if (image.pixels.size() != area) {
    *error = what + " holds " + std::to_string(image.pixels.size()) + " pixels for " +
             std::to_string(image.width) + " x " + std::to_string(image.height);
    return false;
  }
  return true;
}

// Components are 6-bit values, so 63 passes and 64 fails.
bool CheckPalette(const ArtPalette& palette, const std::string& what, std::string* error) {
  for (uint8_t component : palette) {
    if (component > 63) {
      *error = what + " has a component above 63";
      return false;
    }
  }
  return true;
}

}  // namespace

bool GatherDataSet(const std::string& assetsDir, DataSet* data, std::string* error) {
  for (int n = 1; n <= kFontFiles; ++n) {
    std::string path = assetsDir + "/fonts/font" + std::to_string(n) + ".txt";
    std::string text, message;
    if (!ReadText(path, &text)) {
      *error = "cannot read " + path;
      return false;
    }
    if (!ParseFontSheet(text, &data->fonts[n - 1], &message)) {
      *error = path + ": " + message;
      return false;
    }
  }
  data->defaultPalette = BuildDefaultPalette();
  data->titlePalette = BuildTitlePalette(assetsDir);
  data->title = BuildTitlePicture(assetsDir);
  data->records = BuildImageRecords(assetsDir);
  if (!CheckPalette(data->defaultPalette, "the default palette", error) ||
      !CheckPalette(data->titlePalette, "the title palette", error) ||
      !CheckImage(data->title, "the title picture", error)) {
    return false;
  }
  // This size gives 64000 pixels, which fits the 16-bit block size that WriteResourceFile casts
  // to.
  if (data->title.width != kTitleWidth || data->title.height != kTitleHeight) {
    *error = "the title picture is not 320 x 200";
    return false;
  }
  if (data->records.size() != kImageFileRecords) {
    *error = "the art gives " + std::to_string(data->records.size()) + " image records, not 149";
    return false;
  }
  for (size_t i = 0; i < data->records.size(); ++i) {
    const ArtImage& image = data->records[i];
    std::string what = "image record " + std::to_string(i);
    if (!CheckImage(image, what, error)) return false;
    // The record size also counts the 4 bytes of width and height, so 65531 pixels are the most
    // that fit.
    if (4 + image.pixels.size() > 65535) {
      *error = what + " is too large for a 16-bit record size";
      return false;
    }
  }
  return true;
}

bool WriteResourceFile(const std::string& path, const DataSet& data, std::string* error) {
  Container idf;
  CreateContainer(idf, path, kResourceEntries);
  if (ContainerStatus != kContainerOk) {
    *error = "cannot create " + path;
    return false;
  }
  for (int n = 1; n <= kFontFiles; ++n) {
    const FontImage& font = data.fonts[n - 1];
    SaveBlock(idf, "FONT" + std::to_string(n) + ".FNT", font.data(),
              static_cast<uint16_t>(font.size()));
  }
  SaveBlock(idf, "KESTA.PAL", data.titlePalette.data(), data.titlePalette.size());
  SaveBlock(idf, "KESTA.IMG", data.title.pixels.data(),
            static_cast<uint16_t>(data.title.pixels.size()));
  SaveBlock(idf, "DEFAULT.PAL", data.defaultPalette.data(), data.defaultPalette.size());
  // The result of the close decides whether the file counts as written; on failure the partial
  // file is removed so that it is not taken for a finished one.
  if (!CloseContainer(idf)) {
    *error = "writing " + path + " failed";
    std::remove(path.c_str());
    return false;
  }
  return true;
}

// Each record is three little-endian 16-bit words and then the pixels. The first word counts the
// bytes after itself, and the dimensions are stored less one: a 16 x 16 image gives 260, 15, 15
// and 256 pixel bytes, 262 in all.
std::vector<uint8_t> EncodeImageFile(const std::vector<ArtImage>& records) {
  std::vector<uint8_t> bytes;
  auto put16 = [&](uint32_t v) {
    // The buffer grows before the address is taken, since resize may move it.
    bytes.resize(bytes.size() + 2);
    WriteLE16(&bytes[bytes.size() - 2], static_cast<uint16_t>(v));
  };
  for (const ArtImage& image : records) {
    put16(static_cast<uint32_t>(4 + image.pixels.size()));
    put16(static_cast<uint32_t>(image.width - 1));
    put16(static_cast<uint32_t>(image.height - 1));
    bytes.insert(bytes.end(), image.pixels.begin(), image.pixels.end());
  }
  return bytes;
}

bool WriteImageFile(const std::string& path, const DataSet& data, std::string* error) {
  std::vector<uint8_t> bytes = EncodeImageFile(data.records);
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) {
    *error = "cannot create " + path;
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // fclose stands first so that the file is closed even after a short write; its result counts
  // because buffered bytes may be written out only here.
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    *error = "writing " + path + " failed";
    std::remove(path.c_str());
  }
  return ok;
}
