// Larvium.IMG: the generated file against the planned image sizes and the
// bug colours, and the reader against damaged files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "files/resources.h"
#include "gfx/gfx_state.h"
#include "platform/headless/headless_platform.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const fs::path kBuilt = LARVIUM_BUILD_DIR;

void WriteAll(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// One record of an image file: the size, then width - 1, height - 1, pixels.
void AppendRecord(Bytes& file, int width, int height, uint8_t colour) {
  // The size word counts the two dimension words and the pixels but not itself: 2 x 3 gives 4 + 6
  // = 10, while the record takes 12 bytes in the file. It is stored in 16 bits, so width * height
  // must stay at or below 65531.
  uint32_t n = 4 + width * height;
  // The three words go out low byte first.
  for (uint32_t v : {n, uint32_t(width - 1), uint32_t(height - 1)}) {
    file.push_back(static_cast<uint8_t>(v));
    file.push_back(static_cast<uint8_t>(v >> 8));
  }
  file.insert(file.end(), static_cast<size_t>(width) * height, colour);
}

// A small well-formed file: 149 records of 2 x 3.
Bytes SmallImageFile() {
  Bytes file;
  // Each record is filled with its own zero-based number, so a test can tell from one pixel which
  // record landed in a bank slot. The last number, 148, still fits a byte.
  for (int i = 0; i < kImageRecordCount; ++i) AppendRecord(file, 2, 3, static_cast<uint8_t>(i));
  return file;
}

// Each test starts with empty banks, no program directory and a fresh temporary folder. The
// current directory and the search directories belong to the whole process, so they are set back
// afterwards, or they would leak into later tests.
class ImageFileTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform_);
    ResetGfxState();
    ResetImageBanks();
    SetExecutableDirectory("");
    dir_ = MakeTempDir("larvium_images_").string();
    ASSERT_FALSE(dir_.empty());
    home_ = fs::current_path();
  }
  void TearDown() override {
    // Step out of the temporary folder before it is deleted; a test may have made it or a
    // subfolder current.
    fs::current_path(home_);
    SetExecutableDirectory("");
    SetInstalledDataDirectory("");
    fs::remove_all(dir_);
  }

  // LoadImageBanks in a directory holding these bytes (or no file) as
  // Larvium.IMG; returns the exit code, 0 when it returned.
  int LoadFrom(const Bytes* file) {
    // Null writes nothing but also removes nothing, so it stands for a missing file only while no
    // earlier call has written one.
    if (file != nullptr) WriteAll(dir_ / "Larvium.IMG", *file);
    // The folder stays current after the call, until TearDown restores the old one.
    fs::current_path(dir_);
    try {
      LoadImageBanks();
    } catch (const ProgramExit& e) {
      return e.code;
    }
    return 0;
  }

  HeadlessPlatform platform_;
  fs::path dir_, home_;
};

void ExpectSize(const ImageRec& image, int width, int height, const char* what) {
  EXPECT_EQ(image.width(), width) << what;
  EXPECT_EQ(image.height(), height) << what;
}

TEST_F(ImageFileTest, BuiltFileLoadsEveryRecordAtItsPlannedSize) {
  fs::current_path(kBuilt);
  // A non-zero fill makes the later comparison with zeros prove that loading cleared the screen.
  std::memset(Plat().screen, 7, kScreenBytes);
  LoadImageBanks();
  EXPECT_EQ(platform_.errors, "");
  EXPECT_EQ(Bytes(Plat().screen, Plat().screen + kScreenBytes), Bytes(kScreenBytes, 0));

  const ImageBanks& b = Images;
  EXPECT_LE(b.LogoImages[0].width(), 75);
  EXPECT_LE(b.LogoImages[0].height(), 55);
  EXPECT_LE(b.LogoImages[1].width(), 40);
  EXPECT_LE(b.LogoImages[1].height(), 45);
  EXPECT_GE(b.PointerImages[0].width(), 5);
  EXPECT_LE(b.PointerImages[0].width(), 12);
  EXPECT_GE(b.PointerImages[0].height(), 5);
  EXPECT_LE(b.PointerImages[0].height(), 12);
  ExpectSize(b.PointerImages[1], 5, 5, "map-mode pointer");
  ExpectSize(b.FrameImages[2], 164, 164, "viewport overlay");
  for (int i = 0; i < 4; ++i) {
    ExpectSize(b.LandTiles[i], 32, 32, "land tile");
    ExpectSize(b.SpareTiles[i], 32, 32, "spare tile");
    ExpectSize(b.WaterTiles[i], 32, 32, "water tile");
  }
  for (const ImageRec& food : b.FoodSprites) ExpectSize(food, 32, 32, "food overlay");
  ExpectSize(b.EdgeWalls[0], 32, 4, "horizontal wall");
  ExpectSize(b.EdgeWalls[1], 4, 32, "vertical wall");
  for (const ImageRec& bug : b.BugSprites) ExpectSize(bug, 12, 12, "bug sprite");
  // The overlay is see-through in the middle, where the viewport shows.
  EXPECT_EQ(b.FrameImages[2].pixels[82 * 164 + 82], 0);
}

