// The readers under test take a path: each input is written to a file in a
// folder private to this process, rewritten for every input. The folder and
// everything left in it are removed when the process exits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace korvane::fuzz {

// The private folder, made at the first call.
const std::filesystem::path& PrivateFolder();

// Puts exactly the input's bytes in `file`, creating it when missing.
void WriteBytes(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);

// Writes the input to the folder's file "input" and returns its path.
const std::filesystem::path& WriteInputPath(const std::uint8_t* data, std::size_t size);
// The same, with the path in UTF-16.
const std::u16string& WriteInputFile(const std::uint8_t* data, std::size_t size);

}  // namespace korvane::fuzz
