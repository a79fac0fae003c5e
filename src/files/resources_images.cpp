// Larvium.IMG: 149 image records with no header, each a 16-bit size n and n
// bytes of an image record (width - 1, height - 1, width * height pixels),
// read into the nine banks in file order.  Every record is checked before it
// is used: the file must hold all 149, and each must be exactly 4 + width *
// height bytes.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "files/resources.h"
#include "gfx/byte_order.h"
#include "gfx/graphics_lib.h"
#include "program/fatal.h"

ImageBanks Images;

void ResetImageBanks() {
  Images = ImageBanks{};
}

namespace {

// Bank order of the file; the banks are addressed by index through Slot.
struct BankEntry {
  const char* name;
  int count;
};
constexpr BankEntry kBanks[] = {
    {"LogoImages", 2},   {"PointerImages", 2}, {"FrameImages", 3},
    {"LandTiles", 4},    {"SpareTiles", 4},    {"WaterTiles", 4},
    {"FoodSprites", 64}, {"EdgeWalls", 2},     {"BugSprites", 64},
};

ImageRec* Slot(ImageBanks& b, int bank, int index) {
  ImageRec* banks[] = {b.LogoImages, b.PointerImages, b.FrameImages, b.LandTiles, b.SpareTiles,
                       b.WaterTiles, b.FoodSprites,   b.EdgeWalls,   b.BugSprites};
  return banks[bank] + index;
}

// A source of the file's bytes: the open file or a buffer in memory.
class Source {
 public:
  virtual ~Source() = default;
  // Reads exactly count bytes, false when the data ends first.
  virtual bool Read(void* destination, size_t count) = 0;
  // Storage for a record of n bytes.
  virtual void Allocate(std::vector<uint8_t>& block, uint16_t n) { block.assign(n, 0); }
};

class MemorySource : public Source {
 public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Read(void* destination, size_t count) override {
    if (size_ - position_ < count) return false;
    if (count > 0) std::memcpy(destination, data_ + position_, count);
    position_ += count;
    return true;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
};

class FileSource : public Source {
 public:
  explicit FileSource(FILE* file) : file_(file) {}
  bool Read(void* destination, size_t count) override {
    return ReadBlock(file_, destination, count) == count;
  }
  // Each record gets its own block; running out of memory ends the program.
  void Allocate(std::vector<uint8_t>& block, uint16_t n) override { GetMemChecked(block, n); }

 private:
  FILE* file_;
};

std::string RecordName(int number, int bank, int index) {
  return "record " + std::to_string(number) + " of " + std::to_string(kImageRecordCount) + " (" +
         kBanks[bank].name + " " + std::to_string(index) + ")";
}

bool ReadRecords(Source& source, ImageBanks* out, std::string* error) {
  int number = 0;
  for (int bank = 0; bank < static_cast<int>(std::size(kBanks)); ++bank) {
    for (int index = 0; index < kBanks[bank].count; ++index) {
      ++number;
      uint8_t sizeBytes[2];
      if (!source.Read(sizeBytes, 2)) {
        *error = RecordName(number, bank, index) + " is missing: the file ends early";
        return false;
      }
      uint16_t n = ReadLE16(sizeBytes);
      if (n < 4) {
        *error = RecordName(number, bank, index) + " is malformed: size " + std::to_string(n) +
                 " is too small for an image";
        return false;
      }
      std::vector<uint8_t> block;
      source.Allocate(block, n);
      if (!source.Read(block.data(), n)) {
        *error = RecordName(number, bank, index) + " is cut short: the file ends early";
        return false;
      }
      uint32_t width = ReadLE16(&block[0]) + 1u;
      uint32_t height = ReadLE16(&block[2]) + 1u;
      uint64_t expected = 4 + static_cast<uint64_t>(width) * height;
      if (expected != n) {
        *error = RecordName(number, bank, index) + " is malformed: size " + std::to_string(n) +
                 " but a " + std::to_string(width) + " x " + std::to_string(height) +
                 " image needs " + std::to_string(expected);
        return false;
      }
      ImageRec& rec = *Slot(*out, bank, index);
      rec.lastX = static_cast<uint16_t>(width - 1);
      rec.lastY = static_cast<uint16_t>(height - 1);
      rec.pixels.assign(block.begin() + 4, block.end());
    }
  }
  return true;
}

}  // namespace

bool ParseImageBanks(const uint8_t* data, size_t size, ImageBanks* out, std::string* error) {
  MemorySource source(data, size);
  ImageBanks parsed;
  std::string message;
  if (!ReadRecords(source, &parsed, &message)) {
    if (error != nullptr) *error = message;
    return false;
  }
  *out = std::move(parsed);
  return true;
}

void LoadImageBanks() {
  std::string path = DataFilePath("Larvium.IMG");
  // Closed on every way out, the fatal ones included (they unwind to main).
  std::unique_ptr<FILE, void (*)(FILE*)> file(OpenRegularForRead(path), CloseFile);
  if (file == nullptr) FatalError("Error opening file \"" + path + "\"!");
  FileSource source(file.get());
  ImageBanks parsed;
  std::string message;
  bool ok = ReadRecords(source, &parsed, &message);
  file.reset();
  if (!ok) FatalError("Error reading file \"" + path + "\": " + message + ".");
  Images = std::move(parsed);
  ClearDevice();
}
