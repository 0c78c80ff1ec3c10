// Writes the sample colour-scheme file that the setup installs,
// standard.ovc: the default scheme through the viewer's own codec, so the
// file and the codec cannot drift apart.
//
// usage: make_scheme OUTPUT
#include <cstdio>

#include "viewer/base/settings.h"
#include "viewer/colours/colour_scheme.h"
#include "viewer/colours/scheme_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_scheme OUTPUT\n");
        return 2;
    }
    uint8_t bytes[kSchemeFileSize];
    EncodeSchemeFile(fetchScheme(DefaultSettings()), bytes);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    bool written = std::fwrite(bytes, 1, sizeof bytes, out) == sizeof bytes;
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