TEST_F(ImageFileTest, EveryTintedBugPixelIsABugColour) {
  fs::current_path(kBuilt);
  LoadImageBanks();
  for (int code = 0; code < 64; ++code) {
    // The tint moves body shades 253..255 to the three entries from 64 + 3 * code: code 0 gives
    // 67, and (253 + 67) % 256 = 64. Code 63 gives tint 0 and leaves them at 253..255. Over the 64
    // codes, a shade from 64 to 252 fails at least once; 252 with code 0 gives 63.
    const int tint = (3 * code + 67) % 256;
    for (int s = 0; s < 64; ++s) {
      for (uint8_t p : Images.BugSprites[s].pixels) {
        if (p < 64) continue;  // outlines, eyes and legs keep their colour
        int shown = (p + tint) % 256;
        ASSERT_GE(shown, 64) << "sprite " << s << " pixel " << int(p) << " code " << code;
      }
    }
  }
  // The body shades land on the code's own three entries.
  bool body = false;
  // Without this check, sprites with no pixel of 64 or more would pass the loop above without one
  // assertion.
  for (uint8_t p : Images.BugSprites[0].pixels) body = body || (p >= 253);
  EXPECT_TRUE(body) << "bug sprites draw their body in 253..255";
}

TEST_F(ImageFileTest, ParseReadsRecordsInBankOrder) {
  Bytes file = SmallImageFile();
  file.push_back(0xEE);  // bytes after the 149th record are not read
  ImageBanks banks;
  std::string error;
  ASSERT_TRUE(ParseImageBanks(file.data(), file.size(), &banks, &error)) << error;
  EXPECT_EQ(banks.LogoImages[0].pixels, Bytes(6, 0));
  // The expected values are record numbers, so they pin where banks begin: FoodSprites 63 is
  // record 82, which puts FoodSprites 0 at 19, and BugSprites 63 at 148 puts BugSprites 0 at 85.
  EXPECT_EQ(banks.FrameImages[2].pixels[0], 6);
  EXPECT_EQ(banks.WaterTiles[0].pixels[0], 15);
  EXPECT_EQ(banks.FoodSprites[63].pixels[0], 82);
  EXPECT_EQ(banks.EdgeWalls[1].pixels[0], 84);
  EXPECT_EQ(banks.BugSprites[63].pixels[0], 148);
  EXPECT_EQ(banks.BugSprites[63].lastX, 1);
  EXPECT_EQ(banks.BugSprites[63].lastY, 2);
}

