// The viewer's persistent options as typed values, and their 96-byte stored
// form (the registry value "userdata"). Pure functions only; the registry
// access sits in frame/settings_win.cpp. No window system here: builds natively too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "viewer/base/geometry.h"

// A depth colour as the block stores it: three bytes, red first.
struct RgbTriple {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

const size_t kSettingsBlockSize = 96;
const int32_t kDepthColourCount = 10;

// Fields in the order of the stored block.
struct Settings {
    bool menuShown;
    bool toolbarShown;
    bool explorerOpen;
    bool placementSynchronised;
    int32_t explorerViewMode; // 0 default view ... 4 details
    Rect32 windowRect;        // screen coordinates; right <= left: none saved
    int32_t explorerWidth;    // -1: not known
    RgbTriple depthFill[kDepthColourCount];
    RgbTriple depthText[kDepthColourCount];
    uint32_t selectedFolderFill; // COLORREF, 0x00BBGGRR
    uint32_t currentFolderFill;  // COLORREF, 0x00BBGGRR
};

Settings DefaultSettings();

// Only a block of exactly kSettingsBlockSize bytes decodes; for any other
// size this returns false and leaves *out untouched, and the caller keeps
// the defaults. A flag byte other than 0 reads as true (it is written back
// as 1); a block with both bar flags 0 reads with the menu bar shown. A
// view mode outside 0 to 4 reads as the default, 4, because the Explorer
// companion turns the mode into menu and window command ids.
bool DecodeSettings(const uint8_t* bytes, size_t size, Settings* out);
void EncodeSettings(const Settings& settings, uint8_t out[kSettingsBlockSize]);

// The COLORREF of a folder at this depth: entry depth mod 10, so depth 12
// takes entry 2. A negative depth wraps the same way instead of indexing
// before the table.
uint32_t FillColour(const Settings& settings, int32_t depth);
uint32_t TextColour(const Settings& settings, int32_t depth);

uint32_t ColourOf(RgbTriple triple);
