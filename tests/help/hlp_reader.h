// A reader of help files for the tests, written from the format's public
// description and independent of the compiler in tools/help: it shares no
// code with it, so that it checks what the compiler writes rather than
// repeating it. It is strict: whatever it does not understand, or finds
// inconsistent, ends the reading with a FormatError that says what and
// where.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hlp {

using Bytes = std::vector<uint8_t>;

struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The hash of a context id, computed with the character table of the
// format's description.
int32_t ContextIdHash(const std::string& id);

// The help file's LZ77 decompression of a whole stretch of bytes.
Bytes DecompressLz77(const uint8_t* data, size_t size);

// A B+ tree read from its bytes. The key of an entry is a NUL-terminated
// string or a 32-bit number; the value that follows it in a leaf is either
// of a fixed size or a NUL-terminated string.
class BTree {
public:
    enum class Key { String, Long };
    struct Entry {
        Bytes key;   // without the terminating NUL for strings
        Bytes value;
    };
    struct Leaf {
        uint16_t page;
        uint32_t firstEntry;
    };

    // valueSize 0 means a NUL-terminated string. Throws FormatError when
    // the pages, their links, counts or key order do not agree.
    BTree(const Bytes& data, Key key, size_t valueSize,
          std::function<int(const Bytes&, const Bytes&)> compare = nullptr);

    uint16_t Flags() const { return flags_; }
    uint16_t PageSize() const { return pageSize_; }
    const std::string& Structure() const { return structure_; }
    uint16_t Levels() const { return levels_; }
    uint16_t PageCount() const { return pageCount_; }
    // Every entry, in key order, as the leaf chain holds them.
    const std::vector<Entry>& Entries() const { return entries_; }
    const std::vector<Leaf>& Leaves() const { return leaves_; }
    // Descends from the root through the index pages as a help program
    // does; the value of the entry with that key, or nothing.
    std::optional<Bytes> Find(const Bytes& key) const;

private:
    size_t KeySize(const uint8_t* at, size_t room) const;
    Bytes KeyAt(const uint8_t* at) const;
    const uint8_t* Page(uint16_t number) const;
    void Walk();

    Bytes data_;
    Key key_;
    size_t valueSize_;
    std::function<int(const Bytes&, const Bytes&)> compare_;
    uint16_t flags_ = 0, pageSize_ = 0, root_ = 0, pageCount_ = 0, levels_ = 0;
    uint32_t entryCount_ = 0;
    std::string structure_;
    std::vector<Entry> entries_;
    std::vector<Leaf> leaves_;
};

struct Jump {
    int32_t hash;
    std::string text;
};

struct TopicRecord {
    uint32_t position; // TOPICPOS of its header record
    uint32_t offset;   // TOPICOFFSET of the topic
    uint32_t number;
    std::string title;
    uint32_t browseBack, browseForward, nonScroll, scroll, nextTopic;
    uint32_t recordCount = 0; // text records after the header
    std::string text;         // the text records, paragraphs ending in '\n', tabs as '\t'
    std::vector<Jump> jumps;
    std::vector<uint16_t> fonts;
};

struct SystemInfo {
    uint16_t minor = 0, major = 0, flags = 0;
    uint32_t generated = 0;
    std::string title, copyright, contentsFile;
    std::optional<uint32_t> contents;
    std::vector<std::string> macros;
    struct Window {
        std::string type, name, caption;
    };
    std::vector<Window> windows;
};

struct Keyword {
    std::string text;
    std::vector<uint32_t> topics;
};

class HelpFile {
public:
    // Reads and checks the whole file. Throws FormatError.
    explicit HelpFile(const Bytes& file);

    std::vector<std::string> FileNames() const;
    const SystemInfo& System() const { return system_; }
    const std::vector<TopicRecord>& Topics() const { return topics_; }
    size_t TopicBlocks() const { return blockCount_; }
    size_t FontCount() const { return fontCount_; }
    const std::vector<std::string>& FaceNames() const { return faceNames_; }
    // |CTXOMAP: context number and topic offset.
    const std::vector<std::pair<int32_t, uint32_t>>& ContextMap() const { return contextMap_; }
    const std::vector<Keyword>& Keywords() const { return keywords_; }
    // |TTLBTREE: topic offset and title.
    const std::vector<std::pair<uint32_t, std::string>>& Titles() const { return titles_; }
    const BTree& Contexts() const { return *contexts_; }

    // The topic offset that |CONTEXT holds for a hash, found through the
    // tree's index pages.
    std::optional<uint32_t> FindContext(int32_t hash) const;
    // The topic that starts at this offset, or null.
    const TopicRecord* TopicAt(uint32_t offset) const;

private:
    const Bytes& File(const std::string& name) const;
    void ReadSystem();
    void ReadFonts();
    void ReadTopics();
    void ReadContexts();
    void ReadContextMap();
    void ReadKeywords();
    void ReadTitles();

    std::map<std::string, Bytes> files_;
    SystemInfo system_;
    std::vector<TopicRecord> topics_;
    size_t blockCount_ = 0;
    size_t fontCount_ = 0;
    std::vector<std::string> faceNames_;
    std::vector<std::pair<int32_t, uint32_t>> contextMap_;
    std::vector<Keyword> keywords_;
    std::vector<std::pair<uint32_t, std::string>> titles_;
    std::optional<BTree> contexts_;
};

} // namespace hlp
