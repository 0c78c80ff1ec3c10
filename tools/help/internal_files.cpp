#include "tools/help/internal_files.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "tools/help/btree.h"
#include "tools/help/context_hash.h"
#include "tools/help/text_encoding.h"
#include "tools/help/topic_file.h"

namespace {

const uint16_t kSystemMagic = 0x036C;
const uint16_t kVersionMinor = 33; // the 32-bit help programs' format
const uint16_t kVersionMajor = 1;
const uint16_t kLz77Blocks4k = 4;

enum SystemRecord : uint16_t {
    kTitle = 1,
    kCopyright = 2,
    kContents = 3,
    kMacro = 4,
    kWindow = 6,
    kContentsFile = 10,
};

const uint16_t kTreeFlags = 0x0002;
const uint16_t kTreePage = 2048;

void Record(ByteWriter& out, uint16_t type, const Bytes& data)
{
    out.U16(type);
    out.U16(static_cast<uint32_t>(data.size()));
    out.Raw(data);
}

Bytes StringZ(const std::string& text)
{
    ByteWriter out;
    out.StringZ(text);
    return out.Take();
}

Bytes U32Bytes(uint32_t value)
{
    ByteWriter out;
    out.U32(value);
    return out.Take();
}

// The window "main" with the help's title as caption: help programs then
// name their window after the help file rather than after themselves.
Bytes MainWindow(const std::string& caption)
{
    const uint16_t kTypeValid = 0x0001, kNameValid = 0x0002, kCaptionValid = 0x0004;
    ByteWriter out;
    out.U16(kTypeValid | kNameValid | kCaptionValid);
    out.FixedString("primary", 10);
    out.FixedString("main", 9);
    out.FixedString(caption.substr(0, 50), 51);
    out.Zeros(5 * 2); // position, size and show state: the program's defaults
    out.Zeros(2 * 4); // colours: the program's defaults
    return out.Take();
}

void CheckOffsets(const HelpDocument& document, const std::vector<uint32_t>& topicOffsets)
{
    if (topicOffsets.size() != document.topics.size())
        throw std::runtime_error("topic positions do not match the topics");
}

} // namespace

Bytes SystemFile(const HelpDocument& document, uint32_t contentsOffset, const std::string& contentsFileName)
{
    ByteWriter out;
    out.U16(kSystemMagic);
    out.U16(kVersionMinor);
    out.U16(kVersionMajor);
    out.U32(0); // no build time: the same source gives the same file
    out.U16(kLz77Blocks4k);
    Record(out, kTitle, StringZ(document.title));
    if (!document.copyright.empty())
        Record(out, kCopyright, StringZ(document.copyright));
    Record(out, kContents, U32Bytes(contentsOffset));
    Record(out, kMacro, StringZ("BrowseButtons()"));
    Record(out, kWindow, MainWindow(document.title));
    Record(out, kContentsFile, StringZ(contentsFileName));
    return out.Take();
}

Bytes FontFile()
{
    struct FontSpec {
        uint8_t attributes; // 1 bold, 2 italic, 4 underline
        uint8_t halfPoints;
        uint8_t red, green, blue;
    };
    // In HelpFont order.
    const FontSpec fonts[] = {
        {0, 20, 0, 0, 0},    // body: 10 points
        {1, 28, 0, 0, 128},  // heading: 14 points bold, dark blue
        {1, 20, 0, 0, 0},    // bold body text
    };
    const uint16_t kFaceWidth = 32;
    const uint8_t kFamilySwiss = 3;
    const std::string face = "Arial";
    const uint16_t count = sizeof fonts / sizeof fonts[0];

    ByteWriter out;
    out.U16(1);                  // face names
    out.U16(count);              // descriptors
    out.U16(8);                  // face names start right after this header
    out.U16(8 + kFaceWidth);     // descriptors follow them
    out.FixedString(face, kFaceWidth);
    for (const FontSpec& font : fonts) {
        out.U8(font.attributes);
        out.U8(font.halfPoints);
        out.U8(kFamilySwiss);
        out.U16(0); // face name 0
        out.U8(font.red);
        out.U8(font.green);
        out.U8(font.blue);
        out.Zeros(3); // background: unused
    }
    return out.Take();
}

