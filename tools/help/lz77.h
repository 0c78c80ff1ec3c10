// The LZ77 variant of help files: a flag byte announces eight items, each
// either a literal byte (bit clear) or, with its bit set, a 16-bit code
// whose low 12 bits are the distance back minus 1 and whose high 4 bits
// are the length minus 3 of a copy from the output already written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Compresses the bytes on their own: no copy reaches before data.
std::vector<uint8_t> CompressLz77(const uint8_t* data, size_t size);
