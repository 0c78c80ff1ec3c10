#include "tests/help/hlp_reader.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace hlp {

namespace {

// Bounds-checked little-endian reading; every overrun is a format error
// that names what was being read.
class Cursor {
public:
    Cursor(const uint8_t* data, size_t size, std::string what) : data_(data), size_(size), what_(std::move(what)) {}
    Cursor(const Bytes& bytes, std::string what) : Cursor(bytes.data(), bytes.size(), std::move(what)) {}

    uint8_t U8() { return *Take(1); }
    uint16_t U16()
    {
        const uint8_t* p = Take(2);
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }
    uint32_t U32()
    {
        const uint8_t* p = Take(4);
        return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
               static_cast<uint32_t>(p[3]) << 24;
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    std::string StringZ()
    {
        const void* end = std::memchr(data_ + pos_, 0, size_ - pos_);
        if (!end)
            throw FormatError(what_ + ": string without its NUL at " + std::to_string(pos_));
        const size_t length = static_cast<const uint8_t*>(end) - (data_ + pos_);
        std::string text(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length + 1;
        return text;
    }
    // A NUL-padded string in a field of fixed width.
    std::string Fixed(size_t width)
    {
        const uint8_t* p = Take(width);
        size_t length = 0;
        while (length < width && p[length])
            ++length;
        return std::string(reinterpret_cast<const char*>(p), length);
    }
    Bytes Raw(size_t count)
    {
        const uint8_t* p = Take(count);
        return Bytes(p, p + count);
    }
    void Skip(size_t count) { Take(count); }

    // The compressed number forms of text records: the lowest bit says
    // whether the long form follows.
    uint16_t CompressedUnsignedShort()
    {
        if (data_[Peek()] & 1)
            return static_cast<uint16_t>(U16() >> 1);
        return static_cast<uint16_t>(U8() >> 1);
    }
    int16_t CompressedShort()
    {
        if (data_[Peek()] & 1)
            return static_cast<int16_t>((U16() >> 1) - 0x4000);
        return static_cast<int16_t>((U8() >> 1) - 0x40);
    }
    int32_t CompressedLong()
    {
        if (data_[Peek()] & 1)
            return static_cast<int32_t>((U32() >> 1) - 0x40000000u);
        return static_cast<int32_t>(U16() >> 1) - 0x4000;
    }

    size_t Position() const { return pos_; }
    size_t Left() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ == size_; }
    const std::string& What() const { return what_; }

private:
    size_t Peek() const
    {
        if (pos_ >= size_)
            throw FormatError(what_ + ": ends early at " + std::to_string(pos_));
        return pos_;
    }
    const uint8_t* Take(size_t count)
    {
        if (count > size_ - pos_)
            throw FormatError(what_ + ": ends early, " + std::to_string(count) + " bytes wanted at " +
                              std::to_string(pos_) + " of " + std::to_string(size_));
        const uint8_t* p = data_ + pos_;
        pos_ += count;
        return p;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    std::string what_;
};

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// A key for a message: its text, or its bytes in hexadecimal.
std::string Printable(const Bytes& key)
{
    bool text = true;
    for (uint8_t c : key)
        text = text && c >= 0x20 && c < 0x7F;
    if (text)
        return "\"" + std::string(key.begin(), key.end()) + "\"";
    std::string hex;
    for (uint8_t c : key) {
        char digits[4];
        std::snprintf(digits, sizeof digits, "%02X", c);
        hex += digits;
    }
    return hex;
}

Bytes LongBytes(uint32_t value)
{
    return Bytes{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                 static_cast<uint8_t>(value >> 24)};
}

uint32_t LongOf(const Bytes& bytes)
{
    Cursor cursor(bytes, "value");
    return cursor.U32();
}

int CompareBytes(const Bytes& a, const Bytes& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end())   ? -1
           : std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end()) ? 1
                                                                                   : 0;
}

int CompareSignedLongs(const Bytes& a, const Bytes& b)
{
    const int32_t x = static_cast<int32_t>(LongOf(a));
    const int32_t y = static_cast<int32_t>(LongOf(b));
    return x < y ? -1 : x > y ? 1 : 0;
}

const uint32_t kNone = 0xFFFFFFFF;

} // namespace

