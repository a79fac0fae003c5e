// The data files as the program reads them: the generated Larvium.IDF and
// Larvium.IMG through the program's own loaders, and the loaders' handling
// of damaged or missing files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "files/resources.h"
#include "gfx/fonts.h"
#include "gfx/gfx_state.h"
#include "platform/headless/headless_platform.h"
#include "program/shell_state.h"
#include "support/file_contents.h"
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

class ResourceTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform_);
    ResetShellState();
    ResetGfxState();
    ResetImageBanks();
    SetExecutableDirectory("");
    dir_ = MakeTempDir("larvium_resources_").string();
    ASSERT_FALSE(dir_.empty());
    home_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(home_);
    SetExecutableDirectory("");
    fs::remove_all(dir_);
  }

  void OpenBuiltResources(Container& idf) {
    OpenContainer(idf, (kBuilt / "Larvium.IDF").string());
    ASSERT_EQ(ContainerStatus, kContainerOk) << "the build writes Larvium.IDF";
  }

  HeadlessPlatform platform_;
  fs::path dir_, home_;
};

struct FontPlan {
  int slot, advance, height;
};
constexpr FontPlan kFonts[] = {{1, 5, 8}, {2, 4, 6}, {3, 4, 6}, {4, 9, 12}};

TEST_F(ResourceTest, BuiltFontsHaveTheirPlannedSizesAndEveryGlyph) {
  Container idf;
  OpenBuiltResources(idf);
  LoadFonts(idf);
  CloseContainer(idf);
  EXPECT_EQ(Gfx.FontCount, 4);
  for (const FontPlan& plan : kFonts) {
    SCOPED_TRACE("font " + std::to_string(plan.slot));
    const FontBlock* font = Gfx.FontSlots[plan.slot];
    ASSERT_NE(font, nullptr);
    int advance = static_cast<int16_t>((*font)[0] | ((*font)[1] << 8));
    int height = static_cast<int16_t>((*font)[2] | ((*font)[3] << 8));
    EXPECT_EQ(advance, plan.advance);
    EXPECT_EQ(height, plan.height);
    // Ink only inside the drawn rows, and one column left free before the
    // next character (the 9-pixel font draws all 8 of its columns).  The
    // dialog font's M, W, m and w alone use all five columns: four are too
    // few for their middle strokes, and without them they read as H and n.
    const int inkColumns = std::min(advance - 1, 8);
    for (int c = 32; c < 256; ++c) {
      const bool wide = plan.slot == 1 && (c == 'M' || c == 'W' || c == 'm' || c == 'w');
      const int columns = wide ? advance : inkColumns;
      const uint8_t allowed = static_cast<uint8_t>(0xFF << (8 - columns));
      const uint8_t* glyph = font->data() + 16 + 16 * c;
      bool ink = false;
      for (int row = 0; row < 16; ++row) {
        if (row >= height) {
          EXPECT_EQ(glyph[row], 0) << "code " << c << " row " << row;
        }
        EXPECT_EQ(glyph[row] & ~allowed, 0) << "code " << c << " row " << row;
        ink = ink || glyph[row] != 0;
      }
      if (c >= 33 && c <= 126) {
        EXPECT_TRUE(ink) << "no glyph for '" << char(c) << "'";
      }
      if (c == 32) {
        EXPECT_FALSE(ink);
      }
    }
  }
  // The statistics panel's longest line fits its 136 pixels in font 3.
  EXPECT_LE(32 * FontCharWidth(3), 136);
}

TEST_F(ResourceTest, LogoStepPutsTheTitleInPlaceBehindABlackPalette) {
  Container idf;
  OpenBuiltResources(idf);
  Bytes title(64000), palette(768);
  ASSERT_EQ(LoadBlock(idf, "KESTA.IMG", title.data(), title.size()), 64000u);
  ASSERT_EQ(LoadBlock(idf, "KESTA.PAL", palette.data(), palette.size()), 768u);
  std::memset(Plat().screen, 0x5A, kScreenBytes);
  ShowLogoPicture(idf);
  EXPECT_EQ(Bytes(Plat().screen, Plat().screen + 64000), title);
  EXPECT_EQ(Bytes(Plat().screen + 64000, Plat().screen + kScreenBytes), Bytes(1536, 0));
  EXPECT_EQ(Bytes(Gfx.FadeTarget.begin(), Gfx.FadeTarget.end()), palette);
  EXPECT_EQ(Gfx.WorkingPalette, Palette{});
  EXPECT_EQ(Bytes(Plat().colourRegisters, Plat().colourRegisters + 768), Bytes(768, 0));

  Bytes defaults(768);
  ASSERT_EQ(LoadBlock(idf, "DEFAULT.PAL", defaults.data(), 768), 768u);
  LoadDefaultPalette(idf);
  EXPECT_EQ(Bytes(Gfx.DefaultPalette.begin(), Gfx.DefaultPalette.end()), defaults);
  EXPECT_EQ(Gfx.WorkingPalette, Gfx.DefaultPalette);
  CloseContainer(idf);
}

