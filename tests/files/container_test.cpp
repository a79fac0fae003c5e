// The block container: layout on disk, names, limits, in-place and moved
// saves, a full directory, and files that lie about their own layout.
#include "files/container.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

void WriteAll(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t Get32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

class ContainerTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallPlatform(&platform_);
    dir_ = MakeTempDir("larvium_container_").string();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const char* name) const { return (dir_ / name).string(); }

  // A closed 16-entry container holding the given blocks.
  std::string MakeContainer(const std::vector<std::pair<std::string, Bytes>>& blocks,
                            uint16_t entries = 16) {
    std::string path = Path("test.idf");
    Container c;
    CreateContainer(c, path, entries);
    EXPECT_EQ(ContainerStatus, kContainerOk);
    for (const auto& [name, data] : blocks)
      SaveBlock(c, name, data.data(), static_cast<uint16_t>(data.size()));
    EXPECT_TRUE(CloseContainer(c));
    return path;
  }

  HeadlessPlatform platform_;
  fs::path dir_;
};

TEST_F(ContainerTest, CreatedFileHasTheDocumentedLayout) {
  std::string path = MakeContainer({{"font1.fnt", {1, 2, 3}}}, 2);
  Bytes f = ReadFileBytes(path);
  ASSERT_EQ(f.size(), 8u + 2 + 2 * 20 + 3);
  EXPECT_EQ(Get32(f, 0), 8u);
  EXPECT_EQ(Bytes(f.begin() + 4, f.begin() + 8), (Bytes{3, 'I', 'D', 'F'}));
  EXPECT_EQ(f[8] | (f[9] << 8), 2);
  // Entry 0: length, upper-cased name, zero padding to 14 bytes, offset, size.
  Bytes name(f.begin() + 10, f.begin() + 24);
  EXPECT_EQ(name, (Bytes{9, 'F', 'O', 'N', 'T', '1', '.', 'F', 'N', 'T', 0, 0, 0, 0}));
  EXPECT_EQ(Get32(f, 24), 50u);  // the end of the file when it was added
  EXPECT_EQ(f[28] | (f[29] << 8), 3);
  EXPECT_EQ(Bytes(f.begin() + 30, f.begin() + 50), Bytes(20, 0));  // entry 1 still free
  EXPECT_EQ(Bytes(f.begin() + 50, f.end()), (Bytes{1, 2, 3}));
}

