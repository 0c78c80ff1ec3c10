// The help file that the build makes (its path and those of the contents
// file and the source come from the build), read back by the independent
// reader:
// its structure holds together, every topic can be reached, the context
// hash finds every context of the source, context number 1 is the colour
// topic, and the contents file names only topics that exist.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/help/hlp_reader.h"

namespace {

std::string ReadText(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A topic line of the source as the markup writes it: "= id | title". Read
// here on its own terms, not with the compiler's parser.
struct SourceTopic {
    std::string context;
    std::string title;
};

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(" \r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::vector<SourceTopic> SourceTopics(const std::string& source)
{
    std::vector<SourceTopic> topics;
    std::istringstream lines(source);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.size() < 2 || line[0] != '=' || line[1] != ' ')
            continue;
        const size_t bar = line.find('|');
        topics.push_back({Trim(line.substr(1, bar - 1)), Trim(line.substr(bar + 1))});
    }
    return topics;
}

class GeneratedHelp : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::string file = ReadText(ORVELA_HELP_FILE);
        ASSERT_FALSE(file.empty()) << "no help file at " ORVELA_HELP_FILE;
        try {
            help_ = std::make_unique<hlp::HelpFile>(hlp::Bytes(file.begin(), file.end()));
        } catch (const hlp::FormatError& error) {
            FAIL() << "the help file does not read: " << error.what();
        }
        contents_ = ReadText(ORVELA_HELP_CONTENTS);
        source_ = ReadText(ORVELA_HELP_SOURCE);
    }
    static void TearDownTestSuite() { help_.reset(); }

    static const hlp::HelpFile& Help() { return *help_; }

    // The topic that a context hash leads to through |CONTEXT.
    static const hlp::TopicRecord* TopicOf(int32_t hash)
    {
        const std::optional<uint32_t> offset = help_->FindContext(hash);
        return offset ? help_->TopicAt(*offset) : nullptr;
    }

    static std::unique_ptr<hlp::HelpFile> help_;
    static std::string contents_;
    static std::string source_;
};

std::unique_ptr<hlp::HelpFile> GeneratedHelp::help_;
std::string GeneratedHelp::contents_;
std::string GeneratedHelp::source_;

TEST_F(GeneratedHelp, HoldsTheInternalFilesThatHelpProgramsRead)
{
    EXPECT_EQ(Help().FileNames(), (std::vector<std::string>{"|CONTEXT", "|CTXOMAP", "|FONT", "|KWBTREE", "|KWDATA",
                                                            "|KWMAP", "|SYSTEM", "|TOPIC", "|TTLBTREE"}));
    const hlp::SystemInfo& system = Help().System();
    EXPECT_EQ(system.title, "Orvela Help");
    EXPECT_EQ(system.flags, 4); // LZ77 blocks of 4 KB
    EXPECT_EQ(system.contentsFile, "orvel.cnt");
    ASSERT_EQ(system.windows.size(), 1u);
    EXPECT_EQ(system.windows[0].name, "main");
    EXPECT_EQ(system.windows[0].caption, "Orvela Help");
    ASSERT_TRUE(system.contents.has_value());
    const hlp::TopicRecord* first = Help().TopicAt(*system.contents);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title, "Orvela Help");
    EXPECT_GT(Help().TopicBlocks(), 1u) << "the help should exercise more than one topic block";
    EXPECT_EQ(Help().FaceNames(), (std::vector<std::string>{"Arial"}));
}

TEST_F(GeneratedHelp, ContextHashFindsEveryContextOfTheSource)
{
    const std::vector<SourceTopic> topics = SourceTopics(source_);
    ASSERT_GE(topics.size(), 9u);
    EXPECT_EQ(topics.size(), Help().Topics().size());
    EXPECT_EQ(topics.size(), Help().Contexts().Entries().size());
    for (const SourceTopic& topic : topics) {
        SCOPED_TRACE(topic.context);
        const hlp::TopicRecord* found = TopicOf(hlp::ContextIdHash(topic.context));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->title, topic.title);
        // Help programs show the title as the page's first line.
        EXPECT_EQ(found->text.substr(0, topic.title.size() + 1), topic.title + "\n");
    }
    EXPECT_EQ(TopicOf(hlp::ContextIdHash("no_such_topic")), nullptr);
}

TEST_F(GeneratedHelp, ContextNumberOneIsTheColourTopicAndNoOtherNumberIsGiven)
{
    ASSERT_EQ(Help().ContextMap().size(), 1u);
    EXPECT_EQ(Help().ContextMap()[0].first, 1);
    const hlp::TopicRecord* colours = Help().TopicAt(Help().ContextMap()[0].second);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->title, "Colours and scheme files");
    EXPECT_EQ(colours, TopicOf(hlp::ContextIdHash("colours")));
    for (const char* words : {"Config Colors", "Backup", "Restore", "standard.ovc"})
        EXPECT_NE(colours->text.find(words), std::string::npos) << words;
}

