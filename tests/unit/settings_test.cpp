#include "viewer/base/settings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/unit/hex_bytes.h"

namespace {

const char kDefaultBlockHex[] =
    "01 01 01 01 04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FF FF FF FF "
    "00 80 40 00 B3 00 BA C9 01 D9 D9 00 F0 BE 00 FF 95 55 FF 81 6F DF 7A 0B BB 5E 00 A2 51 00 "
    "28 28 DC 28 28 DC 28 28 DC 28 28 DC 28 28 DC 28 28 DC 28 28 DC 28 28 DC 28 28 DC 28 28 DC "
    "FF B3 B3 00 00 D7 D7 00";

std::vector<uint8_t> Encoded(const Settings& settings)
{
    std::vector<uint8_t> bytes(kSettingsBlockSize);
    EncodeSettings(settings, bytes.data());
    return bytes;
}

bool SameTriple(const RgbTriple& a, const RgbTriple& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Field by field, so that a codec fault shows which field went wrong.
void ExpectSameSettings(const Settings& actual, const Settings& expected)
{
    EXPECT_EQ(actual.menuShown, expected.menuShown);
    EXPECT_EQ(actual.toolbarShown, expected.toolbarShown);
    EXPECT_EQ(actual.explorerOpen, expected.explorerOpen);
    EXPECT_EQ(actual.placementSynchronised, expected.placementSynchronised);
    EXPECT_EQ(actual.explorerViewMode, expected.explorerViewMode);
    EXPECT_EQ(actual.windowRect.left, expected.windowRect.left);
    EXPECT_EQ(actual.windowRect.top, expected.windowRect.top);
    EXPECT_EQ(actual.windowRect.right, expected.windowRect.right);
    EXPECT_EQ(actual.windowRect.bottom, expected.windowRect.bottom);
    EXPECT_EQ(actual.explorerWidth, expected.explorerWidth);
    for (int i = 0; i < kDepthColourCount; ++i) {
        EXPECT_TRUE(SameTriple(actual.depthFill[i], expected.depthFill[i])) << "depthFill " << i;
        EXPECT_TRUE(SameTriple(actual.depthText[i], expected.depthText[i])) << "depthText " << i;
    }
    EXPECT_EQ(actual.selectedFolderFill, expected.selectedFolderFill);
    EXPECT_EQ(actual.currentFolderFill, expected.currentFolderFill);
}

// Every byte differs from the defaults, so a field left undecoded shows.
Settings Unusual()
{
    Settings s = DefaultSettings();
    s.menuShown = false;
    s.toolbarShown = true;
    s.explorerOpen = false;
    s.placementSynchronised = false;
    s.explorerViewMode = 2;
    s.windowRect = {-1200, -8, 1930, 1090};
    s.explorerWidth = 417;
    for (int i = 0; i < kDepthColourCount; ++i) {
        s.depthFill[i] = {uint8_t(10 * i + 1), uint8_t(10 * i + 2), uint8_t(10 * i + 3)};
        s.depthText[i] = {uint8_t(200 + i), uint8_t(150 + i), uint8_t(100 + i)};
    }
    s.selectedFolderFill = 0x00123456;
    s.currentFolderFill = 0x00FEDCBA;
    return s;
}

TEST(SettingsCodec, DefaultsEncodeToTheDocumentedBlock)
{
    std::vector<uint8_t> expected = FromHex(kDefaultBlockHex);
    ASSERT_EQ(expected.size(), kSettingsBlockSize);
    EXPECT_EQ(Encoded(DefaultSettings()), expected);
}

TEST(SettingsCodec, DocumentedBlockDecodesToTheDefaults)
{
    std::vector<uint8_t> block = FromHex(kDefaultBlockHex);
    Settings decoded = Unusual();
    ASSERT_TRUE(DecodeSettings(block.data(), block.size(), &decoded));
    ExpectSameSettings(decoded, DefaultSettings());
    // What the rest of the program reads from the defaults.
    EXPECT_TRUE(decoded.menuShown && decoded.toolbarShown && decoded.explorerOpen && decoded.placementSynchronised);
    EXPECT_EQ(decoded.explorerViewMode, 4);
    EXPECT_EQ(decoded.explorerWidth, -1);
    EXPECT_LE(decoded.windowRect.right, decoded.windowRect.left);
    EXPECT_EQ(decoded.selectedFolderFill, 0x00B3B3FFu);
    EXPECT_EQ(decoded.currentFolderFill, 0x00D7D700u);
}

TEST(SettingsCodec, FieldsSitAtTheirOffsetsLittleEndian)
{
    struct Case {
        const char* name;
        void (*change)(Settings*);
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"menu shown off", [](Settings* s) { s->menuShown = false; }, 0, {0}},
        {"toolbar shown off", [](Settings* s) { s->toolbarShown = false; }, 1, {0}},
        {"Explorer open off", [](Settings* s) { s->explorerOpen = false; }, 2, {0}},
        {"placement synchronised off", [](Settings* s) { s->placementSynchronised = false; }, 3, {0}},
        {"view mode", [](Settings* s) { s->explorerViewMode = 3; }, 4, {3, 0, 0, 0}},
        {"rectangle left", [](Settings* s) { s->windowRect.left = 0x01020304; }, 8, {4, 3, 2, 1}},
        {"rectangle top", [](Settings* s) { s->windowRect.top = -2; }, 12, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"rectangle right", [](Settings* s) { s->windowRect.right = 1024; }, 16, {0, 4, 0, 0}},
        {"rectangle bottom", [](Settings* s) { s->windowRect.bottom = 768; }, 20, {0, 3, 0, 0}},
        {"Explorer width", [](Settings* s) { s->explorerWidth = 300; }, 24, {0x2C, 1, 0, 0}},
        {"first depth fill", [](Settings* s) { s->depthFill[0] = {1, 2, 3}; }, 28, {1, 2, 3}},
        {"last depth fill", [](Settings* s) { s->depthFill[9] = {4, 5, 6}; }, 55, {4, 5, 6}},
        {"first depth text", [](Settings* s) { s->depthText[0] = {7, 8, 9}; }, 58, {7, 8, 9}},
        {"last depth text", [](Settings* s) { s->depthText[9] = {10, 11, 12}; }, 85, {10, 11, 12}},
        {"selected folder", [](Settings* s) { s->selectedFolderFill = 0x00332211; }, 88, {0x11, 0x22, 0x33, 0}},
        {"current folder", [](Settings* s) { s->currentFolderFill = 0x00665544; }, 92, {0x44, 0x55, 0x66, 0}},
    };
    const std::vector<uint8_t> defaults = Encoded(DefaultSettings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s = DefaultSettings();
        c.change(&s);
        std::vector<uint8_t> expected = defaults;
        std::memcpy(expected.data() + c.offset, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(Encoded(s), expected);
    }
}

TEST(SettingsCodec, RoundTrips)
{
    struct Case {
        const char* name;
        Settings settings;
    };
    // The menu bar stays on: the two bars are never both off.
    Settings allOff = DefaultSettings();
    allOff.toolbarShown = allOff.explorerOpen = allOff.placementSynchronised = false;
    allOff.explorerViewMode = 0;
    Settings extremes = Unusual();
    extremes.windowRect = {INT32_MIN, INT32_MAX, -1, 0};
    extremes.explorerWidth = INT32_MAX;
    extremes.depthFill[3] = {255, 255, 255};
    extremes.depthText[7] = {0, 0, 0};
    // The folder colours are kept whole, high byte included.
    extremes.selectedFolderFill = 0xFF000000;
    extremes.currentFolderFill = 0xFFFFFFFF;
    const Case cases[] = {
        {"defaults", DefaultSettings()},
        {"every field changed", Unusual()},
        {"all other flags off, default view", allOff},
        {"extreme numbers", extremes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = Encoded(c.settings);
        Settings decoded = DefaultSettings();
        ASSERT_TRUE(DecodeSettings(bytes.data(), bytes.size(), &decoded));
        ExpectSameSettings(decoded, c.settings);
        EXPECT_EQ(Encoded(decoded), bytes);
    }
}

TEST(SettingsCodec, OnlyAWholeBlockDecodes)
{
    struct Case {
        const char* name;
        size_t size;
        bool present;
    };
    const Case cases[] = {
        {"empty", 0, true},        {"one byte", 1, true},      {"one byte short", 95, true},
        {"one byte over", 97, true}, {"twice the size", 192, true}, {"no data", kSettingsBlockSize, false},
    };
    std::vector<uint8_t> source = Encoded(Unusual());
    source.resize(200, 0xAB);
    const std::vector<uint8_t> untouched = Encoded(DefaultSettings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings out = DefaultSettings();
        EXPECT_FALSE(DecodeSettings(c.present ? source.data() : nullptr, c.size, &out));
        EXPECT_EQ(Encoded(out), untouched);
    }
}

TEST(SettingsCodec, FlagBytesOtherThanZeroReadAsTrue)
{
    for (uint8_t flag : {uint8_t(2), uint8_t(0x80), uint8_t(0xFF)}) {
        SCOPED_TRACE(int(flag));
        std::vector<uint8_t> block = Encoded(DefaultSettings());
        block[0] = block[1] = block[2] = block[3] = flag;
        Settings s = {};
        ASSERT_TRUE(DecodeSettings(block.data(), block.size(), &s));
        EXPECT_TRUE(s.menuShown && s.toolbarShown && s.explorerOpen && s.placementSynchronised);
        std::vector<uint8_t> written = Encoded(s);
        EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.begin() + 4), std::vector<uint8_t>(4, 1));
    }
}

TEST(SettingsCodec, BothBarsHiddenReadsWithTheMenuBar)
{
    struct Case {
        uint8_t menuByte;
        uint8_t toolbarByte;
        bool menuShown;
        bool toolbarShown;
    };
    const Case cases[] = {{0, 0, true, false}, {0, 1, false, true}, {1, 0, true, false}, {1, 1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.menuByte) + " " + std::to_string(c.toolbarByte));
        std::vector<uint8_t> block = Encoded(Unusual());
        block[0] = c.menuByte;
        block[1] = c.toolbarByte;
        Settings s = {};
        ASSERT_TRUE(DecodeSettings(block.data(), block.size(), &s));
        EXPECT_EQ(s.menuShown, c.menuShown);
        EXPECT_EQ(s.toolbarShown, c.toolbarShown);
        // Nothing else moves.
        std::vector<uint8_t> written = Encoded(s);
        EXPECT_EQ(std::vector<uint8_t>(written.begin() + 2, written.end()),
                  std::vector<uint8_t>(block.begin() + 2, block.end()));
    }
}