int32_t ContextIdHash(const std::string& id)
{
    // The table of the format's description: the value each byte adds.
    static const uint8_t kTable[256] = {
        0x00, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF,
        0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF,
        0xF0, 0x0B, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0x0C, 0xFF,
        0x0A, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
        0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
        0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0D,
        0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
        0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
        0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
        0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
        0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F,
        0x80, 0x81, 0x82, 0x83, 0x0B, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x8E, 0x8F,
        0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0x9B, 0x9C, 0x9D, 0x9E, 0x9F,
        0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF,
        0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF,
        0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF,
    };
    int32_t hash = 0;
    for (unsigned char c : id)
        hash = static_cast<int32_t>(static_cast<uint32_t>(hash) * 43u +
                                    static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(kTable[c]))));
    return hash;
}

Bytes DecompressLz77(const uint8_t* data, size_t size)
{
    Bytes out;
    size_t i = 0;
    while (i < size) {
        const uint8_t flags = data[i++];
        for (int bit = 0; bit < 8 && i < size; ++bit) {
            if (flags & (1 << bit)) {
                if (i + 2 > size)
                    throw FormatError("LZ77: a copy code is cut off");
                const unsigned code = data[i] | data[i + 1] << 8;
                i += 2;
                const size_t distance = (code & 0x0FFF) + 1;
                const size_t length = (code >> 12) + 3;
                if (distance > out.size())
                    throw FormatError("LZ77: a copy reaches before the start");
                for (size_t k = 0; k < length; ++k)
                    out.push_back(out[out.size() - distance]);
            } else {
                out.push_back(data[i++]);
            }
        }
    }
    return out;
}

// ---- B+ tree

BTree::BTree(const Bytes& data, Key key, size_t valueSize, std::function<int(const Bytes&, const Bytes&)> compare)
    : data_(data), key_(key), valueSize_(valueSize), compare_(std::move(compare))
{
    if (!compare_)
        compare_ = key == Key::Long ? CompareSignedLongs : CompareBytes;
    Cursor header(data_, "B+ tree header");
    if (header.U16() != 0x293B)
        throw FormatError("B+ tree: wrong magic");
    flags_ = header.U16();
    pageSize_ = header.U16();
    structure_ = header.Fixed(16);
    if (header.U16() != 0)
        throw FormatError("B+ tree: the must-be-zero field is not zero");
    header.U16(); // page splits
    root_ = header.U16();
    if (header.U16() != 0xFFFF)
        throw FormatError("B+ tree: the must-be-minus-one field is not -1");
    pageCount_ = header.U16();
    levels_ = header.U16();
    entryCount_ = header.U32();
    if (pageSize_ < 16 || levels_ == 0 || root_ >= pageCount_)
        throw FormatError("B+ tree: page size, levels or root out of range");
    if (data_.size() != 38 + static_cast<size_t>(pageSize_) * pageCount_)
        throw FormatError("B+ tree: " + std::to_string(pageCount_) + " pages of " + std::to_string(pageSize_) +
                          " bytes do not make the file's " + std::to_string(data_.size()) + " bytes");
    Walk();
}

const uint8_t* BTree::Page(uint16_t number) const
{
    if (number >= pageCount_)
        throw FormatError("B+ tree: page " + std::to_string(number) + " does not exist");
    return data_.data() + 38 + static_cast<size_t>(number) * pageSize_;
}

size_t BTree::KeySize(const uint8_t* at, size_t room) const
{
    if (key_ == Key::Long)
        return 4;
    const void* end = std::memchr(at, 0, room);
    if (!end)
        throw FormatError("B+ tree: a key runs past its page");
    return static_cast<const uint8_t*>(end) - at + 1;
}

Bytes BTree::KeyAt(const uint8_t* at) const
{
    if (key_ == Key::Long)
        return Bytes(at, at + 4);
    return Bytes(at, at + std::strlen(reinterpret_cast<const char*>(at)));
}

