// The internal files of a help file besides |TOPIC: title and settings,
// fonts, the context tables and the keyword index. Each function returns the
// file's contents. No window system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/help/byte_writer.h"
#include "tools/help/help_source.h"

// |SYSTEM: format version and flags (LZ77 blocks of 4 KB), the title,
// copyright, the contents topic, the buttons' macro, the main window's
// caption and the name of the contents file.
Bytes SystemFile(const HelpDocument& document, uint32_t contentsOffset, const std::string& contentsFileName);

// |FONT: the fonts of HelpFont (topic_file.h).
Bytes FontFile();

// |CONTEXT: a B+ tree from the hash of each context id to its topic.
Bytes ContextFile(const HelpDocument& document, const std::vector<uint32_t>& topicOffsets);

// |CTXOMAP: the context numbers that programs ask for, with their topics.
Bytes ContextMapFile(const HelpDocument& document, const std::vector<uint32_t>& topicOffsets);

// |TTLBTREE: the topic titles by topic position.
Bytes TitleFile(const HelpDocument& document, const std::vector<uint32_t>& topicOffsets);

// |KWBTREE, |KWDATA and |KWMAP: the keyword index.
struct KeywordFiles {
    Bytes tree;
    Bytes data;
    Bytes map;
};
KeywordFiles KeywordIndex(const HelpDocument& document, const std::vector<uint32_t>& topicOffsets);
