// Writes the about box's key click, "click.wav", for the package.
// usage: make_click OUTPUT_FILE
#include <cstdio>

#include "tools/click_wave.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_click OUTPUT_FILE\n");
        return 2;
    }
    std::vector<uint8_t> wave = MakeClickWave();
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    bool written = std::fwrite(wave.data(), 1, wave.size(), out) == wave.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