Bytes ContextFile(const HelpDocument& document, const std::vector<uint32_t>& topicOffsets)
{
    CheckOffsets(document, topicOffsets);
    // Ordered by the hash read as a signed number, as the readers compare.
    std::map<int32_t, uint32_t> byHash;
    for (size_t t = 0; t < document.topics.size(); ++t)
        byHash[ContextHash(document.topics[t].context)] = topicOffsets[t];
    std::vector<BTreeEntry> entries;
    for (const auto& [hash, offset] : byHash) {
        BTreeEntry entry;
        entry.key = U32Bytes(static_cast<uint32_t>(hash));
        entry.value = U32Bytes(offset);
        entries.push_back(entry);
    }
    return BuildBTree({kTreeFlags, kTreePage, "L4"}, entries);
}

Bytes ContextMapFile(const HelpDocument& document, const std::vector<uint32_t>& topicOffsets)
{
    CheckOffsets(document, topicOffsets);
    std::map<int32_t, uint32_t> byNumber;
    for (size_t t = 0; t < document.topics.size(); ++t)
        for (int32_t number : document.topics[t].mapNumbers)
            byNumber[number] = topicOffsets[t];
    if (byNumber.size() > 0x7FFF)
        throw std::runtime_error("too many context numbers");
    ByteWriter out;
    out.U16(static_cast<uint32_t>(byNumber.size()));
    for (const auto& [number, offset] : byNumber) {
        out.I32(number);
        out.U32(offset);
    }
    return out.Take();
}

Bytes TitleFile(const HelpDocument& document, const std::vector<uint32_t>& topicOffsets)
{
    CheckOffsets(document, topicOffsets);
    std::map<uint32_t, std::string> byOffset;
    for (size_t t = 0; t < document.topics.size(); ++t)
        byOffset[topicOffsets[t]] = document.topics[t].title;
    std::vector<BTreeEntry> entries;
    for (const auto& [offset, title] : byOffset)
        entries.push_back({U32Bytes(offset), StringZ(title)});
    return BuildBTree({kTreeFlags, kTreePage, "Lz"}, entries);
}

KeywordFiles KeywordIndex(const HelpDocument& document, const std::vector<uint32_t>& topicOffsets)
{
    CheckOffsets(document, topicOffsets);
    struct Keyword {
        std::string text; // as first written
        std::vector<uint32_t> topics;
    };
    // Keywords are ordered and told apart without the case of their letters.
    std::map<std::string, Keyword> keywords;
    for (size_t t = 0; t < document.topics.size(); ++t) {
        for (const std::string& text : document.topics[t].keywords) {
            Keyword& keyword = keywords[AsciiLowerCase(text)];
            if (keyword.text.empty())
                keyword.text = text;
            keyword.topics.push_back(topicOffsets[t]);
        }
    }
    ByteWriter data;
    std::vector<BTreeEntry> entries;
    for (const auto& [folded, keyword] : keywords) {
        if (keyword.topics.size() > 0x7FFF)
            throw std::runtime_error("keyword \"" + keyword.text + "\" names too many topics");
        BTreeEntry entry;
        entry.key = StringZ(keyword.text);
        ByteWriter value;
        value.U16(static_cast<uint32_t>(keyword.topics.size()));
        value.U32(static_cast<uint32_t>(data.Size()));
        entry.value = value.Take();
        entries.push_back(entry);
        for (uint32_t offset : keyword.topics)
            data.U32(offset);
    }
    KeywordFiles files;
    std::vector<BTreeLeaf> leaves;
    files.tree = BuildBTree({kTreeFlags, kTreePage, "F24"}, entries, &leaves);
    files.data = data.Take();
    ByteWriter map;
    for (const BTreeLeaf& leaf : leaves) {
        map.U32(leaf.firstEntry);
        map.U16(leaf.page);
    }
    files.map = map.Take();
    return files;
}