// Reads every page reachable from the root: index pages level by level,
// each child's first key checked against the index entry that leads to it,
// then the leaves through their chain, which must hold all entries in order.
void BTree::Walk()
{
    std::vector<uint16_t> level{root_};
    std::vector<std::optional<Bytes>> expectedFirst{std::nullopt};
    for (uint16_t depth = 1; depth < levels_; ++depth) {
        std::vector<uint16_t> children;
        std::vector<std::optional<Bytes>> childFirst;
        for (size_t p = 0; p < level.size(); ++p) {
            const uint8_t* page = Page(level[p]);
            Cursor cursor(page, pageSize_, "B+ tree index page " + std::to_string(level[p]));
            const uint16_t unused = cursor.U16();
            const int16_t count = cursor.I16();
            children.push_back(cursor.U16());
            childFirst.push_back(expectedFirst[p]);
            for (int16_t e = 0; e < count; ++e) {
                const uint8_t* at = page + cursor.Position();
                const size_t size = KeySize(at, cursor.Left());
                Bytes key = KeyAt(at);
                cursor.Skip(size);
                children.push_back(cursor.U16());
                childFirst.push_back(key);
            }
            if (unused != cursor.Left())
                throw FormatError("B+ tree index page " + std::to_string(level[p]) + ": " + std::to_string(unused) +
                                  " unused bytes announced, " + std::to_string(cursor.Left()) + " found");
        }
        level = children;
        expectedFirst = childFirst;
    }

    // The leaves reached from the index, left to right, must be the chain.
    uint16_t previous = 0xFFFF;
    for (size_t p = 0; p < level.size(); ++p) {
        const uint8_t* page = Page(level[p]);
        Cursor cursor(page, pageSize_, "B+ tree leaf page " + std::to_string(level[p]));
        const uint16_t unused = cursor.U16();
        const int16_t count = cursor.I16();
        const uint16_t back = cursor.U16();
        const uint16_t forward = cursor.U16();
        if (back != previous)
            throw FormatError("B+ tree leaf " + std::to_string(level[p]) + ": previous page " + std::to_string(back) +
                              ", expected " + std::to_string(previous));
        const uint16_t expectedNext = p + 1 < level.size() ? level[p + 1] : 0xFFFF;
        if (forward != expectedNext)
            throw FormatError("B+ tree leaf " + std::to_string(level[p]) + ": next page " + std::to_string(forward) +
                              ", expected " + std::to_string(expectedNext));
        if (count <= 0 && entryCount_ > 0)
            throw FormatError("B+ tree leaf " + std::to_string(level[p]) + " is empty");
        leaves_.push_back({level[p], static_cast<uint32_t>(entries_.size())});
        for (int16_t e = 0; e < count; ++e) {
            const uint8_t* at = page + cursor.Position();
            Entry entry;
            const size_t size = KeySize(at, cursor.Left());
            entry.key = KeyAt(at);
            cursor.Skip(size);
            if (valueSize_ == 0) {
                std::string text = cursor.StringZ();
                entry.value.assign(text.begin(), text.end());
            } else {
                entry.value = cursor.Raw(valueSize_);
            }
            if (e == 0 && expectedFirst[p] && compare_(*expectedFirst[p], entry.key) != 0)
                throw FormatError("B+ tree leaf " + std::to_string(level[p]) +
                                  ": its first key is not the one its index entry names");
            if (!entries_.empty() && compare_(entries_.back().key, entry.key) >= 0)
                throw FormatError("B+ tree: keys out of order in leaf " + std::to_string(level[p]) + " (" +
                                  Printable(entries_.back().key) + ", then " + Printable(entry.key) + ")");
            entries_.push_back(entry);
        }
        if (unused != cursor.Left())
            throw FormatError("B+ tree leaf page " + std::to_string(level[p]) + ": " + std::to_string(unused) +
                              " unused bytes announced, " + std::to_string(cursor.Left()) + " found");
        previous = level[p];
    }
    if (entries_.size() != entryCount_)
        throw FormatError("B+ tree: " + std::to_string(entryCount_) + " entries announced, " +
                          std::to_string(entries_.size()) + " found");
}

std::optional<Bytes> BTree::Find(const Bytes& key) const
{
    uint16_t page = root_;
    for (uint16_t depth = 1; depth < levels_; ++depth) {
        const uint8_t* at = Page(page);
        Cursor cursor(at, pageSize_, "B+ tree index page");
        cursor.U16();
        const int16_t count = cursor.I16();
        uint16_t next = cursor.U16();
        for (int16_t e = 0; e < count; ++e) {
            const uint8_t* entry = at + cursor.Position();
            const Bytes entryKey = KeyAt(entry);
            cursor.Skip(KeySize(entry, cursor.Left()));
            const uint16_t child = cursor.U16();
            if (compare_(entryKey, key) > 0)
                break;
            next = child;
        }
        page = next;
    }
    const uint8_t* at = Page(page);
    Cursor cursor(at, pageSize_, "B+ tree leaf page");
    cursor.U16();
    const int16_t count = cursor.I16();
    cursor.Skip(4);
    for (int16_t e = 0; e < count; ++e) {
        const uint8_t* entry = at + cursor.Position();
        const Bytes entryKey = KeyAt(entry);
        cursor.Skip(KeySize(entry, cursor.Left()));
        Bytes value;
        if (valueSize_ == 0) {
            const std::string text = cursor.StringZ();
            value.assign(text.begin(), text.end());
        } else {
            value = cursor.Raw(valueSize_);
        }
        if (compare_(entryKey, key) == 0)
            return value;
    }
    return std::nullopt;
}

