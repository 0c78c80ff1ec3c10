// The help's source text and what it describes. The markup is documented in
// viewer/resources/help/README.md; in short:
//
//     @title Orvela Help                    file settings, before the topics
//     = colours | Colours and scheme files  a topic: context id | title
//     @map 1                                topic settings, after its line
//     Text with *bold* and [jumps](keys).   paragraphs, separated by blanks
//     - a bullet item
//     |! Key | Action                       a table's heading row
//     | F1 | Opens this help.               a table row
//
// All text is converted to code page 1252 here. No window system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Span {
    enum class Kind { Text, Bold, Jump };
    Kind kind = Kind::Text;
    std::string text;   // code page 1252
    std::string target; // context id of a jump
};
using SpanList = std::vector<Span>;

struct TableRow {
    bool heading = false;
    std::vector<SpanList> cells;
};

struct Block {
    enum class Kind { Paragraph, Bullet, Table };
    Kind kind = Kind::Paragraph;
    SpanList spans;             // paragraphs and bullets
    std::vector<TableRow> rows; // tables
    int line = 0;
};

struct Topic {
    std::string context;
    std::string title;
    std::vector<int32_t> mapNumbers; // context numbers for programs
    std::vector<std::string> keywords;
    std::string book; // the contents file's heading that lists the topic
    std::vector<Block> blocks;
    int line = 0;
};

struct HelpDocument {
    std::string title;
    std::string copyright;
    std::string contentsTopic; // context id of the topic shown first
    std::vector<Topic> topics;
};

// Reads the whole source and checks it: every jump and the contents topic
// name an existing topic, context ids are valid and distinct (also by their
// hash), context numbers and keywords of one topic are not repeated. On a
// fault returns false with "sourceName:line: problem" in error.
bool ParseHelpSource(const std::string& text, const std::string& sourceName, HelpDocument& document,
                     std::string& error);

// The topic with that context id (ids compare without case), or null.
const Topic* FindTopic(const HelpDocument& document, const std::string& context);
