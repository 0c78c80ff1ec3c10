#include "viewer/colours/scheme_file.h"

#include <cstring>

const uint8_t kSchemeMagic[kSchemeMagicSize] = {'o', 'R', 'v', '7', '3', '0', '1', 'I', 'd', 'K', 'e', 'Y', 0};

const SchemeFilePiece kSchemeFilePieces[kSchemeFilePieceCount] = {
    {0, kSchemeMagicSize}, {13, 40}, {53, 40}, {93, 4}, {97, 4},
};

namespace {

const int32_t kFileColourCount = 2 * kDepthColourCount + 2;

// The scheme's colours in the order the file holds them.
void FileOrder(ColourScheme* scheme, uint32_t* colours[kFileColourCount])
{
    int32_t n = 0;
    for (int32_t i = 0; i < kDepthColourCount; ++i)
        colours[n++] = &scheme->depthFill[i];
    for (int32_t i = 0; i < kDepthColourCount; ++i)
        colours[n++] = &scheme->depthText[i];
    colours[n++] = &scheme->selectedFolderFill;
    colours[n] = &scheme->currentFolderFill;
}

} // namespace

void EncodeSchemeFile(const ColourScheme& scheme, uint8_t out[kSchemeFileSize])
{
    std::memcpy(out, kSchemeMagic, kSchemeMagicSize);
    ColourScheme copy = scheme;
    uint32_t* colours[kFileColourCount];
    FileOrder(&copy, colours);
    uint8_t* at = out + kSchemeMagicSize;
    for (uint32_t* colour : colours) {
        for (int shift = 0; shift < 32; shift += 8)
            *at++ = uint8_t(*colour >> shift);
    }
}

bool SchemeMagicMatches(const uint8_t* bytes, size_t size)
{
    return size >= kSchemeMagicSize && std::memcmp(bytes, kSchemeMagic, kSchemeMagicSize) == 0;
}

void ApplySchemeFileBytes(size_t fileOffset, const uint8_t* bytes, size_t count, ColourScheme* scheme)
{
    uint32_t* colours[kFileColourCount];
    FileOrder(scheme, colours);
    for (size_t i = 0; i < count; ++i) {
        size_t at = fileOffset + i;
        if (at < kSchemeMagicSize || at >= kSchemeFileSize)
            continue;
        size_t colourByte = at - kSchemeMagicSize;
        uint32_t* colour = colours[colourByte / 4];
        int shift = int(colourByte % 4) * 8;
        *colour = (*colour & ~(uint32_t(0xFF) << shift)) | uint32_t(bytes[i]) << shift;
    }
}
