// Checks a wave file held in memory before it is handed to the sound
// service, which is given no length and trusts the sizes written in the
// file. No window system here: builds natively too.
#pragma once

#include <cstddef>
#include <cstdint>

// True when the bytes hold a whole RIFF "WAVE" file: its declared length
// fits in them, and a format chunk of at least 16 bytes and, after it, a
// data chunk lie completely inside that length.
bool IsCompleteWave(const uint8_t* data, size_t size);
