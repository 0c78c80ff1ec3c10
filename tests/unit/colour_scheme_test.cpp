// The colour scheme's two stored forms: the colour part of the settings
// block and the ".ovc" scheme file, with their exact bytes.
#include "viewer/colours/colour_scheme.h"
#include "viewer/colours/scheme_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/unit/hex_bytes.h"

namespace {

// Bytes 28 to 95 of the default settings block.
const char kDefaultColourPartHex[] =
    "00 80 40 00 b3 00 ba c9 01 d9 d9 00 f0 be 00 ff 95 55 ff 81 6f df 7a 0b bb 5e 00 a2 51 00 "
    "28 28 dc 28 28 dc 28 28 dc 28 28 dc 28 28 dc 28 28 dc 28 28 dc 28 28 dc 28 28 dc 28 28 dc "
    "ff b3 b3 00 00 d7 d7 00";

// The default scheme as a file: magic, depth fills, depth texts, selected,
// current, every colour a little-endian COLORREF.
const char kDefaultFileHex[] =
    "6f 52 76 37 33 30 31 49 64 4b 65 59 00 "
    "00 80 40 00 00 b3 00 00 ba c9 01 00 d9 d9 00 00 f0 be 00 00 "
    "ff 95 55 00 ff 81 6f 00 df 7a 0b 00 bb 5e 00 00 a2 51 00 00 "
    "28 28 dc 00 28 28 dc 00 28 28 dc 00 28 28 dc 00 28 28 dc 00 "
    "28 28 dc 00 28 28 dc 00 28 28 dc 00 28 28 dc 00 28 28 dc 00 "
    "ff b3 b3 00 00 d7 d7 00";

const uint32_t kDefaultDepthFills[kDepthColourCount] = {0x00408000, 0x0000B300, 0x0001C9BA, 0x0000D9D9,
                                                        0x0000BEF0, 0x005595FF, 0x006F81FF, 0x000B7ADF,
                                                        0x00005EBB, 0x000051A2};

std::vector<uint8_t> ColourPart(const Settings& settings)
{
    uint8_t block[kSettingsBlockSize];
    EncodeSettings(settings, block);
    return std::vector<uint8_t>(block + 28, block + kSettingsBlockSize);
}

std::vector<uint8_t> FileOf(const ColourScheme& scheme)
{
    std::vector<uint8_t> bytes(kSchemeFileSize);
    EncodeSchemeFile(scheme, bytes.data());
    return bytes;
}

// Every colour its own, with high bytes set, so a colour that lands in the
// wrong place or loses its high byte shows.
ColourScheme Distinct()
{
    ColourScheme s;
    s.selectedFolderFill = 0xA1B2C3D4;
    s.currentFolderFill = 0x01020304;
    for (uint32_t i = 0; i < kDepthColourCount; ++i) {
        s.depthFill[i] = 0x10000000 * (i + 1) + 0x00101010 * i + 0x0A0B0C;
        s.depthText[i] = 0x05000000 * (i + 1) + 0x00030507 * (i + 1);
    }
    return s;
}

void ExpectSameScheme(const ColourScheme& actual, const ColourScheme& expected)
{
    EXPECT_EQ(actual.selectedFolderFill, expected.selectedFolderFill);
    EXPECT_EQ(actual.currentFolderFill, expected.currentFolderFill);
    for (int i = 0; i < kDepthColourCount; ++i) {
        EXPECT_EQ(actual.depthFill[i], expected.depthFill[i]) << "depthFill " << i;
        EXPECT_EQ(actual.depthText[i], expected.depthText[i]) << "depthText " << i;
    }
}

TEST(ColourScheme, FetchTurnsTheDefaultBlockIntoTheDefaultColours)
{
    ASSERT_EQ(ColourPart(DefaultSettings()), FromHex(kDefaultColourPartHex));
    ColourScheme scheme = fetchScheme(DefaultSettings());
    for (int i = 0; i < kDepthColourCount; ++i) {
        EXPECT_EQ(scheme.depthFill[i], kDefaultDepthFills[i]) << i;
        EXPECT_EQ(scheme.depthText[i], 0x00DC2828u) << i;
    }
    EXPECT_EQ(scheme.selectedFolderFill, 0x00B3B3FFu);
    EXPECT_EQ(scheme.currentFolderFill, 0x00D7D700u);
}

TEST(ColourScheme, StoreWritesTriplesAndWholeFolderColours)
{
    Settings settings = DefaultSettings();
    storeScheme(Distinct(), &settings);
    std::vector<uint8_t> part = ColourPart(settings);
    // Depth fill 0 is 0x100A0B0C: red 0C, green 0B, blue 0A, high byte gone.
    const std::vector<uint8_t> firstFill = {0x0C, 0x0B, 0x0A};
    EXPECT_EQ(std::vector<uint8_t>(part.begin(), part.begin() + 3), firstFill);
    // Depth text 9 is 0x321E3246 at block offset 58 + 27.
    const std::vector<uint8_t> lastText = {0x46, 0x32, 0x1E};
    EXPECT_EQ(std::vector<uint8_t>(part.begin() + 57, part.begin() + 60), lastText);
    const std::vector<uint8_t> folders = {0xD4, 0xC3, 0xB2, 0xA1, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(std::vector<uint8_t>(part.begin() + 60, part.end()), folders);

    // Back again: depth colours without their high bytes, folder colours whole.
    ColourScheme fetched = fetchScheme(settings);
    ColourScheme expected = Distinct();
    for (int i = 0; i < kDepthColourCount; ++i) {
        expected.depthFill[i] &= 0x00FFFFFF;
        expected.depthText[i] &= 0x00FFFFFF;
    }
    ExpectSameScheme(fetched, expected);

    // The rest of the block is not touched.
    uint8_t before[kSettingsBlockSize];
    uint8_t after[kSettingsBlockSize];
    EncodeSettings(DefaultSettings(), before);
    EncodeSettings(settings, after);
    EXPECT_EQ(std::memcmp(before, after, 28), 0);
}

TEST(SchemeFile, DefaultSchemeEncodesToItsBytes)
{
    EXPECT_EQ(FileOf(fetchScheme(DefaultSettings())), FromHex(kDefaultFileHex));
}

TEST(SchemeFile, FileOrderDiffersFromTheRecordOrder)
{
    std::vector<uint8_t> file = FileOf(Distinct());
    ASSERT_EQ(file.size(), 101u);
    EXPECT_EQ(std::memcmp(file.data(), "oRv7301IdKeY\0", 13), 0);
    struct Case {
        const char* name;
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"depth fill 0", 13, {0x0C, 0x0B, 0x0A, 0x10}},
        {"depth fill 9", 49, {0x9C, 0x9B, 0x9A, 0xA0}},
        {"depth text 0", 53, {0x07, 0x05, 0x03, 0x05}},
        {"depth text 9", 89, {0x46, 0x32, 0x1E, 0x32}},
        {"selected folder", 93, {0xD4, 0xC3, 0xB2, 0xA1}},
        {"current folder", 97, {0x04, 0x03, 0x02, 0x01}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::vector<uint8_t>(file.begin() + c.offset, file.begin() + c.offset + 4), c.bytes);
    }
}

TEST(SchemeFile, OnlyTheExactMagicMatches)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool matches;
    };
    const Case cases[] = {
        {"the magic", std::string("oRv7301IdKeY\0", 13), true},
        {"the magic and more", std::string("oRv7301IdKeY\0xyz", 16), true},
        {"other letter case", std::string("orv7301idkey\0", 13), false},
        {"no NUL", "oRv7301IdKeYZ", false},
        {"twelve bytes", "oRv7301IdKeY", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SchemeMagicMatches(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.matches);
    }
}