// ---- the file

HelpFile::HelpFile(const Bytes& file)
{
    Cursor header(file, "file header");
    if (header.U32() != 0x00035F3F)
        throw FormatError("not a help file: wrong magic");
    const uint32_t directoryStart = header.U32();
    const uint32_t freeList = header.U32();
    const uint32_t fileSize = header.U32();
    if (fileSize != file.size())
        throw FormatError("the header gives the size " + std::to_string(fileSize) + ", the file has " +
                          std::to_string(file.size()));
    if (freeList != kNone)
        throw FormatError("a free list, which this reader does not follow");

    // Internal files must not overlap one another or the directory.
    std::vector<std::pair<uint32_t, uint32_t>> extents;
    const auto internalFile = [&](uint32_t offset, const std::string& name) {
        if (offset < 16 || offset > file.size())
            throw FormatError(name + ": starts outside the file");
        Cursor head(file.data() + offset, file.size() - offset, name + " file header");
        const uint32_t reserved = head.U32();
        const uint32_t used = head.U32();
        head.U8();
        if (reserved < used + 9 || reserved > file.size() - offset)
            throw FormatError(name + ": reserved " + std::to_string(reserved) + " bytes for " + std::to_string(used) +
                              " used do not fit the file");
        extents.emplace_back(offset, offset + reserved);
        return Bytes(file.begin() + offset + 9, file.begin() + offset + 9 + used);
    };
    const BTree directory(internalFile(directoryStart, "directory"), BTree::Key::String, 4);
    if (directory.Flags() != 0x0402 || directory.PageSize() != 1024)
        throw FormatError("directory: flags or page size are not those of a directory");
    for (const BTree::Entry& entry : directory.Entries()) {
        const std::string name(entry.key.begin(), entry.key.end());
        files_[name] = internalFile(LongOf(entry.value), name);
    }
    std::sort(extents.begin(), extents.end());
    for (size_t i = 1; i < extents.size(); ++i)
        if (extents[i].first < extents[i - 1].second)
            throw FormatError("two internal files overlap at " + std::to_string(extents[i].first));

    ReadSystem();
    ReadFonts();
    ReadTopics();
    ReadContexts();
    ReadContextMap();
    ReadKeywords();
    ReadTitles();
}

std::vector<std::string> HelpFile::FileNames() const
{
    std::vector<std::string> names;
    for (const auto& file : files_)
        names.push_back(file.first);
    return names;
}

const Bytes& HelpFile::File(const std::string& name) const
{
    const auto found = files_.find(name);
    if (found == files_.end())
        throw FormatError("no internal file " + name);
    return found->second;
}

void HelpFile::ReadSystem()
{
    Cursor cursor(File("|SYSTEM"), "|SYSTEM");
    if (cursor.U16() != 0x036C)
        throw FormatError("|SYSTEM: wrong magic");
    system_.minor = cursor.U16();
    system_.major = cursor.U16();
    system_.generated = cursor.U32();
    system_.flags = cursor.U16();
    if (system_.major != 1 || system_.minor <= 16)
        throw FormatError("|SYSTEM: only the record form of version 1.17 and later is read here");
    while (!cursor.AtEnd()) {
        const uint16_t type = cursor.U16();
        const uint16_t size = cursor.U16();
        const Bytes data = cursor.Raw(size);
        Cursor record(data, "|SYSTEM record " + std::to_string(type));
        switch (type) {
        case 1:
            system_.title = record.StringZ();
            break;
        case 2:
            system_.copyright = record.StringZ();
            break;
        case 3:
            system_.contents = record.U32();
            break;
        case 4:
            system_.macros.push_back(record.StringZ());
            break;
        case 6: {
            if (size != 90)
                throw FormatError("|SYSTEM: a window record of " + std::to_string(size) + " bytes, not 90");
            const uint16_t flags = record.U16();
            SystemInfo::Window window;
            window.type = record.Fixed(10);
            window.name = record.Fixed(9);
            window.caption = record.Fixed(51);
            if (!(flags & 2))
                window.name.clear();
            if (!(flags & 4))
                window.caption.clear();
            system_.windows.push_back(window);
            record.Skip(record.Left());
            break;
        }
        case 10:
            system_.contentsFile = record.StringZ();
            break;
        default:
            throw FormatError("|SYSTEM: record type " + std::to_string(type) + " is not read here");
        }
        if (!record.AtEnd())
            throw FormatError(record.What() + ": " + std::to_string(record.Left()) + " bytes too many");
    }
}

