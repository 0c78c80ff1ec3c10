// The key click of the about box: "click.wav" from the program's
// directory, read whole into memory.
#pragma once

#include <cstdint>
#include <vector>

// The whole file. A file that is missing, cannot be read or is no complete
// wave file ends the program through the fatal path.
std::vector<uint8_t> ReadClickSound(const char* programDirectory);