TEST(SchemeFile, AFileThatEndsEarlyChangesTheColoursUpToItsEnd)
{
    const ColourScheme before = fetchScheme(DefaultSettings());
    const ColourScheme file = Distinct();
    const std::vector<uint8_t> bytes = FileOf(file);
    struct Case {
        const char* name;
        size_t length;
        void (*expect)(ColourScheme* expected, const ColourScheme& file);
    };
    const Case cases[] = {
        {"magic only", 13, [](ColourScheme*, const ColourScheme&) {}},
        {"one byte of depth fill 0", 14,
         [](ColourScheme* e, const ColourScheme& f) {
             e->depthFill[0] = (e->depthFill[0] & 0xFFFFFF00) | (f.depthFill[0] & 0xFF);
         }},
        {"60 bytes: the fills and 7 bytes of the texts", 60,
         [](ColourScheme* e, const ColourScheme& f) {
             std::memcpy(e->depthFill, f.depthFill, sizeof e->depthFill);
             e->depthText[0] = f.depthText[0];
             e->depthText[1] = (e->depthText[1] & 0xFF000000) | (f.depthText[1] & 0x00FFFFFF);
         }},
        {"up to the selected folder", 93,
         [](ColourScheme* e, const ColourScheme& f) {
             std::memcpy(e->depthFill, f.depthFill, sizeof e->depthFill);
             std::memcpy(e->depthText, f.depthText, sizeof e->depthText);
         }},
        {"all but the current folder", 97,
         [](ColourScheme* e, const ColourScheme& f) {
             std::memcpy(e->depthFill, f.depthFill, sizeof e->depthFill);
             std::memcpy(e->depthText, f.depthText, sizeof e->depthText);
             e->selectedFolderFill = f.selectedFolderFill;
         }},
        {"whole", 101, [](ColourScheme* e, const ColourScheme& f) { *e = f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColourScheme loaded = before;
        ApplySchemeFileBytes(13, bytes.data() + 13, c.length - 13, &loaded);
        ColourScheme expected = before;
        c.expect(&expected, file);
        ExpectSameScheme(loaded, expected);
    }

    // Bytes past the 101 and bytes of the magic are ignored.
    std::vector<uint8_t> longer = bytes;
    longer.resize(140, 0xEE);
    ColourScheme loaded = before;
    ApplySchemeFileBytes(0, longer.data(), longer.size(), &loaded);
    ExpectSameScheme(loaded, file);
}

TEST(SchemeFile, PiecesCoverTheFileInOrder)
{
    size_t next = 0;
    for (const SchemeFilePiece& piece : kSchemeFilePieces) {
        EXPECT_EQ(piece.offset, next);
        next = piece.offset + piece.size;
    }
    EXPECT_EQ(next, kSchemeFileSize);
    EXPECT_EQ(kSchemeFilePieces[1].size, 40u);
    EXPECT_EQ(kSchemeFilePieces[3].size, 4u);
}

} // namespace