TEST(SettingsCodec, ViewModeOutsideItsRangeReadsAsDetails)
{
    struct Case {
        int32_t stored;
        int32_t decoded;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {4, 4}, {5, 4}, {-1, 4}, {INT32_MAX, 4}, {INT32_MIN, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Settings s = DefaultSettings();
        s.explorerViewMode = c.stored;
        std::vector<uint8_t> block = Encoded(s);
        Settings decoded = {};
        ASSERT_TRUE(DecodeSettings(block.data(), block.size(), &decoded));
        EXPECT_EQ(decoded.explorerViewMode, c.decoded);
    }
}

TEST(SettingsColours, DepthsRepeatEveryTenLevels)
{
    Settings s = Unusual();
    struct Case {
        int32_t depth;
        int entry;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {9, 9}, {10, 0}, {12, 2}, {19, 9}, {20, 0}, {1073741823, 3},
                          {-1, 9}, {-10, 0}, {INT32_MIN, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        const RgbTriple& fill = s.depthFill[c.entry];
        const RgbTriple& text = s.depthText[c.entry];
        EXPECT_EQ(FillColour(s, c.depth), uint32_t(fill.red | fill.green << 8 | fill.blue << 16));
        EXPECT_EQ(TextColour(s, c.depth), uint32_t(text.red | text.green << 8 | text.blue << 16));
    }
}

TEST(SettingsColours, DefaultColoursAsColorref)
{
    Settings s = DefaultSettings();
    const uint32_t fills[] = {0x00408000, 0x0000B300, 0x0001C9BA, 0x0000D9D9, 0x0000BEF0,
                              0x005595FF, 0x006F81FF, 0x000B7ADF, 0x00005EBB, 0x000051A2};
    for (int32_t depth = 0; depth < 10; ++depth) {
        SCOPED_TRACE(depth);
        EXPECT_EQ(FillColour(s, depth), fills[depth]);
        EXPECT_EQ(TextColour(s, depth), 0x00DC2828u);
    }
    EXPECT_EQ(FillColour(s, 12), 0x0001C9BAu);
    EXPECT_EQ(TextColour(s, 12), 0x00DC2828u);
}

} // namespace