void HelpFile::ReadFonts()
{
    const Bytes& data = File("|FONT");
    Cursor cursor(data, "|FONT");
    const uint16_t faces = cursor.U16();
    const uint16_t descriptors = cursor.U16();
    const uint16_t facesAt = cursor.U16();
    const uint16_t descriptorsAt = cursor.U16();
    if (facesAt != 8 || faces == 0 || descriptorsAt < facesAt || (descriptorsAt - facesAt) % faces != 0)
        throw FormatError("|FONT: only the plain descriptors of help files are read here");
    const size_t width = (descriptorsAt - facesAt) / faces;
    for (uint16_t i = 0; i < faces; ++i)
        faceNames_.push_back(cursor.Fixed(width));
    for (uint16_t i = 0; i < descriptors; ++i) {
        cursor.U8();  // attributes
        cursor.U8();  // half points
        const uint8_t family = cursor.U8();
        const uint16_t face = cursor.U16();
        cursor.Skip(6); // colours
        if (face >= faces || family < 1 || family > 5)
            throw FormatError("|FONT: descriptor " + std::to_string(i) + " names face " + std::to_string(face) +
                              ", family " + std::to_string(family));
    }
    if (!cursor.AtEnd())
        throw FormatError("|FONT: bytes after the descriptors");
    fontCount_ = descriptors;
}

