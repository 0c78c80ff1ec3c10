// The colour-scheme file (".ovc"): 101 bytes, a 13-byte magic and then the
// 22 colours as little-endian COLORREFs, in file order: the ten depth
// fills, the ten depth texts, the selected folder, the current folder.
// Pure byte work; the file access sits in scheme_file_win.cpp. No window
// system here: builds natively too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "viewer/colours/colour_scheme.h"

const size_t kSchemeFileSize = 101;
const size_t kSchemeMagicSize = 13;
// "oRv7301IdKeY" and its terminating NUL.
extern const uint8_t kSchemeMagic[kSchemeMagicSize];

// The pieces a scheme file is written and read in, one system call each,
// in file order: the magic, the depth fills, the depth texts, the selected
// and the current folder's fill.
struct SchemeFilePiece {
    size_t offset;
    size_t size;
};
const int kSchemeFilePieceCount = 5;
extern const SchemeFilePiece kSchemeFilePieces[kSchemeFilePieceCount];

void EncodeSchemeFile(const ColourScheme& scheme, uint8_t out[kSchemeFileSize]);

// True only for all 13 bytes of the magic, so a file shorter than the
// magic, one of another letter case and one without the NUL do not match.
bool SchemeMagicMatches(const uint8_t* bytes, size_t size);

// Puts bytes that a scheme file holds from fileOffset on into the scheme,
// byte by byte: a file that ends inside a colour changes only that
// colour's low bytes. Bytes of the magic and past the 101 are ignored.
void ApplySchemeFileBytes(size_t fileOffset, const uint8_t* bytes, size_t count, ColourScheme* scheme);
