// Arbitrary bytes as Larvium.IMG: every record is either read completely at
// its stated size or the whole file is rejected with a message.
#include <cstdint>
#include <string>

#include "files/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ImageBanks banks;
  std::string error;
  if (ParseImageBanks(data, size, &banks, &error)) {
    // Accepted: every record holds exactly its width times height pixels.
    for (const ImageRec& bug : banks.BugSprites) {
      if (bug.pixels.size() != static_cast<size_t>(bug.width()) * bug.height()) __builtin_trap();
    }
  } else if (error.empty()) {
    __builtin_trap();  // a rejection always says why
  }
  return 0;
}
