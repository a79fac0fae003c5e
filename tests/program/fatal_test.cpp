// The fatal-error path and the checked allocation.
#include "program/fatal.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"

namespace {

// FatalError ends by throwing ProgramExit instead of returning, which lets the test catch it, read
// the exit code and then look at the closed display and the error text.
TEST(FatalTest, FatalErrorLeavesGraphicsAndEndsWithCodeOne) {
  HeadlessPlatform p;
  InstallPlatform(&p);
  std::string started;
  p.StartDisplay(&started);
  try {
    FatalError("Something broke!");
    FAIL() << "FatalError returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.code, 1);
  }
  EXPECT_FALSE(p.displayOpen);
  EXPECT_EQ(p.errors, std::string(kBannerLine) + "\n\nSomething broke!\n\n");
  EXPECT_EQ(p.console, "");  // no console line was open
}

TEST(FatalTest, TheBannerStartsALineOfItsOwn) {
  HeadlessPlatform p;
  InstallPlatform(&p);
  // The text has no newline at its end, so the console line is still open; FatalError must end it
  // there before the banner goes to the error output.
  p.ConsoleWrite("\nLoading...");
  try {
    FatalError("Something broke!");
  } catch (const ProgramExit&) {
  }
  EXPECT_EQ(p.console, "\nLoading...\n");
  // rfind from position 0 can match only at the very start.
  EXPECT_EQ(p.errors.rfind(kBannerLine, 0), 0u);
}

// A size must fit both the largest free block and a limit of 65535 bytes: 65536 is refused even
// with 1048576 free, and -1 is refused and printed with its sign.
TEST(FatalTest, GetMemCheckedAllocatesOrReportsTheSizes) {
  struct Case {
    int32_t size;
    uint32_t largest;
    const char* message;  // nullptr: allocated
  };
  const Case cases[] = {
      {64000, 64000, nullptr},
      {0, 0, nullptr},
      {65535, 1u << 20, nullptr},
      {64001, 64000, "Insufficient memory (64001/64000). MemFree: 70000"},
      {65536, 1u << 20, "Insufficient memory (65536/1048576). MemFree: 70000"},
      {-1, 1u << 20, "Insufficient memory (-1/1048576). MemFree: 70000"},
  };
  for (const Case& c : cases) {
    HeadlessPlatform p;
    InstallPlatform(&p);
    p.largestBlock = c.largest;
    p.freeMemory = 70000;
    // Starts with three bytes, so that even the size 0 case has to change the block.
    std::vector<uint8_t> block(3, 7);
    if (!c.message) {
      GetMemChecked(block, c.size);
      EXPECT_EQ(block.size(), static_cast<size_t>(c.size));
      continue;
    }
    EXPECT_THROW(GetMemChecked(block, c.size), ProgramExit) << c.size;
    EXPECT_NE(p.errors.find(std::string("\n\n") + c.message + "\n\n"), std::string::npos)
        << p.errors;
  }
}

}  // namespace