TEST_F(ContainerTest, NamesAreCutToThirteenCharactersAndUpperCased) {
  struct Case {
    const char* saved;
    const char* looked;
    bool found;
  } cases[] = {
      {"ABCDEFGHIJKLMN", "ABCDEFGHIJKLMXYZ", true},  // 14+ characters: the first 13 count
      {"ABCDEFGHIJKLM", "ABCDEFGHIJKLMN", true},
      {"l1-alt.map", "L1-ALT.MAP", true},
      {"L1-ALT.MAP", "l1-Alt.Map", true},
      {"FONT1.FNT", "FONT1.FN", false},  // the length is part of the name
      {"FONT1.FNT", "FONT1.FNT ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.saved) + " / " + c.looked);
    std::string path = MakeContainer({{c.saved, {7, 8}}});
    Container in;
    OpenContainer(in, path);
    ASSERT_EQ(ContainerStatus, kContainerOk);
    uint8_t got[2] = {0, 0};
    size_t n = LoadBlock(in, c.looked, got, 2);
    EXPECT_EQ(ContainerStatus, c.found ? kContainerOk : kContainerNoBlock);
    EXPECT_EQ(n, c.found ? 2u : 0u);
    EXPECT_EQ(got[0], c.found ? 7 : 0);
    CloseContainer(in);
  }
}

TEST_F(ContainerTest, LoadCopiesAtMostTheLimitAndLeavesTheRestAlone) {
  std::string path = MakeContainer({{"TEN", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {"EMPTY", {}}});
  Container in;
  OpenContainer(in, path);
  Bytes dest(12, 0xAA);
  EXPECT_EQ(LoadBlock(in, "TEN", dest.data(), 4), 4u);
  EXPECT_EQ(dest, (Bytes{0, 1, 2, 3, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}));
  dest.assign(12, 0xAA);
  EXPECT_EQ(LoadBlock(in, "TEN", dest.data(), 12), 10u);
  EXPECT_EQ(dest[9], 9);
  EXPECT_EQ(dest[10], 0xAA);
  // A zero-size block is found but copies nothing; a missing one sets status 3.
  dest.assign(12, 0xAA);
  EXPECT_EQ(LoadBlock(in, "EMPTY", dest.data(), 12), 0u);
  EXPECT_EQ(ContainerStatus, kContainerOk);
  EXPECT_EQ(LoadBlock(in, "NOPE", dest.data(), 12), 0u);
  EXPECT_EQ(ContainerStatus, kContainerNoBlock);
  EXPECT_EQ(dest, Bytes(12, 0xAA));
  EXPECT_TRUE(CloseContainer(in));
}

TEST_F(ContainerTest, SecondSaveOverwritesInPlaceOrMovesToTheEnd) {
  std::string path = Path("twice.idf");
  Container c;
  CreateContainer(c, path, 4);
  Bytes first(10, 1), smaller(6, 2), larger(20, 3);
  SaveBlock(c, "BLOCK", first.data(), 10);
  SaveBlock(c, "OTHER", first.data(), 10);
  SaveBlock(c, "block", smaller.data(), 6);  // found again: the stored name compares upper-cased
  ASSERT_TRUE(CloseContainer(c));
  Bytes f = ReadFileBytes(path);
  const size_t dataStart = 8 + 2 + 4 * 20;
  EXPECT_EQ(f.size(), dataStart + 20);  // nothing appended
  EXPECT_EQ(Get32(f, 10 + 14), dataStart);
  EXPECT_EQ(f[10 + 18], 6);
  EXPECT_EQ(f[30 + 14 + 4], 10);  // the other block's entry is unchanged

  // A larger second save moves the block to the end of the file.
  CreateContainer(c, path, 4);
  SaveBlock(c, "BLOCK", first.data(), 10);
  SaveBlock(c, "BLOCK", larger.data(), 20);
  ASSERT_TRUE(CloseContainer(c));
  f = ReadFileBytes(path);
  EXPECT_EQ(f.size(), dataStart + 10 + 20);  // the old bytes stay, unreferenced
  EXPECT_EQ(Get32(f, 10 + 14), dataStart + 10);
  EXPECT_EQ(f[10 + 18], 20);
  EXPECT_EQ(f[dataStart], 1);
  EXPECT_EQ(f[dataStart + 10], 3);
  EXPECT_EQ(Bytes(f.begin() + 30, f.begin() + 50), Bytes(20, 0));  // no second entry used
}

TEST_F(ContainerTest, SaveIntoAFullDirectoryChangesNothing) {
  std::string path = Path("full.idf");
  Container c;
  CreateContainer(c, path, 16);
  uint8_t byte = 5;
  for (int k = 0; k < 16; ++k) {
    std::string name(1, 'B');
    name += std::to_string(k);
    // B0 is empty: it takes an entry but no bytes.
    SaveBlock(c, name, &byte, k == 0 ? 0 : 1);
  }
  ASSERT_EQ(ContainerStatus, kContainerOk);
  std::fflush(c.handle);
  Bytes before = ReadFileBytes(path);
  EXPECT_EQ(before.size(), 8u + 2 + 16 * 20 + 15);
  SaveBlock(c, "B16", &byte, 1);
  EXPECT_EQ(ContainerStatus, kContainerFull);
  std::fflush(c.handle);
  EXPECT_EQ(ReadFileBytes(path), before);
  SaveBlock(c, "B3", &byte, 1);  // an existing name still saves
  EXPECT_EQ(ContainerStatus, kContainerOk);
  EXPECT_TRUE(CloseContainer(c));
}

TEST_F(ContainerTest, OpenChecksExistenceAndSignature) {
  std::string good = MakeContainer({{"X", {1}}});
  Bytes bytes = ReadFileBytes(good);
  struct Case {
    const char* name;
    Bytes signature;
    int16_t status;
  } cases[] = {
      {"upper.idf", {3, 'I', 'D', 'F'}, kContainerOk},
      {"lower.idf", {3, 'i', 'd', 'f'}, kContainerOk},
      {"mixed.idf", {3, 'i', 'D', 'f'}, kContainerOk},
      {"length.idf", {4, 'I', 'D', 'F'}, kContainerBadFile},
      {"other.idf", {3, 'I', 'M', 'G'}, kContainerBadFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes changed = bytes;
    std::copy(c.signature.begin(), c.signature.end(), changed.begin() + 4);
    WriteAll(Path(c.name), changed);
    Container in;
    OpenContainer(in, Path(c.name));
    EXPECT_EQ(ContainerStatus, c.status);
    EXPECT_EQ(in.handle != nullptr, c.status == kContainerOk);
    CloseContainer(in);
  }
  Container in;
  OpenContainer(in, Path("absent.idf"));
  EXPECT_EQ(ContainerStatus, kContainerBadFile);
  WriteAll(Path("tiny.idf"), {8, 0, 0});
  OpenContainer(in, Path("tiny.idf"));
  EXPECT_EQ(ContainerStatus, kContainerBadFile);
  OpenContainer(in, dir_.string());  // a folder is no container
  EXPECT_EQ(ContainerStatus, kContainerBadFile);

  // An installed data file is often read-only: it still opens for reading.
  fs::permissions(good, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  OpenContainer(in, good);
  EXPECT_EQ(ContainerStatus, kContainerOk);
  uint8_t got = 0;
  EXPECT_EQ(LoadBlock(in, "X", &got, 1), 1u);
  EXPECT_EQ(got, 1);
  CloseContainer(in);
}

TEST_F(ContainerTest, HostileDirectoriesOnlyEverReadShort) {
  Bytes base = ReadFileBytes(MakeContainer({{"A", {1, 2, 3, 4}}, {"B", {5, 6, 7, 8}}}, 2));
  const size_t entryA = 10, entryB = 30;
  {  // directory offset beyond the end of the file: not a container
    Bytes f = base;
    Put32(f, 0, 0xFFFFFFF0u);
    WriteAll(Path("h1"), f);
    Container in;
    OpenContainer(in, Path("h1"));
    EXPECT_EQ(ContainerStatus, kContainerBadFile);
    EXPECT_EQ(in.handle, nullptr);
  }
  {  // an entry count far beyond the entries present: the walk ends at the file's end
    Bytes f = base;
    f[8] = 0xFF;
    f[9] = 0xFF;
    WriteAll(Path("h2"), f);
    Container in;
    OpenContainer(in, Path("h2"));
    ASSERT_EQ(ContainerStatus, kContainerOk);
    uint8_t dest[4] = {9, 9, 9, 9};
    EXPECT_EQ(LoadBlock(in, "MISSING", dest, 4), 0u);
    EXPECT_EQ(ContainerStatus, kContainerNoBlock);
    EXPECT_EQ(LoadBlock(in, "B", dest, 4), 4u);
    EXPECT_EQ(dest[0], 5);
    CloseContainer(in);
  }
  {  // block offsets and sizes past the end: fewer bytes, nothing beyond the limit
    Bytes f = base;
    Put32(f, entryA + 14, 0x7FFFFFF0u);
    f[entryB + 18] = 0xFF;
    f[entryB + 19] = 0xFF;
    WriteAll(Path("h3"), f);
    Container in;
    OpenContainer(in, Path("h3"));
    ASSERT_EQ(ContainerStatus, kContainerOk);
    uint8_t dest[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(LoadBlock(in, "A", dest, 8), 0u);
    EXPECT_EQ(dest[0], 9);
    EXPECT_EQ(LoadBlock(in, "B", dest, 6), 4u);  // only four bytes remain in the file
    EXPECT_EQ(dest[3], 8);
    EXPECT_EQ(dest[4], 9);
    CloseContainer(in);
  }
  {  // a name length above 13 never matches
    Bytes f = base;
    f[entryA] = 200;
    WriteAll(Path("h4"), f);
    Container in;
    OpenContainer(in, Path("h4"));
    uint8_t dest[4] = {};
    EXPECT_EQ(LoadBlock(in, "A", dest, 4), 0u);
    EXPECT_EQ(ContainerStatus, kContainerNoBlock);
    CloseContainer(in);
  }
  EXPECT_EQ(platform_.console, "");  // short reads are not read errors
}

TEST_F(ContainerTest, OperationsWithoutAnOpenFileFailCleanly) {
  Container none;
  uint8_t byte = 1;
  EXPECT_EQ(LoadBlock(none, "A", &byte, 1), 0u);
  EXPECT_EQ(ContainerStatus, kContainerBadFile);
  SaveBlock(none, "A", &byte, 1);
  EXPECT_EQ(ContainerStatus, kContainerBadFile);
  CreateContainer(none, Path("no/such/dir/x.idf"), 4);
  EXPECT_EQ(ContainerStatus, kContainerBadFile);
  EXPECT_EQ(none.handle, nullptr);
}

TEST_F(ContainerTest, CloseReportsAFailedWrite) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Container c;
  CreateContainer(c, "/dev/full", 4);
  ASSERT_EQ(ContainerStatus, kContainerOk);
  Bytes block(4000, 1);
  SaveBlock(c, "BIG", block.data(), 4000);
  EXPECT_FALSE(CloseContainer(c));
}

TEST_F(ContainerTest, ContainerReadsFromMemory) {
  Bytes bytes = ReadFileBytes(MakeContainer({{"MEM", {4, 5, 6}}}));
  FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
  ASSERT_NE(stream, nullptr);
  Container in;
  OpenContainerStream(in, stream, "memory");
  ASSERT_EQ(ContainerStatus, kContainerOk);
  EXPECT_EQ(in.fileSize, bytes.size());
  uint8_t dest[3] = {};
  EXPECT_EQ(LoadBlock(in, "MEM", dest, 3), 3u);
  EXPECT_EQ(dest[2], 6);
  EXPECT_TRUE(CloseContainer(in));
}

TEST_F(ContainerTest, FileHelpers) {
  std::string file = Path("plain.dat");
  EXPECT_FALSE(FileExists(file));
  EXPECT_TRUE(CanCreateFile(file));
  EXPECT_FALSE(fs::exists(file));  // the probe leaves nothing behind
  WriteAll(file, {1, 2, 3});
  EXPECT_TRUE(FileExists(file));
  EXPECT_TRUE(CanCreateFile(file));
  EXPECT_EQ(ReadFileBytes(file), (Bytes{1, 2, 3}));  // an existing file is never replaced
  EXPECT_FALSE(FileExists(dir_.string()));           // a directory is not a file
  EXPECT_FALSE(CanCreateFile(Path("missing/dir/x")));
  if (geteuid() != 0) {  // the superuser writes through protection
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(CanCreateFile(file));
    EXPECT_TRUE(fs::exists(file));
  }

  FILE* f = OpenForRead(file);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(SeekTo(f, SeekOrigin::kEnd, 0), 3);
  EXPECT_EQ(SeekTo(f, SeekOrigin::kStart, 1), 1);
  uint8_t got[8] = {0, 0, 0, 0xEE};
  EXPECT_EQ(ReadBlock(f, got, 8), 2u);  // end of file: short, not reported
  EXPECT_EQ(got[0], 2);
  CloseFile(f);
  EXPECT_EQ(platform_.console, "");

  // A read that fails prints the error number between the two markers.
  FILE* writeOnly = std::fopen(Path("wo.dat").c_str(), "wb");
  ASSERT_NE(writeOnly, nullptr);
  got[0] = 0x77;
  EXPECT_EQ(ReadBlock(writeOnly, got, 4), 0u);
  EXPECT_EQ(got[0], 0x77);
  EXPECT_EQ(platform_.console, " ****** " + std::to_string(EBADF) + " ****** \n");
  CloseFile(writeOnly);
}

}  // namespace