TEST_F(GeneratedHelp, EveryTopicIsReachableFromTheContentsTopicByItsJumps)
{
    const hlp::TopicRecord* start = Help().TopicAt(*Help().System().contents);
    ASSERT_NE(start, nullptr);
    std::set<const hlp::TopicRecord*> reached{start};
    std::queue<const hlp::TopicRecord*> open;
    open.push(start);
    while (!open.empty()) {
        const hlp::TopicRecord* topic = open.front();
        open.pop();
        for (const hlp::Jump& jump : topic->jumps) {
            const hlp::TopicRecord* target = TopicOf(jump.hash);
            ASSERT_NE(target, nullptr) << "a jump in \"" << topic->title << "\" (" << jump.text << ") leads nowhere";
            if (reached.insert(target).second)
                open.push(target);
        }
    }
    for (const hlp::TopicRecord& topic : Help().Topics())
        EXPECT_TRUE(reached.count(&topic)) << topic.title;
}

TEST_F(GeneratedHelp, TopicsFormOneBrowseSequenceWithTitlesAndFontsThatExist)
{
    const std::vector<hlp::TopicRecord>& topics = Help().Topics();
    ASSERT_EQ(Help().Titles().size(), topics.size());
    for (size_t t = 0; t < topics.size(); ++t) {
        SCOPED_TRACE(topics[t].title);
        EXPECT_EQ(topics[t].number, t);
        EXPECT_EQ(topics[t].browseBack, t == 0 ? 0xFFFFFFFFu : topics[t - 1].offset);
        EXPECT_EQ(topics[t].browseForward, t + 1 == topics.size() ? 0xFFFFFFFFu : topics[t + 1].offset);
        EXPECT_EQ(topics[t].nextTopic, t + 1 == topics.size() ? 0xFFFFFFFFu : topics[t + 1].position);
        EXPECT_GE(topics[t].recordCount, 2u);
        EXPECT_EQ(Help().Titles()[t], std::make_pair(topics[t].offset, topics[t].title));
        for (uint16_t font : topics[t].fonts)
            EXPECT_LT(font, Help().FontCount());
    }
}

// Each keyword leads to one topic start: Wine's help program answers a
// keyword of several topics with "count > 1 not supported yet".
TEST_F(GeneratedHelp, EveryKeywordLeadsToTheStartOfOneTopic)
{
    ASSERT_FALSE(Help().Keywords().empty());
    for (const hlp::Keyword& keyword : Help().Keywords()) {
        SCOPED_TRACE(keyword.text);
        ASSERT_EQ(keyword.topics.size(), 1u);
        EXPECT_NE(Help().TopicAt(keyword.topics[0]), nullptr);
    }
}

// The contents file: ":Base", ":Title", then lines "level title" for a
// book and "level title=context" for a topic; a level goes at most one
// deeper than the line before it, and only below a book.
TEST_F(GeneratedHelp, ContentsFileNamesOnlyTopicsThatExist)
{
    ASSERT_FALSE(contents_.empty());
    std::istringstream lines(contents_);
    std::string line;
    std::map<std::string, std::string> settings;
    std::set<const hlp::TopicRecord*> listed;
    int previousLevel = 0;
    bool previousWasBook = true;
    while (std::getline(lines, line)) {
        SCOPED_TRACE(line);
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r') << "lines end in CR LF";
        line.pop_back();
        if (line[0] == ':') {
            const size_t space = line.find(' ');
            settings[line.substr(0, space)] = line.substr(space + 1);
            continue;
        }
        const size_t space = line.find(' ');
        ASSERT_NE(space, std::string::npos);
        const int level = std::atoi(line.substr(0, space).c_str());
        ASSERT_GE(level, 1);
        ASSERT_LE(level, previousWasBook ? previousLevel + 1 : previousLevel);
        const std::string entry = line.substr(space + 1);
        const size_t equals = entry.find('=');
        previousLevel = level;
        previousWasBook = equals == std::string::npos;
        if (previousWasBook)
            continue;
        const hlp::TopicRecord* topic = TopicOf(hlp::ContextIdHash(entry.substr(equals + 1)));
        ASSERT_NE(topic, nullptr) << "names no topic";
        EXPECT_EQ(topic->title, entry.substr(0, equals));
        listed.insert(topic);
    }
    EXPECT_EQ(settings[":Base"], "orvel.hlp");
    EXPECT_EQ(settings[":Title"], Help().System().title);
    EXPECT_EQ(listed.size(), Help().Topics().size()) << "every topic is in the contents";
}

} // namespace
