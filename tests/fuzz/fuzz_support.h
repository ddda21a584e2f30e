#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Log output is switched off so that the fuzzer spends its time in the readers.
void FuzzSilenceLog();
// A scrambled archive holding one entry with the given bytes, for readers that open files through
// the virtual file system.
std::vector<uint8_t> FuzzArchiveWithEntry(const std::string& name, const uint8_t* data, size_t size);
