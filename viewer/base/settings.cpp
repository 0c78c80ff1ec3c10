#include "viewer/base/settings.h"

namespace {

const int32_t kDefaultViewMode = 4;
const int32_t kLastViewMode = 4;

// Offsets in the stored block; integers are little-endian.
enum : size_t {
    kMenuShownAt = 0,
    kToolbarShownAt = 1,
    kExplorerOpenAt = 2,
    kPlacementSynchronisedAt = 3,
    kViewModeAt = 4,
    kWindowRectAt = 8,
    kExplorerWidthAt = 24,
    kDepthFillAt = 28,
    kDepthTextAt = 58,
    kSelectedFolderFillAt = 88,
    kCurrentFolderFillAt = 92,
};

uint32_t ReadUint32(const uint8_t* at)
{
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

int32_t ReadInt32(const uint8_t* at)
{
    return static_cast<int32_t>(ReadUint32(at));
}

void WriteUint32(uint8_t* at, uint32_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
    at[2] = uint8_t(value >> 16);
    at[3] = uint8_t(value >> 24);
}

void WriteInt32(uint8_t* at, int32_t value)
{
    WriteUint32(at, static_cast<uint32_t>(value));
}

void ReadTriples(const uint8_t* at, RgbTriple* triples)
{
    for (int32_t i = 0; i < kDepthColourCount; ++i, at += 3)
        triples[i] = {at[0], at[1], at[2]};
}

void WriteTriples(uint8_t* at, const RgbTriple* triples)
{
    for (int32_t i = 0; i < kDepthColourCount; ++i, at += 3) {
        at[0] = triples[i].red;
        at[1] = triples[i].green;
        at[2] = triples[i].blue;
    }
}

int32_t DepthEntry(int32_t depth)
{
    int32_t entry = depth % kDepthColourCount;
    return entry < 0 ? entry + kDepthColourCount : entry;
}

} // namespace

Settings DefaultSettings()
{
    Settings s = {};
    s.menuShown = true;
    s.toolbarShown = true;
    s.explorerOpen = true;
    s.placementSynchronised = true;
    s.explorerViewMode = kDefaultViewMode;
    s.windowRect = {0, 0, 0, 0};
    s.explorerWidth = -1;
    const RgbTriple fills[kDepthColourCount] = {
        {0, 128, 64},  {0, 179, 0},     {186, 201, 1},  {217, 217, 0}, {240, 190, 0},
        {255, 149, 85}, {255, 129, 111}, {223, 122, 11}, {187, 94, 0},  {162, 81, 0},
    };
    for (int32_t i = 0; i < kDepthColourCount; ++i) {
        s.depthFill[i] = fills[i];
        s.depthText[i] = {40, 40, 220};
    }
    s.selectedFolderFill = 0x00B3B3FF;
    s.currentFolderFill = 0x00D7D700;
    return s;
}

bool DecodeSettings(const uint8_t* bytes, size_t size, Settings* out)
{
    if (bytes == nullptr || size != kSettingsBlockSize)
        return false;
    Settings s;
    s.menuShown = bytes[kMenuShownAt] != 0;
    s.toolbarShown = bytes[kToolbarShownAt] != 0;
    // The menu bar and the toolbar are never both hidden, and nothing could
    // bring either back if a block started that way.
    if (!s.menuShown && !s.toolbarShown)
        s.menuShown = true;
    s.explorerOpen = bytes[kExplorerOpenAt] != 0;
    s.placementSynchronised = bytes[kPlacementSynchronisedAt] != 0;
    s.explorerViewMode = ReadInt32(bytes + kViewModeAt);
    if (s.explorerViewMode < 0 || s.explorerViewMode > kLastViewMode)
        s.explorerViewMode = kDefaultViewMode;
    s.windowRect.left = ReadInt32(bytes + kWindowRectAt);
    s.windowRect.top = ReadInt32(bytes + kWindowRectAt + 4);
    s.windowRect.right = ReadInt32(bytes + kWindowRectAt + 8);
    s.windowRect.bottom = ReadInt32(bytes + kWindowRectAt + 12);
    s.explorerWidth = ReadInt32(bytes + kExplorerWidthAt);
    ReadTriples(bytes + kDepthFillAt, s.depthFill);
    ReadTriples(bytes + kDepthTextAt, s.depthText);
    s.selectedFolderFill = ReadUint32(bytes + kSelectedFolderFillAt);
    s.currentFolderFill = ReadUint32(bytes + kCurrentFolderFillAt);
    *out = s;
    return true;
}

void EncodeSettings(const Settings& settings, uint8_t out[kSettingsBlockSize])
{
    out[kMenuShownAt] = settings.menuShown ? 1 : 0;
    out[kToolbarShownAt] = settings.toolbarShown ? 1 : 0;
    out[kExplorerOpenAt] = settings.explorerOpen ? 1 : 0;
    out[kPlacementSynchronisedAt] = settings.placementSynchronised ? 1 : 0;
    WriteInt32(out + kViewModeAt, settings.explorerViewMode);
    WriteInt32(out + kWindowRectAt, settings.windowRect.left);
    WriteInt32(out + kWindowRectAt + 4, settings.windowRect.top);
    WriteInt32(out + kWindowRectAt + 8, settings.windowRect.right);
    WriteInt32(out + kWindowRectAt + 12, settings.windowRect.bottom);
    WriteInt32(out + kExplorerWidthAt, settings.explorerWidth);
    WriteTriples(out + kDepthFillAt, settings.depthFill);
    WriteTriples(out + kDepthTextAt, settings.depthText);
    WriteUint32(out + kSelectedFolderFillAt, settings.selectedFolderFill);
    WriteUint32(out + kCurrentFolderFillAt, settings.currentFolderFill);
}

uint32_t ColourOf(RgbTriple triple)
{
    return uint32_t(triple.red) | uint32_t(triple.green) << 8 | uint32_t(triple.blue) << 16;
}

uint32_t FillColour(const Settings& settings, int32_t depth)
{
    return ColourOf(settings.depthFill[DepthEntry(depth)]);
}

uint32_t TextColour(const Settings& settings, int32_t depth)
{
    return ColourOf(settings.depthText[DepthEntry(depth)]);
}
