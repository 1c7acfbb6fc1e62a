// The readers under test take a path: each input is written to one file
// private to this process, rewritten for every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvane::fuzz {

// Writes the input and returns the file's path in UTF-16.
const std::u16string& WriteInputFile(const std::uint8_t* data, std::size_t size);

}  // namespace korvane::fuzz
