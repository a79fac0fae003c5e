// The data-file builder: glyph sheets, byte-identical output from run to run,
// and the contact sheet's tint rule.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "contact_sheet.h"
#include "font_sheet.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A font has 16 leading bytes, then 16 bytes for each character code, one to a row. The leftmost
// column is the highest bit, so "#......#" is 0x81, and a short row is blank on its right: ".#" is
// 0x40. The second glyph ends its lines with \r\n, and the \r must not count as a column.
TEST(FontSheet, GlyphRowsBecomeBitsFromTheLeft) {
  FontImage font;
  std::string error;
  ASSERT_TRUE(
      ParseFontSheet("; a comment\nadvance 5\nheight 2\n\nglyph 65 A\n#......#\n.#\n"
                     "glyph 255\r\n...#\r\n#\r\n",
                     &font, &error))
      << error;
  EXPECT_EQ(FontAdvance(font), 5);
  EXPECT_EQ(FontHeight(font), 2);
  EXPECT_EQ(font[16 + 16 * 65], 0x81);
  EXPECT_EQ(font[16 + 16 * 65 + 1], 0x40);
  EXPECT_EQ(font[16 + 16 * 255], 0x10);
  EXPECT_EQ(font[16 + 16 * 255 + 1], 0x80);
  EXPECT_EQ(font[16 + 16 * 66], 0);  // codes without a glyph stay blank
}

// A glyph with too few rows is reported at its own glyph line, a bad row at the line of the row.
// The last case names no line, as what is absent shows only once the whole sheet is read.
TEST(FontSheet, MalformedSheetsNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"height 2\nglyph 65\n#\n#\n", "line 2: glyph before advance and height"},
      {"advance 0\n", "line 1: advance must be 1..16"},
      {"advance 5\nheight 17\n", "line 2: height must be 1..16"},
      {"advance 5\nheight 2\nglyph 256\n#\n#\n", "line 3: glyph code must be 0..255"},
      {"advance 5\nheight 2\nglyph 65\n#\n", "line 3: glyph 65 has too few rows"},
      {"advance 5\nheight 1\nglyph 65\n#########\n", "line 4: a glyph row has 1..8 columns"},
      {"advance 5\nheight 1\nglyph 65\n#x\n", "line 4: a glyph row holds only"},
      {"advance 5\nheight 1\nglyph 65\n#\nglyph 65\n#\n", "line 5: second glyph for code 65"},
      {"advance 5\nwidth 3\n", "line 2: unknown line"},
      {"advance 5\n", "no advance or no height"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FontImage font;
    std::string error;
    EXPECT_FALSE(ParseFontSheet(c.text, &font, &error));
    // Searched for rather than compared, so a message may say more than the text listed here.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// Tints wrap within a byte. Code 63 gives 3 * 63 + 67 = 256, which is 0, so pixel 255 stays 255.
// Code 5 gives 82, and 253 + 82 = 335 wraps to 79, the first of that code's three shades. Pixels
// up to 63 keep their value whatever the tint.
TEST(ContactSheet, TintShiftsOnlyBugColours) {
  EXPECT_EQ(BugTint(0), 67);
  EXPECT_EQ(BugTint(63), (3 * 63 + 67) % 256);
  EXPECT_EQ(TintedPixel(63, 200), 63);
  EXPECT_EQ(TintedPixel(0, 200), 0);
  EXPECT_EQ(TintedPixel(253, BugTint(5)), 64 + 3 * 5);
  EXPECT_EQ(TintedPixel(255, BugTint(63)), 64 + 3 * 63 + 2);
}

// Runs the builder into a fresh directory and returns the directory.
fs::path RunBuilder(const fs::path& parent, const char* name) {
  fs::path out = parent / name;
  fs::create_directory(out);
  // Each path is quoted for the shell, so that a blank in a folder name does not split it.
  std::string command = std::string("\"") + LARVIUM_DATA_BUILDER + "\" \"" + LARVIUM_SOURCE_DIR +
                        "/assets\" \"" + out.string() + "\"";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return out;
}

TEST(DataBuilder, WritesTheSameBytesEveryTime) {
  fs::path dir = MakeTempDir("larvium_builder_").string();
  ASSERT_FALSE(dir.empty());
  fs::path first = RunBuilder(dir, "first"), second = RunBuilder(dir, "second");
  for (const char* file : {"Larvium.IDF", "Larvium.IMG", "contact_sheet.png",
                           "icons/larvium-16.png", "icons/larvium-256.png"}) {
    SCOPED_TRACE(file);
    Bytes a = ReadFileBytes(first / file), b = ReadFileBytes(second / file);
    // Two empty results would compare equal, so emptiness is ruled out first.
    EXPECT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the two runs differ";
  }
  // The build's own copies match too.
  EXPECT_TRUE(ReadFileBytes(first / "Larvium.IDF") ==
              ReadFileBytes(fs::path(LARVIUM_BUILD_DIR) / "Larvium.IDF"));
  // These copies come from a separate run into another folder, so the bytes must not depend on
  // where the output goes. They have to be built before this test runs.
  EXPECT_TRUE(ReadFileBytes(first / "Larvium.IMG") ==
              ReadFileBytes(fs::path(LARVIUM_BUILD_DIR) / "Larvium.IMG"));

  // Bad arguments and a missing asset folder fail with a message, not a crash.
  std::string bad = std::string("\"") + LARVIUM_DATA_BUILDER + "\" \"" + dir.string() +
                    "/nothing\" \"" + dir.string() + "\" 2>/dev/null";
  // The shell started by system() reports a child killed by a signal as 128 plus the signal
  // number, so exactly 1 means that the builder ended by itself.
  int status = std::system(bad.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  fs::remove_all(dir);
}

}  // namespace
