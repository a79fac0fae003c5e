// The console shown in a window where there is no terminal: its rows, and
// what it draws.  And how a backend knows that there is no terminal: standard
// input that has ended before anything was typed.
#include "platform/console_screen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace {

std::string Repeat(char c, int n) {
  return std::string(static_cast<size_t>(n), c);
}

TEST(ConsoleScreen, RowsFollowTheLinesWrapLongOnesAndKeepTheLast) {
  const int w = ConsoleScreen::kColumns;
  std::string many;
  for (int i = 0; i < ConsoleScreen::kRows + 5; ++i) many += "line " + std::to_string(i) + "\n";
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  } cases[] = {
      {"lines and the open one", "\nbanner\n\nA? ", {"", "banner", "", "A? "}},
      {"a long line goes on below", Repeat('x', w + 3), {Repeat('x', w), "xxx"}},
      {"a full line then its end", Repeat('x', w) + "\nY", {Repeat('x', w), "Y"}},
      {"sharp s and other UTF-8", "v1.13\xC3\x9F \xE2\x82\xAC!", {"v1.13\x01 ?!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleScreen console;
    console.Write(c.text);
    EXPECT_EQ(console.Rows(), c.rows);
  }
  ConsoleScreen scrolled;
  scrolled.Write(many);
  const std::vector<std::string> rows = scrolled.Rows();
  ASSERT_EQ(rows.size(), static_cast<size_t>(ConsoleScreen::kRows));
  EXPECT_EQ(rows.front(), "line 6");
  EXPECT_EQ(rows.back(), "");  // the row being written
}

// Ink in the cell of a column and row.
int InkIn(const std::vector<uint8_t>& screen, int column, int row) {
  int ink = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 5; ++x) {
      const int px = ConsoleScreen::kLeft + column * 5 + x;
      const int py = ConsoleScreen::kTop + row * 8 + y;
      ink += screen[static_cast<size_t>(py * 320 + px)] != 0;
    }
  }
  return ink;
}

TEST(ConsoleScreen, DrawsEachCharacterInItsCellOnBlackWithTheCursorAfterTheText) {
  ConsoleScreen console;
  console.Write("Y\n[N] \xC3\x9F?");
  std::vector<uint8_t> screen(65536, 99);
  std::vector<uint8_t> registers(768, 63);
  console.Draw(screen.data(), registers.data(), true);
  EXPECT_EQ(registers[0] + registers[1] + registers[2], 0) << "black paper";
  EXPECT_GT(registers[3 * 7], 30) << "grey ink";
  EXPECT_GT(InkIn(screen, 0, 0), 0);  // Y
  EXPECT_EQ(InkIn(screen, 1, 0), 0);  // nothing after it
  EXPECT_EQ(InkIn(screen, 3, 1), 0);  // the blank
  EXPECT_GT(InkIn(screen, 4, 1), 0);  // the sharp s...
  EXPECT_GT(InkIn(screen, 5, 1), 0);  // ...and the question mark...
  EXPECT_GT(InkIn(screen, 6, 1), 0);  // ...then the cursor
  int stray = 0;
  for (size_t i = 0; i < 64000; ++i) stray += screen[i] != 0 && screen[i] != 7;
  EXPECT_EQ(stray, 0) << "every pixel is paper or ink";
  // The sharp s has a glyph of its own, not the one unknown characters get.
  int differ = 0;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 5; ++x) {
      const int row = ConsoleScreen::kTop + 8 + y;
      differ += screen[static_cast<size_t>(row * 320 + ConsoleScreen::kLeft + 20 + x)] !=
                screen[static_cast<size_t>(row * 320 + ConsoleScreen::kLeft + 25 + x)];
    }
  }
  EXPECT_GT(differ, 0);
  console.Draw(screen.data(), registers.data(), false);
  EXPECT_EQ(InkIn(screen, 6, 1), 0) << "no cursor when not asked";
}

// The platform's look at standard input before a question: ended at once
// (a launcher's /dev/null), a byte waiting (a piped answer, which is kept for
// the question), or nothing yet (a pipe whose writer has not written).
class ConsoleInput : public testing::Test {
 protected:
  struct Probe : HeadlessPlatform {
    using Platform::ConsoleInputEndsAtOnce;
    int ReadPlatformKey() { return Platform::ConsoleReadKey(); }
  };
  void SetUp() override { savedStdin = dup(STDIN_FILENO); }
  void TearDown() override {
    dup2(savedStdin, STDIN_FILENO);
    close(savedStdin);
  }
  void StdinFrom(int fd) {
    dup2(fd, STDIN_FILENO);
    close(fd);
  }
  int savedStdin = -1;
};

TEST_F(ConsoleInput, EndedInputMeansNoTerminalAndAPipedAnswerIsKept) {
  {
    Probe p;
    StdinFrom(open("/dev/null", O_RDONLY));
    EXPECT_TRUE(p.ConsoleInputEndsAtOnce());
  }
  {
    Probe p;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], "n\n", 2), 2);
    close(fds[1]);
    StdinFrom(fds[0]);
    EXPECT_FALSE(p.ConsoleInputEndsAtOnce());
    EXPECT_EQ(p.ReadPlatformKey(), 'n');
    EXPECT_EQ(p.ReadPlatformKey(), kKeyEnter);
    EXPECT_FALSE(p.ConsoleInputEndsAtOnce()) << "asked once only: input was read";
  }
  {
    Probe p;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    StdinFrom(fds[0]);
    EXPECT_FALSE(p.ConsoleInputEndsAtOnce()) << "an answer may still come";
    ASSERT_EQ(write(fds[1], "y", 1), 1);
    close(fds[1]);
    EXPECT_EQ(p.ReadPlatformKey(), 'y');
  }
}

}  // namespace
