// Shared pieces of the fuzz targets.
//
// Each target is a libFuzzer entry point, LLVMFuzzerTestOneInput, that must
// never crash, hang or leak on any input. The same source is built with
// replay_corpus.cpp into a program that runs the seed corpus as a test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace tt::fuzz {

// A folder of this process under the system's temporary folder, made on
// first use and removed when the program ends.
const std::filesystem::path& scratchDir();

// Writes `bytes` as the whole file, making its folders; no sync, no temp
// file (the fuzzer is the only reader).
void writeScratchFile(const std::filesystem::path& file, std::string_view bytes);

// Rebuilt from time to time: the headless platform keeps every debug line.
inline constexpr int kRunsPerGame = 5000;

}  // namespace tt::fuzz