// Walks the chain of topic records from the first block on, checking its
// links, the blocks' headers and every record's contents.
void HelpFile::ReadTopics()
{
    const Bytes& data = File("|TOPIC");
    if (system_.flags != 0 && system_.flags != 4 && system_.flags != 8)
        throw FormatError("|SYSTEM: flags " + std::to_string(system_.flags));
    const bool compressed = system_.flags != 0;
    const size_t blockSize = system_.flags == 8 ? 2048 : 4096;
    const size_t capacity = compressed ? 16384 : blockSize - 12;
    blockCount_ = (data.size() + blockSize - 1) / blockSize;

    struct BlockHeader {
        uint32_t lastLink, firstLink, lastHeader;
    };
    std::vector<BlockHeader> headers;
    std::vector<Bytes> blocks;
    for (size_t b = 0; b < blockCount_; ++b) {
        const size_t start = b * blockSize;
        const size_t end = std::min(data.size(), start + blockSize);
        Cursor cursor(data.data() + start, end - start, "|TOPIC block " + std::to_string(b));
        headers.push_back({cursor.U32(), cursor.U32(), cursor.U32()});
        blocks.push_back(compressed ? DecompressLz77(data.data() + start + 12, end - start - 12)
                                    : Bytes(data.begin() + start + 12, data.begin() + end));
        if (blocks.back().size() > capacity)
            throw FormatError("|TOPIC block " + std::to_string(b) + " decompresses to " +
                              std::to_string(blocks.back().size()) + " bytes, more than " + std::to_string(capacity));
    }

    uint32_t position = 12;
    uint32_t previous = kNone;
    uint32_t lastHeader = kNone;
    size_t currentBlock = 0;
    std::vector<uint32_t> firstInBlock(blockCount_, kNone), lastInBlock(blockCount_, kNone);
    std::vector<uint32_t> headerBeforeBlock(blockCount_, kNone);
    uint32_t characters = 0;
    std::set<uint32_t> seen;
    TopicRecord* topic = nullptr;
    while (position != kNone) {
        if (position < 12 || !seen.insert(position).second)
            throw FormatError("|TOPIC: the record chain loops or goes wrong at " + Hex(position));
        const size_t block = (position - 12) / capacity;
        const size_t offset = (position - 12) % capacity;
        if (block >= blockCount_)
            throw FormatError("|TOPIC: a record at " + Hex(position) + " lies past the last block");
        if (block != currentBlock) {
            if (block < currentBlock)
                throw FormatError("|TOPIC: the chain goes back to an earlier block at " + Hex(position));
            for (size_t b = currentBlock + 1; b <= block; ++b)
                headerBeforeBlock[b] = lastHeader;
            currentBlock = block;
            characters = 0;
        }
        if (firstInBlock[block] == kNone)
            firstInBlock[block] = position;
        lastInBlock[block] = position;

        const Bytes& content = blocks[block];
        if (offset + 21 > content.size())
            throw FormatError("|TOPIC: a record header at " + Hex(position) + " runs past its block");
        Cursor head(content.data() + offset, 21, "|TOPIC record " + Hex(position));
        const uint32_t blockSizeField = head.U32();
        const uint32_t length2 = head.U32();
        const uint32_t back = head.U32();
        const uint32_t next = head.U32();
        const uint32_t length1 = head.U32();
        const uint8_t type = head.U8();
        if (back != previous)
            throw FormatError("|TOPIC record " + Hex(position) + ": previous link " + Hex(back) + ", expected " +
                              Hex(previous));
        if (length1 < 21 || blockSizeField != length1 + length2)
            throw FormatError("|TOPIC record " + Hex(position) + ": sizes do not agree (phrase compression is not read here)");
        if (offset + blockSizeField > content.size())
            throw FormatError("|TOPIC record " + Hex(position) + " runs past its block");
        const uint8_t* record = content.data() + offset;
        Cursor data1(record + 21, length1 - 21, "|TOPIC record " + Hex(position));
        Cursor data2(record + length1, length2, "|TOPIC record " + Hex(position) + " text");

        if (type == 0x02) {
            TopicRecord header{};
            header.position = position;
            header.offset = static_cast<uint32_t>(block) * 0x8000 + characters;
            data1.U32(); // size of the topic
            header.browseBack = data1.U32();
            header.browseForward = data1.U32();
            header.number = data1.U32();
            header.nonScroll = data1.U32();
            header.scroll = data1.U32();
            header.nextTopic = data1.U32();
            header.title = data2.StringZ();
            while (!data2.AtEnd())
                data2.StringZ(); // macros run when the topic opens
            if (!data1.AtEnd())
                throw FormatError(data1.What() + ": a topic header of another size");
            topics_.push_back(header);
            topic = &topics_.back();
            lastHeader = position;
        } else if (type == 0x20) {
            if (!topic)
                throw FormatError("|TOPIC: text before the first topic header");
            ++topic->recordCount;
            data1.CompressedLong(); // expanded size
            const uint16_t textLength = data1.CompressedUnsignedShort();
            if (textLength != length2)
                throw FormatError(data1.What() + ": counts " + std::to_string(textLength) + " characters in " +
                                  std::to_string(length2) + " bytes of text");
            characters += textLength;
            data1.Skip(4);
            const uint16_t bits = data1.U16();
            if (bits & 0xE080)
                throw FormatError(data1.What() + ": paragraph bits " + Hex(bits));
            if (bits & 0x0001)
                data1.CompressedLong();
            for (uint16_t flag : {0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040})
                if (bits & flag)
                    data1.CompressedShort();
            if (bits & 0x0100) {
                data1.U8();
                data1.I16();
            }
            if (bits & 0x0200) {
                const int16_t tabs = data1.CompressedShort();
                for (int16_t t = 0; t < tabs; ++t)
                    if (data1.CompressedUnsignedShort() & 0x4000)
                        data1.CompressedUnsignedShort();
            }
            bool inJump = false;
            for (;;) {
                const std::string text = data2.StringZ();
                topic->text += text;
                if (inJump)
                    topic->jumps.back().text += text;
                const uint8_t command = data1.U8();
                if (command == 0xFF)
                    break;
                switch (command) {
                case 0x80:
                    topic->fonts.push_back(data1.U16());
                    break;
                case 0x81:
                case 0x82:
                    topic->text += '\n';
                    break;
                case 0x83:
                    topic->text += '\t';
                    break;
                case 0x89:
                    if (!inJump)
                        throw FormatError(data1.What() + ": a hotspot ends that never began");
                    inJump = false;
                    break;
                case 0xE2:
                case 0xE3:
                case 0xE6:
                case 0xE7:
                    if (inJump)
                        throw FormatError(data1.What() + ": a hotspot inside a hotspot");
                    topic->jumps.push_back({data1.I32(), std::string()});
                    inJump = true;
                    break;
                default:
                    throw FormatError(data1.What() + ": formatting command " + Hex(command) + " is not read here");
                }
            }
            if (inJump)
                throw FormatError(data1.What() + ": a hotspot without its end");
            if (!data1.AtEnd() || !data2.AtEnd())
                throw FormatError(data1.What() + ": bytes after the end of its text");
        } else {
            throw FormatError("|TOPIC record " + Hex(position) + ": record type " + std::to_string(type) +
                              " is not read here");
        }
        previous = position;
        position = next;
    }

    for (size_t b = 0; b < blockCount_; ++b) {
        const BlockHeader& header = headers[b];
        const uint32_t lastLink = b == 0 ? kNone : lastInBlock[b - 1];
        if (header.firstLink != firstInBlock[b] || header.lastLink != lastLink ||
            header.lastHeader != headerBeforeBlock[b])
            throw FormatError("|TOPIC block " + std::to_string(b) + ": its header does not match the records in it");
    }
    if (topics_.empty())
        throw FormatError("|TOPIC: no topic");
}

