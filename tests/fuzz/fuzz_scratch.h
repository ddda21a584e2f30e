#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A scratch file of this process, for readers that only take paths. Log output is switched off so
// that the fuzzer spends its time in the readers.
const std::string& FuzzScratchFolder();
// Replaces the file at path with the bytes; false when it cannot be written.
bool FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size);
void FuzzSilenceLog();
