// Little-endian byte output for the help file's binary structures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<uint8_t>;

class ByteWriter {
public:
    void U8(uint32_t value) { bytes_.push_back(static_cast<uint8_t>(value)); }
    void U16(uint32_t value)
    {
        U8(value);
        U8(value >> 8);
    }
    void U32(uint32_t value)
    {
        U16(value);
        U16(value >> 16);
    }
    void I16(int32_t value) { U16(static_cast<uint32_t>(value)); }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    // The text and its terminating NUL.
    void StringZ(const std::string& text)
    {
        Raw(text);
        U8(0);
    }
    // The text in a field of fixed width, padded with NULs; the caller
    // makes sure that it fits.
    void FixedString(const std::string& text, size_t width)
    {
        Raw(text);
        Zeros(width - text.size());
    }
    void Raw(const std::string& text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
    void Raw(const Bytes& data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }

    // Overwrites a 32-bit value written earlier.
    void PatchU32(size_t offset, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }

    size_t Size() const { return bytes_.size(); }
    const Bytes& Data() const { return bytes_; }
    Bytes Take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};
