// Arbitrary bytes as a block container: open, load every block the directory
// names (and the resource names), then save into it.  A hostile directory
// may only make reads come up short; nothing may be read or written outside
// the destination.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "files/container.h"
#include "gfx/byte_order.h"

namespace {

// The names stored in the first entries the bytes hold, as LoadBlock sees them.
std::vector<std::string> StoredNames(const uint8_t* data, size_t size) {
  std::vector<std::string> names = {"FONT1.FNT", "FONT4.FNT",   "KESTA.PAL",
                                    "KESTA.IMG", "DEFAULT.PAL", "L1-BUG.DAT"};
  if (size < 8) return names;
  uint64_t entry = static_cast<uint64_t>(ReadLE32(data)) + 2;
  for (int k = 0; k < 64 && entry + 14 <= size; ++k, entry += 20) {
    const uint8_t* key = data + entry;
    int length = key[0] <= 13 ? key[0] : 13;
    names.emplace_back(reinterpret_cast<const char*>(key + 1), length);
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // a stream over no bytes cannot be made
  std::vector<uint8_t> bytes(data, data + size);
  FILE* stream = fmemopen(bytes.data(), bytes.size(), "r+b");
  if (stream == nullptr) return 0;
  Container container;
  OpenContainerStream(container, stream, "fuzz.idf");
  if (ContainerStatus != kContainerOk) return 0;

  // The destination is exactly the limit given, so the sanitizer sees any
  // byte copied past it.
  for (const std::string& name : StoredNames(data, size)) {
    for (size_t limit : {size_t{1}, size_t{768}, size_t{65535}}) {
      std::vector<uint8_t> destination(limit);
      size_t got = LoadBlock(container, name, destination.data(), limit);
      if (got > limit) __builtin_trap();
    }
  }
  const uint8_t block[40] = {1, 2, 3};
  SaveBlock(container, "FUZZ.DAT", block, sizeof block);
  SaveBlock(container, "FONT1.FNT", block, 4);
  CloseContainer(container);
  return 0;
}
