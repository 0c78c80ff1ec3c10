// The 22 colours of a colour scheme in the form the colour dialog edits,
// and the two conversions between it and the settings block. No window
// system here: builds natively too.
#pragma once

#include <cstdint>

#include "viewer/base/settings.h"

// Every colour a COLORREF, 0x00BBGGRR.
struct ColourScheme {
    uint32_t selectedFolderFill;
    uint32_t currentFolderFill;
    uint32_t depthFill[kDepthColourCount];
    uint32_t depthText[kDepthColourCount];
};

// The block's red, green, blue triples become COLORREFs with a zero high
// byte; the two folder colours are copied whole.
ColourScheme fetchScheme(const Settings& settings);

// The block keeps three bytes of a depth colour, so its high byte is
// dropped; the folder colours are stored whole, high byte included.
void storeScheme(const ColourScheme& scheme, Settings* settings);