TEST_F(ImageFileTest, DamagedFilesAreRejectedWithTheRecordNamed) {
  const Bytes good = SmallImageFile();
  // Bytes per record, with its size word; record i, counted from zero, starts at i * record.
  const size_t record = 2 + 4 + 6;
  // The good file with little-endian 16-bit values written from offset at.
  auto patched = [&](size_t at, std::initializer_list<uint16_t> values) {
    Bytes f = good;
    for (uint16_t v : values) {
      Bytes le = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
      std::copy(le.begin(), le.end(), f.begin() + static_cast<std::ptrdiff_t>(at));
      // Moving on by two bytes lays several values side by side, as the width and height words
      // need.
      at += 2;
    }
    return f;
  };
  auto withSize = [&](size_t at, uint16_t n) { return patched(at, {n}); };
  auto withDims = [&](size_t at, uint16_t lastX, uint16_t lastY) {
    // Skips the size word, which keeps its value of 10.
    return patched(at + 2, {lastX, lastY});
  };
  // Messages count records from 1 but bank slots from 0. A cut at 148 * 12 + 1 leaves half a size
  // word, and the record counts as missing; with its size word whole but its last pixel gone, it
  // is cut short. Two dimension words of 0xFFFF mean 65536 x 65536, a product that does not fit in
  // 32 bits.
  struct Case {
    const char* what;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"empty", {}, "record 1 of 149 (LogoImages 0) is missing"},
      {"cut in a size", Bytes(good.begin(), good.begin() + 148 * record + 1),
       "record 149 of 149 (BugSprites 63) is missing"},
      {"cut in a record", Bytes(good.begin(), good.end() - 1),
       "record 149 of 149 (BugSprites 63) is cut short"},
      {"size below a header", withSize(0, 3), "record 1 of 149 (LogoImages 0) is malformed"},
      {"size not 4 + w * h", withSize(20 * record, 11),
       "record 21 of 149 (FoodSprites 1) is malformed: size 11 but a 2 x 3 image needs 10"},
      {"dimensions that overflow", withDims(5 * record, 0xFFFF, 0xFFFF),
       "record 6 of 149 (FrameImages 1) is malformed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImageBanks banks;
    // A marker value, to show that a failed parse writes nothing to the caller's banks.
    banks.LogoImages[0].lastX = 41;
    std::string error;
    EXPECT_FALSE(ParseImageBanks(c.bytes.data(), c.bytes.size(), &banks, &error));
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(banks.LogoImages[0].lastX, 41);  // unchanged on failure

    // Cleared for each case, so a message left by the previous one cannot satisfy the searches
    // below.
    platform_.errors.clear();
    EXPECT_EQ(LoadFrom(&c.bytes), 1);
    EXPECT_NE(platform_.errors.find("\"Larvium.IMG\""), std::string::npos) << platform_.errors;
    EXPECT_NE(platform_.errors.find(c.message), std::string::npos) << platform_.errors;
  }
  EXPECT_EQ(Images.LogoImages[0].pixels.size(), 0u);  // the banks keep what they held
}

TEST_F(ImageFileTest, MissingFileEndsTheProgramNamingIt) {
  EXPECT_EQ(LoadFrom(nullptr), 1);
  EXPECT_NE(platform_.errors.find("Error opening file \"Larvium.IMG\"!"), std::string::npos)
      << platform_.errors;
}

TEST_F(ImageFileTest, DataFilesAreFoundInTheWorkingDirectoryThenBesideTheProgram) {
  fs::create_directory(dir_ / "bin");
  fs::create_directory(dir_ / "work");
  WriteAll(dir_ / "bin" / "Larvium.IMG", SmallImageFile());
  fs::current_path(dir_ / "work");
  // The bare name comes back both when the working directory has the file and when no place has
  // it; here it is the latter.
  EXPECT_EQ(DataFilePath("Larvium.IMG"), "Larvium.IMG");  // no program directory known
  SetExecutableDirectory((dir_ / "bin").string());
  EXPECT_EQ(DataFilePath("Larvium.IMG"), (dir_ / "bin" / "Larvium.IMG").string());
  EXPECT_EQ(DataFilePath("Larvium.IDF"), "Larvium.IDF");  // in neither place
  LoadImageBanks();
  EXPECT_EQ(Images.BugSprites[63].pixels[0], 148);
  // Even an empty file wins: the search goes by presence and does not look at the content.
  WriteAll(dir_ / "work" / "Larvium.IMG", {});
  EXPECT_EQ(DataFilePath("Larvium.IMG"), "Larvium.IMG");  // the working directory wins
}

TEST_F(ImageFileTest, TheInstalledDataFolderComesLast) {
  for (const char* sub : {"bin", "share", "work"}) fs::create_directory(dir_ / sub);
  fs::current_path(dir_ / "work");
  SetExecutableDirectory((dir_ / "bin").string());
  // The trailing slash checks that joining the folder and the name does not double the separator.
  SetInstalledDataDirectory((dir_ / "share").string() + "/");
  WriteAll(dir_ / "share" / "Larvium.IMG", SmallImageFile());
  EXPECT_EQ(DataFilePath("Larvium.IMG"), (dir_ / "share" / "Larvium.IMG").string());
  LoadImageBanks();
  EXPECT_EQ(Images.BugSprites[63].pixels[0], 148);
  // Copies are added from the last place searched to the first, so each new one must take over
  // from the one before.
  WriteAll(dir_ / "bin" / "Larvium.IMG", {});
  EXPECT_EQ(DataFilePath("Larvium.IMG"), (dir_ / "bin" / "Larvium.IMG").string());
  WriteAll(dir_ / "work" / "Larvium.IMG", {});
  EXPECT_EQ(DataFilePath("Larvium.IMG"), "Larvium.IMG");
  EXPECT_EQ(DataFilePath("Larvium.IDF"), "Larvium.IDF");  // in none of them
}

}  // namespace
