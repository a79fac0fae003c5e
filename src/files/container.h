// File helpers and the block container ("IDF" file): named blocks of up to
// 65535 bytes behind a fixed-size directory.  Larvium.IDF and Larvium.SIM are
// both block containers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// Result of the last container operation.
enum ContainerStatusCode : int16_t {
  kContainerOk = 0,
  kContainerBadFile = 1,  // cannot create / does not exist or not a container
  kContainerFull = 2,     // no free directory entry
  kContainerNoBlock = 3,  // no block of that name
};
extern int16_t ContainerStatus;

struct Container {
  FILE* handle = nullptr;
  uint32_t directoryOffset = 0;
  uint16_t entryCount = 0;
  std::string fileName;
  bool writeFailed = false;  // any write, seek or flush failed since create
  int failureCode = 0;       // errno of the first failed write, seek or close
  uint32_t fileSize = 0;     // size of an opened file, for bounds checks
};

// Where a named block lies, as its directory entry says.
struct BlockEntry {
  bool found = false;
  uint32_t offset = 0;
  uint16_t size = 0;
};

// File helpers.
bool FileExists(const std::string& name);
bool CanCreateFile(const std::string& name);
FILE* OpenForRead(const std::string& name);
// Opens a regular file for reading; nullptr for anything else (a FIFO, whose
// open would wait for a writer, a device or a folder) or when it cannot be
// opened.
FILE* OpenRegularForRead(const std::string& name);
FILE* OpenForWrite(const std::string& name);
// Reads up to count bytes; a failed read prints " ****** <errno> ****** ".
size_t ReadBlock(FILE* handle, void* destination, size_t count);
bool WriteBlock(FILE* handle, const void* source, size_t count);
enum class SeekOrigin { kStart, kEnd };
long SeekTo(FILE* handle, SeekOrigin origin, uint32_t offset);
void CloseFile(FILE* handle);

// The 14-byte stored form of a block name: length byte, up to 13 upper-case
// characters, zeros after.
void BlockKey(const std::string& name, uint8_t key[14]);

void CreateContainer(Container& container, const std::string& name, uint16_t entries);
// Makes a new, empty container in an already open, empty stream (opened for
// reading and writing); the container takes the stream over and closes it.
void CreateContainerStream(Container& container, FILE* stream, const std::string& name,
                           uint16_t entries);
void OpenContainer(Container& container, const std::string& name);
// Opens an already open stream (a file, or memory through fmemopen) as a
// container for reading; the container takes the stream over and closes it.
void OpenContainerStream(Container& container, FILE* stream, const std::string& name);
// Copies at most maxSize bytes of the named block; returns the bytes copied.
size_t LoadBlock(Container& container, const std::string& blockName, void* destination,
                 size_t maxSize);
// The directory entry of the named block (the first match, as LoadBlock
// finds it), without reading the block.
BlockEntry LookUpBlock(Container& container, const std::string& blockName);
void SaveBlock(Container& container, const std::string& blockName, const void* source,
               uint16_t size);
// Closes the file; returns false when a write or the close failed (the
// cause stays in failureCode).
bool CloseContainer(Container& container);
