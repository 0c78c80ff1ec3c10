#include "viewer/about/wave_check.h"

#include <cstring>

namespace {

const size_t kChunkHeaderSize = 8;
const uint32_t kMinimumFormatSize = 16;

uint32_t ReadLittle32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

bool IsTag(const uint8_t* bytes, const char* tag)
{
    return std::memcmp(bytes, tag, 4) == 0;
}

} // namespace

bool IsCompleteWave(const uint8_t* data, size_t size)
{
    if (size < 12 || !IsTag(data, "RIFF") || !IsTag(data + 8, "WAVE"))
        return false;
    uint32_t riffSize = ReadLittle32(data + 4);
    if (riffSize < 4 || riffSize > size - kChunkHeaderSize)
        return false;
    const size_t end = kChunkHeaderSize + riffSize;

    bool format = false;
    // Chunks start on even offsets; a chunk of odd size is followed by a
    // pad byte, which the last chunk may leave out.
    for (size_t offset = 12; offset + kChunkHeaderSize <= end;) {
        const uint8_t* chunk = data + offset;
        uint32_t chunkSize = ReadLittle32(chunk + 4);
        if (chunkSize > end - offset - kChunkHeaderSize)
            return false;
        if (IsTag(chunk, "fmt ")) {
            if (chunkSize < kMinimumFormatSize)
                return false;
            format = true;
        } else if (IsTag(chunk, "data")) {
            // The player looks for the data after the format.
            return format;
        }
        offset += kChunkHeaderSize + chunkSize + (chunkSize & 1);
    }
    return false;
}
