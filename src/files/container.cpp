// The block container: an 8-byte header (directory offset, the signature
// 3 "IDF"), a directory of 20-byte entries and the raw block data.  Every
// number is read and written byte by byte, little-endian.  A damaged file can
// only make a load find fewer bytes: entries and blocks past the end of the
// file read short, and the 16-bit entry count bounds every directory walk.
#include "files/container.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "gfx/byte_order.h"

int16_t ContainerStatus = kContainerOk;

namespace {

constexpr uint32_t kHeaderSize = 8;
constexpr uint32_t kEntrySize = 20;
constexpr int kKeySize = 14;
constexpr int kMaxNameLength = 13;

struct DirEntry {
  uint8_t key[kKeySize] = {};
  uint32_t offset = 0;
  uint16_t size = 0;
};

uint8_t UpperAscii(uint8_t c) {
  return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
}

uint32_t EntryPosition(const Container& c, uint16_t k) {
  return c.directoryOffset + 2 + kEntrySize * k;
}

// The first failure's cause is kept: later calls may change errno.
void NoteFailure(Container& c) {
  if (!c.writeFailed) c.failureCode = errno != 0 ? errno : EIO;
  c.writeFailed = true;
}

void Seek(Container& c, SeekOrigin origin, uint32_t offset) {
  errno = 0;
  if (SeekTo(c.handle, origin, offset) < 0) NoteFailure(c);
}

void Write(Container& c, const void* data, size_t count) {
  errno = 0;
  if (!WriteBlock(c.handle, data, count)) NoteFailure(c);
}

// Reads the next directory entry; false when the file ends inside it.
bool ReadEntry(Container& c, DirEntry* entry) {
  uint8_t raw[kEntrySize];
  if (ReadBlock(c.handle, raw, kEntrySize) != kEntrySize) return false;
  std::memcpy(entry->key, raw, kKeySize);
  entry->offset = ReadLE32(raw + 14);
  entry->size = ReadLE16(raw + 18);
  return true;
}

void WriteEntry(Container& c, uint16_t k, const DirEntry& entry) {
  uint8_t raw[kEntrySize];
  std::memcpy(raw, entry.key, kKeySize);
  WriteLE32(raw + 14, entry.offset);
  WriteLE16(raw + 18, entry.size);
  Seek(c, SeekOrigin::kStart, EntryPosition(c, k));
  Write(c, raw, kEntrySize);
}

// The stored name equals the key: same length, same characters.  Saving
// compares the stored characters upper-cased, loading compares them as stored.
bool NameMatches(const uint8_t stored[kKeySize], const uint8_t key[kKeySize], bool upperCase) {
  if (stored[0] != key[0] || stored[0] > kMaxNameLength) return false;
  for (int i = 1; i <= key[0]; ++i) {
    uint8_t s = upperCase ? UpperAscii(stored[i]) : stored[i];
    if (s != key[i]) return false;
  }
  return true;
}

// Walks the directory from its start; returns the index of the first entry
// that pred accepts, or -1.
template <typename Pred>
int FindEntry(Container& c, DirEntry* found, Pred pred) {
  Seek(c, SeekOrigin::kStart, c.directoryOffset + 2);
  for (uint32_t k = 0; k < c.entryCount; ++k) {
    if (!ReadEntry(c, found)) return -1;
    if (pred(*found)) return static_cast<int>(k);
  }
  return -1;
}

bool Usable(const Container& c) {
  return c.handle != nullptr;
}

}  // namespace

void BlockKey(const std::string& name, uint8_t key[14]) {
  std::memset(key, 0, kKeySize);
  size_t length = name.size() < kMaxNameLength ? name.size() : kMaxNameLength;
  key[0] = static_cast<uint8_t>(length);
  for (size_t i = 0; i < length; ++i) key[1 + i] = UpperAscii(static_cast<uint8_t>(name[i]));
}

void CreateContainer(Container& container, const std::string& name, uint16_t entries) {
  ContainerStatus = kContainerOk;
  container = Container{};
  if (!CanCreateFile(name)) {
    ContainerStatus = kContainerBadFile;
    return;
  }
  FILE* stream = OpenForWrite(name);
  if (stream == nullptr) {
    ContainerStatus = kContainerBadFile;
    return;
  }
  CreateContainerStream(container, stream, name, entries);
}

void CreateContainerStream(Container& container, FILE* stream, const std::string& name,
                           uint16_t entries) {
  ContainerStatus = kContainerOk;
  container = Container{};
  container.handle = stream;
  container.fileName = name;
  container.directoryOffset = kHeaderSize;
  container.entryCount = entries;
  uint8_t header[kHeaderSize + 2];
  WriteLE32(header, kHeaderSize);
  header[4] = 3;
  header[5] = 'I';
  header[6] = 'D';
  header[7] = 'F';
  WriteLE16(header + 8, entries);
  Write(container, header, sizeof header);
  const uint8_t freeEntry[kEntrySize] = {};
  for (uint32_t k = 0; k < entries; ++k) Write(container, freeEntry, kEntrySize);
}