void HelpFile::ReadContexts()
{
    contexts_.emplace(File("|CONTEXT"), BTree::Key::Long, 4);
}

std::optional<uint32_t> HelpFile::FindContext(int32_t hash) const
{
    const std::optional<Bytes> value = contexts_->Find(LongBytes(static_cast<uint32_t>(hash)));
    if (!value)
        return std::nullopt;
    return LongOf(*value);
}

const TopicRecord* HelpFile::TopicAt(uint32_t offset) const
{
    for (const TopicRecord& topic : topics_)
        if (topic.offset == offset)
            return &topic;
    return nullptr;
}

void HelpFile::ReadContextMap()
{
    Cursor cursor(File("|CTXOMAP"), "|CTXOMAP");
    const uint16_t count = cursor.U16();
    for (uint16_t i = 0; i < count; ++i) {
        const int32_t number = cursor.I32();
        contextMap_.emplace_back(number, cursor.U32());
    }
    if (!cursor.AtEnd())
        throw FormatError("|CTXOMAP: bytes after its entries");
}

void HelpFile::ReadKeywords()
{
    if (!files_.count("|KWBTREE"))
        return;
    // Keywords are ordered without regard to the case of letters.
    const BTree tree(File("|KWBTREE"), BTree::Key::String, 6, [](const Bytes& a, const Bytes& b) {
        const auto fold = [](uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c - 'A' + 'a') : c; };
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (fold(a[i]) != fold(b[i]))
                return fold(a[i]) < fold(b[i]) ? -1 : 1;
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    });
    const Bytes& data = File("|KWDATA");
    for (const BTree::Entry& entry : tree.Entries()) {
        Cursor value(entry.value, "|KWBTREE entry");
        const uint16_t count = value.U16();
        const uint32_t at = value.U32();
        if (count == 0 || at % 4 != 0 || at + 4ull * count > data.size())
            throw FormatError("|KWBTREE: a keyword's topics lie outside |KWDATA");
        Keyword keyword;
        keyword.text.assign(entry.key.begin(), entry.key.end());
        Cursor topics(data.data() + at, 4ull * count, "|KWDATA");
        for (uint16_t i = 0; i < count; ++i)
            keyword.topics.push_back(topics.U32());
        keywords_.push_back(keyword);
    }
    // |KWMAP: for each leaf, the number of its first keyword and its page.
    Cursor map(File("|KWMAP"), "|KWMAP");
    for (const BTree::Leaf& leaf : tree.Leaves()) {
        if (map.U32() != leaf.firstEntry || map.U16() != leaf.page)
            throw FormatError("|KWMAP: does not match the leaves of |KWBTREE");
    }
    if (!map.AtEnd())
        throw FormatError("|KWMAP: more entries than |KWBTREE has leaves");
}

void HelpFile::ReadTitles()
{
    const BTree tree(File("|TTLBTREE"), BTree::Key::Long, 0,
                     [](const Bytes& a, const Bytes& b) {
                         const uint32_t x = LongOf(a), y = LongOf(b);
                         return x < y ? -1 : x > y ? 1 : 0;
                     });
    for (const BTree::Entry& entry : tree.Entries())
        titles_.emplace_back(LongOf(entry.key), std::string(entry.value.begin(), entry.value.end()));
}

} // namespace hlp
