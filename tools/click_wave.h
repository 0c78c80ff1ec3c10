// The key click that the about box plays for each typed letter, as a
// complete wave file: 16-bit mono PCM, a few tens of milliseconds of a
// sharp, quickly decaying burst. Written by the build (make_click).
#pragma once

#include <cstdint>
#include <vector>

const uint32_t kClickSampleRate = 22050;
const uint32_t kClickDurationMs = 30;

// The same bytes on every call.
std::vector<uint8_t> MakeClickWave();
