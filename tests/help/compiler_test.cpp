// The help compiler's parts, checked against the independent reader where
// bytes are involved: the source markup and its faults, the context hash,
// LZ77, B+ trees of several levels, and whole files of many topic blocks.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/help/hlp_reader.h"
#include "tools/help/btree.h"
#include "tools/help/contents_file.h"
#include "tools/help/context_hash.h"
#include "tools/help/help_file.h"
#include "tools/help/help_source.h"
#include "tools/help/lz77.h"

namespace {

const char kHeader[] = "@title Test Help\n";

HelpDocument Parse(const std::string& text)
{
    HelpDocument document;
    std::string error;
    EXPECT_TRUE(ParseHelpSource(text, "test.help", document, error)) << error;
    return document;
}

TEST(HelpSource, ReadsTopicsSettingsAndInlineMarkup)
{
    const HelpDocument document = Parse(std::string(kHeader) +
                                        "@copyright (c) us\n"
                                        "@contents second\n"
                                        "# a comment\n"
                                        "= first | First topic\n"
                                        "@map 1 7\n"
                                        "@keywords alpha; Beta\n"
                                        "@book Guide\n"
                                        "Some *bold* text,\n"
                                        "continued: [a jump](SECOND) and \\*stars\\* \xC3\xA9\xE2\x80\xA2.\n"
                                        "\n"
                                        "- one item\n"
                                        "  wrapped\n"
                                        "- two\n"
                                        "|! Key | Action |\n"
                                        "| F1 | Help \\| more\n"
                                        "= second | Second\n");
    EXPECT_EQ(document.title, "Test Help");
    EXPECT_EQ(document.copyright, "(c) us");
    EXPECT_EQ(document.contentsTopic, "second");
    ASSERT_EQ(document.topics.size(), 2u);
    const Topic& first = document.topics[0];
    EXPECT_EQ(first.context, "first");
    EXPECT_EQ(first.title, "First topic");
    EXPECT_EQ(first.mapNumbers, (std::vector<int32_t>{1, 7}));
    EXPECT_EQ(first.keywords, (std::vector<std::string>{"alpha", "Beta"}));
    EXPECT_EQ(first.book, "Guide");
    ASSERT_EQ(first.blocks.size(), 4u);

    const SpanList& spans = first.blocks[0].spans;
    ASSERT_EQ(spans.size(), 5u);
    EXPECT_EQ(spans[0].text, "Some ");
    EXPECT_EQ(spans[1].kind, Span::Kind::Bold);
    EXPECT_EQ(spans[1].text, "bold");
    EXPECT_EQ(spans[2].text, " text, continued: ");
    EXPECT_EQ(spans[3].kind, Span::Kind::Jump);
    EXPECT_EQ(spans[3].text, "a jump");
    EXPECT_EQ(spans[3].target, "SECOND");
    EXPECT_EQ(spans[4].text, " and *stars* \xE9\x95."); // UTF-8 e-acute and bullet in code page 1252

    EXPECT_EQ(first.blocks[1].kind, Block::Kind::Bullet);
    EXPECT_EQ(first.blocks[1].spans[0].text, "one item wrapped");
    EXPECT_EQ(first.blocks[2].spans[0].text, "two");
    const Block& table = first.blocks[3];
    ASSERT_EQ(table.kind, Block::Kind::Table);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_TRUE(table.rows[0].heading);
    EXPECT_FALSE(table.rows[1].heading);
    EXPECT_EQ(table.rows[1].cells[1][0].text, "Help | more");
    EXPECT_TRUE(document.topics[1].blocks.empty());
    EXPECT_EQ(FindTopic(document, "Second"), &document.topics[1]);
}

TEST(HelpSource, FaultsNameTheirLine)
{
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    const std::string ok = std::string(kHeader) + "= a | A\n";
    const Case cases[] = {
        {"text before a topic", std::string(kHeader) + "Hello\n", "test.help:2: text before the first topic"},
        {"unknown file setting", "@colour red\n", "test.help:1: unknown setting @colour"},
        {"setting twice", std::string(kHeader) + kHeader, "test.help:2: @title is given twice"},
        {"no title", "= a | A\n", "test.help:1: the help file has no @title"},
        {"no topic", kHeader, "test.help:2: the source holds no topic"},
        {"bad context id", std::string(kHeader) + "= a-b | A\n", "test.help:2: context id \"a-b\""},
        {"topic without title", std::string(kHeader) + "= a |\n", "test.help:2: the topic has no title"},
        {"topic line without bar", std::string(kHeader) + "= a\n", "test.help:2: a topic line reads"},
        {"same id in other case", ok + "= A | B\n", "test.help:3: context id \"A\" cannot be told apart from \"a\""},
        {"jump to nothing", ok + "See [there](nowhere).\n", "test.help:3: a jump to \"nowhere\", which is no topic"},
        {"jump without target", ok + "See [there].\n", "test.help:3: a jump reads [text](context id)"},
        {"bold not closed", ok + "\n\nSome *bold\n", "test.help:5: *bold* text is not closed"},
        {"jump in bold", ok + "*[x](a)*\n", "test.help:3: a jump inside *bold* text"},
        {"trailing backslash", ok + "text\\\n", "test.help:3: a backslash at the end"},
        {"map word", ok + "@map one\n", "test.help:3: @map takes context numbers"},
        {"map negative", ok + "@map -1\n", "test.help:3: @map takes context numbers"},
        {"map twice", ok + "@map 5\n= b | B\n@map 5\n", "test.help:4: context number 5 is also given to \"a\""},
        {"keyword twice", ok + "@keywords x; X\n", "test.help:3: keyword \"X\" is given twice"},
        {"empty keyword", ok + "@keywords x;; y\n", "test.help:3: an empty keyword"},
        {"keyword with a hyphen", ok + "@keywords re-reading\n", "test.help:3: keyword \"re-reading\": only letters"},
        {"book twice", ok + "@book A\n@book B\n", "test.help:4: @book is given twice"},
        {"unknown topic setting", ok + "@window main\n", "test.help:3: unknown topic setting @window"},
        {"contents names nothing", std::string(kHeader) + "@contents b\n= a | A\n", "test.help:1: @contents names no topic"},
        {"rows of other widths", ok + "| a | b\n| c\n", "test.help:4: this row has 1 cells, the table's first row 2"},
        {"one column", ok + "| a\n", "test.help:3: a table needs at least two columns"},
        {"long first column", ok + "| " + std::string(40, 'x') + " | b\n",
         "test.help:3: cell 1 holds more than 32 characters"},
        {"broken UTF-8", ok + "caf\xC3\n", "test.help:3: column 4: not valid UTF-8"},
        {"overlong UTF-8", ok + "\xC0\xAF\n", "test.help:3: column 1: not valid UTF-8"},
        {"tab", ok + "a\tb\n", "test.help:3: column 2: not valid UTF-8, a control character"},
        {"outside code page 1252", ok + "Greek \xCE\xA9\n", "test.help:3: column 7:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpDocument document;
        std::string error;
        EXPECT_FALSE(ParseHelpSource(c.text, "test.help", document, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(ContextHash, AgreesWithTheFormatsTableAndIgnoresCase)
{
    const char* const ids[] = {"a", "colours", "keys", "contents", "_.0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                               "abcdefghijklmnopqrstuvwxyz_0123456789.long_enough_to_overflow_many_times"};
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ContextHash(id), hlp::ContextIdHash(id));
        std::string upper = id;
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(ContextHash(upper), ContextHash(id));
    }
    EXPECT_TRUE(IsValidContextId("a_1.b"));
    for (const char* bad : {"", "a b", "a-b", "\xE9"})
        EXPECT_FALSE(IsValidContextId(bad)) << bad;
}

TEST(Lz77, RoundTripsThroughTheReadersDecompression)
{
    std::mt19937 random(7301);
    std::vector<uint8_t> noise(20000);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    std::string text;
    while (text.size() < 30000)
        text += "Every folder is a box; its subfolders stand on its top face. ";
    std::vector<uint8_t> farRepeat(5000, 0);
    for (size_t i = 0; i < 100; ++i)
        farRepeat[i] = farRepeat[i + 4096] = static_cast<uint8_t>(i * 7 + 1); // a match exactly 4096 back

    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        double maxRatio; // compressed size / size
    };
    const Case cases[] = {
        {"empty", {}, 1.0},
        {"one byte", {42}, 2.0},
        {"a long run", std::vector<uint8_t>(10000, 'x'), 0.2},
        {"noise", noise, 1.13},
        {"text", std::vector<uint8_t>(text.begin(), text.end()), 0.2},
        {"far repeat", farRepeat, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> packed = CompressLz77(c.data.data(), c.data.size());
        EXPECT_EQ(hlp::DecompressLz77(packed.data(), packed.size()), c.data);
        EXPECT_LE(packed.size(), c.data.size() * c.maxRatio + 1);
    }
}

BTreeEntry StringEntry(const std::string& key, uint32_t value)
{
    ByteWriter k, v;
    k.StringZ(key);
    v.U32(value);
    return {k.Take(), v.Take()};
}

TEST(BTree, ManyLevelsAreReadAndSearchedThroughTheirIndexPages)
{
    struct Case {
        const char* name;
        size_t count;
        uint16_t pageSize;
        uint16_t minLevels;
    };
    const Case cases[] = {
        {"empty", 0, 1024, 1},
        {"one leaf", 20, 1024, 1},
        {"two levels", 200, 1024, 2},
        {"four levels", 600, 64, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BTreeEntry> entries;
        for (size_t i = 0; i < c.count; ++i) {
            char key[32];
            std::snprintf(key, sizeof key, "key%05zu", i);
            entries.push_back(StringEntry(key, static_cast<uint32_t>(i * 3)));
        }
        const Bytes data = BuildBTree({0x0002, c.pageSize, "z4"}, entries);
        const hlp::BTree tree(data, hlp::BTree::Key::String, 4);
        EXPECT_GE(tree.Levels(), c.minLevels);
        EXPECT_EQ(tree.Structure(), "z4");
        ASSERT_EQ(tree.Entries().size(), c.count);
        for (size_t i = 0; i < c.count; ++i) {
            const hlp::Bytes key(entries[i].key.begin(), entries[i].key.end() - 1);
            EXPECT_EQ(tree.Entries()[i].key, key);
            const std::optional<hlp::Bytes> value = tree.Find(key);
            ASSERT_TRUE(value.has_value()) << i;
            EXPECT_EQ(*value, hlp::Bytes(entries[i].value.begin(), entries[i].value.end()));
        }
        for (const char* missing : {"", "key", "key00000x", "zzz"})
            EXPECT_FALSE(tree.Find(hlp::Bytes(missing, missing + std::strlen(missing))).has_value()) << missing;
    }
    EXPECT_THROW(BuildBTree({0x0002, 64, "z4"}, {StringEntry(std::string(80, 'k'), 1)}), std::runtime_error);
}

// A document of many topics with long paragraphs, which fill several topic
// blocks.
HelpDocument LargeDocument(size_t topics, size_t paragraphs, size_t words)
{
    std::string source = std::string(kHeader);
    for (size_t t = 0; t < topics; ++t) {
        source += "= topic" + std::to_string(t) + " | Topic number " + std::to_string(t) + "\n";
        source += "@map " + std::to_string(100 + t) + "\n@keywords word" + std::to_string(t) + "; shared\n";
        for (size_t p = 0; p < paragraphs; ++p) {
            for (size_t w = 0; w < words; ++w)
                source += "w" + std::to_string((t * 31 + p * 7 + w * 13) % 997) + " ";
            source += "[next](topic" + std::to_string((t + 1) % topics) + ")\n\n";
        }
    }
    return Parse(source);
}

TEST(HelpFileCompiler, ManyBlocksReadBackWithEveryTopicContextAndNumber)
{
    const HelpDocument document = LargeDocument(60, 4, 60);
    const Bytes file = CompileHelpFile(document, "test.cnt");
    EXPECT_EQ(CompileHelpFile(document, "test.cnt"), file) << "the same source gives the same bytes";
    const hlp::HelpFile help(hlp::Bytes(file.begin(), file.end()));
    EXPECT_GT(help.TopicBlocks(), 10u);
    ASSERT_EQ(help.Topics().size(), 60u);
    EXPECT_GE(help.Contexts().Levels(), 1u);
    for (size_t t = 0; t < 60; ++t) {
        SCOPED_TRACE(t);
        const hlp::TopicRecord& topic = help.Topics()[t];
        EXPECT_EQ(topic.title, "Topic number " + std::to_string(t));
        EXPECT_EQ(help.FindContext(hlp::ContextIdHash("TOPIC" + std::to_string(t))), topic.offset);
        EXPECT_EQ(help.ContextMap()[t], std::make_pair(static_cast<int32_t>(100 + t), topic.offset));
        if (t > 0) {
            EXPECT_GT(topic.offset, help.Topics()[t - 1].offset);
        }
        ASSERT_EQ(topic.jumps.size(), 4u);
        EXPECT_EQ(topic.jumps[0].text, "next");
        EXPECT_EQ(help.FindContext(topic.jumps[0].hash), help.Topics()[(t + 1) % 60].offset);
    }
    // "shared" names every topic; the others one each.
    ASSERT_EQ(help.Keywords().size(), 61u);
    size_t sharedCount = 0;
    for (const hlp::Keyword& keyword : help.Keywords())
        if (keyword.text == "shared")
            sharedCount = keyword.topics.size();
    EXPECT_EQ(sharedCount, 60u);
}

TEST(HelpFileCompiler, AParagraphLargerThanABlockIsRefused)
{
    EXPECT_THROW(CompileHelpFile(LargeDocument(1, 1, 5000), "test.cnt"), std::runtime_error);
}

TEST(ContentsFile, ListsBooksInOrderOfFirstUseAndTopicsWithoutBookAtTheTop)
{
    const HelpDocument document = Parse(std::string(kHeader) +
                                        "= start | Start\n"
                                        "= a | Alpha\n@book Guide\n"
                                        "= r | Ref\n@book Reference\n"
                                        "= b | Beta\n@book Guide\n");
    EXPECT_EQ(ContentsFileText(document, "test.hlp"), ":Base test.hlp\r\n"
                                                      ":Title Test Help\r\n"
                                                      "1 Start=start\r\n"
                                                      "1 Guide\r\n"
                                                      "2 Alpha=a\r\n"
                                                      "2 Beta=b\r\n"
                                                      "1 Reference\r\n"
                                                      "2 Ref=r\r\n");
}

} // namespace