void OpenContainer(Container& container, const std::string& name) {
  ContainerStatus = kContainerOk;
  container = Container{};
  // A container is only read here, so a read-only file (an installed data
  // file) opens as well as a writable one; anything but a regular file is no
  // container.
  FILE* stream = OpenRegularForRead(name);
  if (stream == nullptr) {
    ContainerStatus = kContainerBadFile;
    return;
  }
  OpenContainerStream(container, stream, name);
}

void OpenContainerStream(Container& container, FILE* stream, const std::string& name) {
  ContainerStatus = kContainerOk;
  container = Container{};
  container.handle = stream;
  container.fileName = name;
  long end = SeekTo(stream, SeekOrigin::kEnd, 0);
  container.fileSize = end > 0 ? static_cast<uint32_t>(end) : 0;
  SeekTo(stream, SeekOrigin::kStart, 0);

  uint8_t header[kHeaderSize];
  bool ok = ReadBlock(stream, header, kHeaderSize) == kHeaderSize;
  if (ok) {
    container.directoryOffset = ReadLE32(header);
    ok = header[4] == 3 && UpperAscii(header[5]) == 'I' && UpperAscii(header[6]) == 'D' &&
         UpperAscii(header[7]) == 'F';
  }
  // A directory that does not fit before the end of the file, even its entry
  // count, is not a container.
  uint8_t count[2];
  ok = ok && SeekTo(stream, SeekOrigin::kStart, container.directoryOffset) >= 0 &&
       ReadBlock(stream, count, 2) == 2;
  if (!ok) {
    std::fclose(stream);
    container = Container{};
    container.fileName = name;
    ContainerStatus = kContainerBadFile;
    return;
  }
  container.entryCount = ReadLE16(count);
}

size_t LoadBlock(Container& container, const std::string& blockName, void* destination,
                 size_t maxSize) {
  ContainerStatus = kContainerOk;
  if (!Usable(container)) {
    ContainerStatus = kContainerBadFile;
    return 0;
  }
  uint8_t key[kKeySize];
  BlockKey(blockName, key);
  DirEntry entry;
  int k = FindEntry(container, &entry,
                    [&](const DirEntry& e) { return NameMatches(e.key, key, false); });
  if (k < 0) {
    ContainerStatus = kContainerNoBlock;
    return 0;
  }
  size_t count = entry.size < maxSize ? entry.size : maxSize;
  if (SeekTo(container.handle, SeekOrigin::kStart, entry.offset) < 0) return 0;
  return ReadBlock(container.handle, destination, count);
}

BlockEntry LookUpBlock(Container& container, const std::string& blockName) {
  ContainerStatus = kContainerOk;
  BlockEntry result;
  if (!Usable(container)) {
    ContainerStatus = kContainerBadFile;
    return result;
  }
  uint8_t key[kKeySize];
  BlockKey(blockName, key);
  DirEntry entry;
  if (FindEntry(container, &entry,
                [&](const DirEntry& e) { return NameMatches(e.key, key, false); }) < 0) {
    ContainerStatus = kContainerNoBlock;
    return result;
  }
  result.found = true;
  result.offset = entry.offset;
  result.size = entry.size;
  return result;
}

void SaveBlock(Container& container, const std::string& blockName, const void* source,
               uint16_t size) {
  ContainerStatus = kContainerOk;
  if (!Usable(container)) {
    ContainerStatus = kContainerBadFile;
    return;
  }
  uint8_t key[kKeySize];
  BlockKey(blockName, key);
  DirEntry entry;
  int k = FindEntry(container, &entry,
                    [&](const DirEntry& e) { return NameMatches(e.key, key, true); });
  if (k >= 0) {
    if (size <= entry.size) {
      entry.size = size;
      WriteEntry(container, static_cast<uint16_t>(k), entry);
      Seek(container, SeekOrigin::kStart, entry.offset);
      Write(container, source, size);
    } else {
      // The old bytes stay in the file, no longer referenced.
      errno = 0;
      long end = SeekTo(container.handle, SeekOrigin::kEnd, 0);
      if (end < 0) NoteFailure(container);
      entry.offset = end < 0 ? 0 : static_cast<uint32_t>(end);
      entry.size = size;
      Write(container, source, size);
      WriteEntry(container, static_cast<uint16_t>(k), entry);
    }
    return;
  }
  k = FindEntry(container, &entry, [](const DirEntry& e) { return e.key[0] == 0; });
  if (k < 0) {
    ContainerStatus = kContainerFull;
    return;
  }
  errno = 0;
  long end = SeekTo(container.handle, SeekOrigin::kEnd, 0);
  if (end < 0) NoteFailure(container);
  std::memcpy(entry.key, key, kKeySize);
  entry.offset = end < 0 ? 0 : static_cast<uint32_t>(end);
  entry.size = size;
  Write(container, source, size);
  WriteEntry(container, static_cast<uint16_t>(k), entry);
}

bool CloseContainer(Container& container) {
  ContainerStatus = kContainerOk;
  bool ok = !container.writeFailed;
  if (container.handle != nullptr) {
    errno = 0;
    if (std::fclose(container.handle) != 0) {
      if (ok) container.failureCode = errno != 0 ? errno : EIO;
      ok = false;
    }
  }
  container.handle = nullptr;
  return ok;
}
