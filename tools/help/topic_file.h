// The |TOPIC internal file: every topic as a chain of records (a topic
// header, then its heading and paragraphs), packed into LZ77-compressed
// blocks of 4 KB. No window system.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/help/byte_writer.h"
#include "tools/help/help_source.h"

// The fonts that the records use, numbered as in |FONT.
enum HelpFont : uint16_t {
    kFontBody = 0,
    kFontHeading = 1,
    kFontBold = 2,
};

// Sizes of the block scheme that |SYSTEM announces with its flags value 4.
const uint32_t kTopicBlockSize = 4096;
const uint32_t kTopicBlockHeader = 12;
const uint32_t kTopicBlockCapacity = 16384; // decompressed bytes one block may hold

struct TopicFile {
    Bytes data;                        // the internal file's contents
    std::vector<uint32_t> topicOffsets; // the position (TOPICOFFSET) of each topic, in source order
};

// Throws std::runtime_error when one record alone does not fit a block.
TopicFile EncodeTopics(const HelpDocument& document);
