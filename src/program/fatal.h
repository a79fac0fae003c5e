// The two ways the program ends from wherever a fatal condition arises, and
// the banner line that start-up, shutdown and fatal errors write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// "Larvium v1.13" + the code-page-437 sign 0xE1 (written as the UTF-8 "ß" the
// console shows it as) + the notice.
extern const char* const kBannerLine;
extern const char* const kVersionText;  // "1.13"

// Text mode, banner line, empty line, message, empty line, exit code 1.
[[noreturn]] void FatalError(const std::string& message);

// Allocates size bytes into block, or ends the program through FatalError with
// the "Insufficient memory (" message when the largest free block is smaller.
void GetMemChecked(std::vector<uint8_t>& block, int32_t size);