TEST_F(ResourceTest, BlocksAreFoundByNameInAnyOrderButOnlyInUpperCase) {
  Container built;
  OpenBuiltResources(built);
  std::vector<FontBlock> fonts(4);
  for (int n = 0; n < 4; ++n)
    LoadBlock(built, "FONT" + std::to_string(n + 1) + ".FNT", fonts[n].data(), 4112);
  CloseContainer(built);

  // Reversed directory order: the same fonts land in the same slots.
  std::string reversed = (dir_ / "reversed.idf").string();
  Container out;
  CreateContainer(out, reversed, 8);
  for (int n = 3; n >= 0; --n)
    SaveBlock(out, "FONT" + std::to_string(n + 1) + ".FNT", fonts[n].data(), 4112);
  ASSERT_TRUE(CloseContainer(out));
  Container in;
  OpenContainer(in, reversed);
  LoadFonts(in);
  CloseContainer(in);
  for (int n = 0; n < 4; ++n) EXPECT_EQ(*Gfx.FontSlots[n + 1], fonts[n]) << "slot " << n + 1;

  // A block stored under a lower-case name is not found, and a font that is
  // not found ends the program.
  Bytes raw = ReadFileBytes(reversed);
  for (int k = 0; k < 14; ++k) raw[10 + k] = static_cast<uint8_t>(std::tolower(raw[10 + k]));
  WriteAll(dir_ / "lower.idf", raw);
  OpenContainer(in, (dir_ / "lower.idf").string());
  int code = 0;
  try {
    LoadFonts(in);
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  EXPECT_EQ(ContainerStatus, kContainerNoBlock);  // FONT4.FNT, the last one asked for
  CloseContainer(in);
  EXPECT_EQ(code, 1);
  EXPECT_NE(platform_.errors.find("block \"FONT4.FNT\" is missing."), std::string::npos)
      << platform_.errors;
  EXPECT_EQ(*Gfx.FontSlots[4], FontBlock{}) << "the lower-case font4.fnt was loaded";
  EXPECT_EQ(*Gfx.FontSlots[1], fonts[0]);
}

// The data-file steps of start-up on the container at path: the exit code
// they end the program with, 0 when everything loaded.
int LoadResourcesFrom(const std::string& path) {
  Container idf;
  OpenContainer(idf, path);
  if (ContainerStatus != kContainerOk) return -1;
  int code = 0;
  try {
    LoadFonts(idf);
    ShowLogoPicture(idf);
    LoadDefaultPalette(idf);
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  CloseContainer(idf);
  return code;
}

struct StoredBlock {
  std::string name;
  uint32_t offset, size, entryAt;
};

// The blocks of the built file in the order start-up loads them.
std::vector<StoredBlock> BlocksOf(const Bytes& idf) {
  const uint32_t d = idf[0] | idf[1] << 8 | idf[2] << 16 | static_cast<uint32_t>(idf[3]) << 24;
  std::vector<StoredBlock> found;
  for (uint32_t k = 0; k < static_cast<uint32_t>(idf[d] | idf[d + 1] << 8); ++k) {
    const uint8_t* e = &idf[d + 2 + 20 * k];
    if (e[0] == 0) continue;
    found.push_back({std::string(e + 1, e + 1 + e[0]),
                     e[14] | e[15] << 8 | e[16] << 16 | static_cast<uint32_t>(e[17]) << 24,
                     static_cast<uint32_t>(e[18] | e[19] << 8), d + 2 + 20 * k});
  }
  const std::vector<std::string> order = {"FONT1.FNT", "FONT2.FNT", "FONT3.FNT",  "FONT4.FNT",
                                          "KESTA.PAL", "KESTA.IMG", "DEFAULT.PAL"};
  std::vector<StoredBlock> ordered;
  for (const std::string& name : order)
    for (const StoredBlock& b : found)
      if (b.name == name) ordered.push_back(b);
  return ordered;
}

TEST_F(ResourceTest, DamagedContainerEndsTheProgramNamingTheFileAndTheBlock) {
  const Bytes built = ReadFileBytes(kBuilt / "Larvium.IDF");
  const std::vector<StoredBlock> blocks = BlocksOf(built);
  ASSERT_EQ(blocks.size(), 7u);
  const std::string path = (dir_ / "Larvium.IDF").string();
  // Expects the load of file to end with exit code 1 and a message that
  // names the file and says what is wrong with the block.
  auto expectFatal = [&](const Bytes& file, const std::string& what) {
    WriteAll(path, file);
    platform_.errors.clear();
    EXPECT_EQ(LoadResourcesFrom(path), 1);
    EXPECT_NE(platform_.errors.find("Error reading file \"" + path + "\": " + what),
              std::string::npos)
        << platform_.errors;
  };

  // Cut inside every block and at each of its ends: the first block that start-up
  // needs and no longer finds whole is named with the bytes it still has.
  for (const StoredBlock& cutBlock : blocks) {
    for (const uint32_t cut : {cutBlock.offset, cutBlock.offset + cutBlock.size / 2,
                               cutBlock.offset + cutBlock.size - 1}) {
      SCOPED_TRACE(cutBlock.name + " cut at " + std::to_string(cut));
      const StoredBlock* first = nullptr;
      for (const StoredBlock& b : blocks) {
        if (b.offset + b.size > cut) {
          first = &b;
          break;
        }
      }
      ASSERT_NE(first, nullptr);
      const uint32_t left = cut > first->offset ? cut - first->offset : 0;
      expectFatal(Bytes(built.begin(), built.begin() + cut),
                  "block \"" + first->name + "\" has " + std::to_string(left) + " of its " +
                      std::to_string(first->size) + " bytes.");
    }
  }
  // Cut inside the directory: the entries past the cut are no blocks.
  expectFatal(Bytes(built.begin(), built.begin() + blocks[0].entryAt + 10),
              "block \"FONT1.FNT\" is missing.");

  // A container with no blocks at all.
  Container empty;
  CreateContainer(empty, path, 16);
  ASSERT_TRUE(CloseContainer(empty));
  platform_.errors.clear();
  EXPECT_EQ(LoadResourcesFrom(path), 1);
  EXPECT_NE(platform_.errors.find("block \"FONT1.FNT\" is missing."), std::string::npos)
      << platform_.errors;

  // One entry removed, one stored shorter, one pointing past the end.
  Bytes removed = built;
  removed[blocks[4].entryAt] = 0;
  expectFatal(removed, "block \"KESTA.PAL\" is missing.");
  Bytes shorter = built;
  shorter[blocks[6].entryAt + 18] = 0xFF;  // 768 = 0x300 stored as 0x2FF
  shorter[blocks[6].entryAt + 19] = 0x02;
  expectFatal(shorter, "block \"DEFAULT.PAL\" has 767 of its 768 bytes.");
  Bytes outside = built;
  outside[blocks[5].entryAt + 17] = 0x7F;  // an offset far past the end
  expectFatal(outside, "block \"KESTA.IMG\" has 0 of its 64000 bytes.");

  // The whole file loads.
  WriteAll(path, built);
  EXPECT_EQ(LoadResourcesFrom(path), 0) << platform_.errors;
}

TEST_F(ResourceTest, DataFilesThatAreNotRegularFilesAreRefusedWithoutWaiting) {
  // A FIFO would block an open for reading until a writer came; a folder
  // cannot be read.  Both are refused at once, as a missing file is.
  fs::current_path(dir_);
  ASSERT_EQ(::mkfifo("Larvium.IDF", 0600), 0);
  ASSERT_EQ(::mkfifo("Larvium.IMG", 0600), 0);
  SetExecutableDirectory(kBuilt.string());
  EXPECT_EQ(DataFilePath("Larvium.IDF"), "Larvium.IDF");  // not passed over for the built one
  Container idf;
  OpenContainer(idf, DataFilePath("Larvium.IDF"));
  EXPECT_EQ(ContainerStatus, kContainerBadFile);
  int code = 0;
  try {
    LoadImageBanks();
  } catch (const ProgramExit& exit) {
    code = exit.code;
  }
  EXPECT_EQ(code, 1);
  EXPECT_NE(platform_.errors.find("Error opening file \"Larvium.IMG\"!"), std::string::npos)
      << platform_.errors;
  fs::remove("Larvium.IDF");
  fs::create_directory("Larvium.IDF");
  OpenContainer(idf, DataFilePath("Larvium.IDF"));
  EXPECT_EQ(ContainerStatus, kContainerBadFile);
}

}  // namespace
