#include "tools/help/topic_file.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include "tools/help/context_hash.h"
#include "tools/help/lz77.h"

namespace {

// Record types of the chain.
const uint8_t kTopicHeader = 0x02;
const uint8_t kDisplayText = 0x20;

const uint32_t kRecordHeader = 21; // sizes, previous, next, type
const uint32_t kNone = 0xFFFFFFFF;
const uint32_t kTopicHeaderData = 28;

// Formatting commands inside a text record.
const uint8_t kFontChange = 0x80;
const uint8_t kEndOfParagraph = 0x82;
const uint8_t kTab = 0x83;
const uint8_t kEndOfHotspot = 0x89;
const uint8_t kTopicJump = 0xE3;
const uint8_t kEndOfText = 0xFF;

// Paragraph metrics are in half points.
const int kParagraphGap = 12;
const int kBulletIndent = 36;
const int kColumnGap = 24;
const char kBullet = '\x95';

struct ParagraphFormat {
    int spaceAbove = 0;
    int spaceBelow = 0;
    int leftIndent = 0;
    int firstLineIndent = 0;
    std::vector<int> tabs;
};

// The compressed number forms of text records: small values take one byte
// (or two for the long form), larger ones twice as many, the lowest bit
// telling which.
void CompressedUnsignedShort(ByteWriter& out, uint32_t value)
{
    if (value < 0x80) {
        out.U8(value * 2);
    } else {
        if (value >= 0x8000)
            throw std::runtime_error("a text record is too long");
        out.U16(value * 2 + 1);
    }
}

void CompressedSignedShort(ByteWriter& out, int32_t value)
{
    if (value >= -0x40 && value < 0x40)
        out.U8(static_cast<uint32_t>(value + 0x40) * 2);
    else
        out.U16(static_cast<uint32_t>(value + 0x4000) * 2 + 1);
}

void CompressedSignedLong(ByteWriter& out, int32_t value)
{
    if (value >= -0x4000 && value < 0x4000)
        out.U16(static_cast<uint32_t>(value + 0x4000) * 2);
    else
        out.U32(static_cast<uint32_t>(value + 0x40000000) * 2 + 1);
}

void WriteParagraphFormat(ByteWriter& out, const ParagraphFormat& format)
{
    out.U8(0);
    out.U8(0x80);
    out.U16(0);
    uint16_t bits = 0;
    if (format.spaceAbove)
        bits |= 0x0002;
    if (format.spaceBelow)
        bits |= 0x0004;
    if (format.leftIndent)
        bits |= 0x0010;
    if (format.firstLineIndent)
        bits |= 0x0040;
    if (!format.tabs.empty())
        bits |= 0x0200;
    out.U16(bits);
    if (format.spaceAbove)
        CompressedSignedShort(out, format.spaceAbove);
    if (format.spaceBelow)
        CompressedSignedShort(out, format.spaceBelow);
    if (format.leftIndent)
        CompressedSignedShort(out, format.leftIndent);
    if (format.firstLineIndent)
        CompressedSignedShort(out, format.firstLineIndent);
    if (!format.tabs.empty()) {
        CompressedSignedShort(out, static_cast<int32_t>(format.tabs.size()));
        for (int tab : format.tabs)
            CompressedUnsignedShort(out, static_cast<uint32_t>(tab)); // left-aligned: no type follows
    }
}

// The text and formatting of one record: each command ends the string that
// precedes it, so that a reader shows string, applies command, shows the
// next string, and so on up to the end mark.
class TextWriter {
public:
    void Text(const std::string& text) { text_ += text; }
    void Font(uint16_t font)
    {
        if (font == font_)
            return;
        Command({kFontChange, static_cast<uint8_t>(font), static_cast<uint8_t>(font >> 8)});
        font_ = font;
    }
    void Spans(const SpanList& spans, uint16_t plainFont)
    {
        for (const Span& span : spans) {
            if (span.kind == Span::Kind::Bold) {
                Font(kFontBold);
                Text(span.text);
                continue;
            }
            Font(plainFont);
            if (span.kind == Span::Kind::Jump) {
                const uint32_t hash = static_cast<uint32_t>(ContextHash(span.target));
                Command({kTopicJump, static_cast<uint8_t>(hash), static_cast<uint8_t>(hash >> 8),
                         static_cast<uint8_t>(hash >> 16), static_cast<uint8_t>(hash >> 24)});
                Text(span.text);
                Command({kEndOfHotspot});
            } else {
                Text(span.text);
            }
        }
    }
    void Command(std::initializer_list<uint8_t> bytes)
    {
        text_.push_back('\0');
        for (uint8_t byte : bytes)
            format_.U8(byte);
    }
    ByteWriter& Format() { return format_; }
    const ByteWriter& Format() const { return format_; }
    const std::string& Strings() const { return text_; }

private:
    ByteWriter format_;
    std::string text_;
    uint16_t font_ = 0xFFFF;
};

struct Record {
    uint8_t type = 0;
    Bytes data1; // after the record header; a topic header's is filled at layout
    std::string data2;
    size_t topic = 0;
    uint32_t textLength = 0; // characters that the record adds to topic offsets
};

Record FinishTextRecord(const TextWriter& text, size_t topic)
{
    Record record;
    record.type = kDisplayText;
    record.topic = topic;
    record.data2 = text.Strings();
    record.textLength = static_cast<uint32_t>(record.data2.size());
    ByteWriter data1;
    CompressedSignedLong(data1, static_cast<int32_t>(record.data2.size())); // size of the expanded text
    CompressedUnsignedShort(data1, record.textLength);
    data1.Raw(text.Format().Data());
    record.data1 = data1.Take();
    return record;
}

Record Paragraph(const SpanList& spans, uint16_t font, const ParagraphFormat& format, bool bullet, size_t topic)
{
    TextWriter text;
    WriteParagraphFormat(text.Format(), format);
    text.Font(font);
    if (bullet) {
        text.Text(std::string(1, kBullet));
        text.Command({kTab});
    }
    text.Spans(spans, font);
    text.Command({kEndOfParagraph});
    text.Command({kEndOfText});
    return FinishTextRecord(text, topic);
}

size_t PlainLength(const SpanList& spans)
{
    size_t length = 0;
    for (const Span& span : spans)
        length += span.text.size();
    return length;
}

// A table is laid out with tab stops: each row is a paragraph whose first
// cells end at tabs and whose last cell wraps, hanging at the last stop.
// Readers of the format disagree on the column layout of its own table
// records; tab stops they all show alike. Every column but the last is as wide as
// its longest cell (about 12 half points a character) plus a gap.
ParagraphFormat TableFormat(const Block& table)
{
    const size_t columns = table.rows.front().cells.size();
    ParagraphFormat format;
    format.spaceBelow = kParagraphGap / 3;
    int stop = 0;
    for (size_t column = 0; column + 1 < columns; ++column) {
        size_t longest = 0;
        for (const TableRow& row : table.rows)
            longest = std::max(longest, PlainLength(row.cells[column]));
        stop += static_cast<int>(longest) * 12 + kColumnGap;
        format.tabs.push_back(stop);
    }
    format.leftIndent = stop;
    format.firstLineIndent = -stop;
    return format;
}

Record TableRowRecord(const TableRow& row, const ParagraphFormat& format, size_t topic)
{
    TextWriter text;
    WriteParagraphFormat(text.Format(), format);
    const uint16_t font = row.heading ? kFontBold : kFontBody;
    text.Font(font);
    for (size_t column = 0; column < row.cells.size(); ++column) {
        if (column > 0)
            text.Command({kTab});
        text.Spans(row.cells[column], font);
    }
    text.Command({kEndOfParagraph});
    text.Command({kEndOfText});
    return FinishTextRecord(text, topic);
}

std::vector<Record> BuildRecords(const HelpDocument& document)
{
    std::vector<Record> records;
    for (size_t t = 0; t < document.topics.size(); ++t) {
        const Topic& topic = document.topics[t];
        Record header;
        header.type = kTopicHeader;
        header.topic = t;
        header.data1.assign(kTopicHeaderData, 0);
        header.data2 = topic.title + '\0';
        records.push_back(header);

        // Help programs show a topic's title only in lists; the page itself
        // starts with it as a heading.
        ParagraphFormat headingFormat;
        headingFormat.spaceBelow = kParagraphGap;
        Span title;
        title.text = topic.title;
        records.push_back(Paragraph({title}, kFontHeading, headingFormat, false, t));

        ParagraphFormat body;
        body.spaceBelow = kParagraphGap;
        ParagraphFormat bullet;
        bullet.spaceBelow = kParagraphGap / 2;
        bullet.leftIndent = kBulletIndent;
        bullet.firstLineIndent = -kBulletIndent;
        bullet.tabs = {kBulletIndent};
        for (size_t b = 0; b < topic.blocks.size(); ++b) {
            const Block& block = topic.blocks[b];
            // A list or table keeps its items close; a full gap follows it.
            const bool runEnds = b + 1 == topic.blocks.size() || topic.blocks[b + 1].kind != block.kind;
            switch (block.kind) {
            case Block::Kind::Paragraph:
                records.push_back(Paragraph(block.spans, kFontBody, body, false, t));
                break;
            case Block::Kind::Bullet: {
                ParagraphFormat item = bullet;
                if (runEnds)
                    item.spaceBelow = kParagraphGap;
                records.push_back(Paragraph(block.spans, kFontBody, item, true, t));
                break;
            }
            case Block::Kind::Table: {
                ParagraphFormat format = TableFormat(block);
                for (size_t row = 0; row < block.rows.size(); ++row) {
                    if (row + 1 == block.rows.size())
                        format.spaceBelow = kParagraphGap;
                    records.push_back(TableRowRecord(block.rows[row], format, t));
                }
                break;
            }
            }
        }
    }
    // The chain ends with a record that shows nothing: readers may treat the
    // last record as a mere end mark.
    TextWriter end;
    WriteParagraphFormat(end.Format(), ParagraphFormat());
    end.Command({kEndOfText});
    records.push_back(FinishTextRecord(end, document.topics.size() - 1));
    return records;
}

uint32_t RecordSize(const Record& record)
{
    return kRecordHeader + static_cast<uint32_t>(record.data1.size() + record.data2.size());
}

// Where each record lies once the records are split into blocks.
struct Layout {
    std::vector<size_t> blockStart;    // first record of each block, plus the end
    std::vector<uint32_t> position;    // TOPICPOS of each record
    std::vector<uint32_t> topicOffset; // TOPICOFFSET of each topic
};

Layout Place(const std::vector<Record>& records, const std::vector<size_t>& blockStart, size_t topicCount)
{
    Layout layout;
    layout.blockStart = blockStart;
    layout.position.resize(records.size());
    layout.topicOffset.resize(topicCount);
    for (size_t block = 0; block + 1 < blockStart.size(); ++block) {
        uint32_t offset = 0;
        uint32_t characters = 0;
        for (size_t r = blockStart[block]; r < blockStart[block + 1]; ++r) {
            layout.position[r] = static_cast<uint32_t>(block) * kTopicBlockCapacity + offset + kTopicBlockHeader;
            if (records[r].type == kTopicHeader)
                layout.topicOffset[records[r].topic] = static_cast<uint32_t>(block) * 0x8000 + characters;
            offset += RecordSize(records[r]);
            characters += records[r].textLength;
        }
    }
    return layout;
}

// The bytes of the records [first, end) with their links filled in from
// the layout (a layout of zeros while the blocks are still being chosen).
Bytes BlockContent(const std::vector<Record>& records, size_t first, size_t end, const Layout& layout)
{
    const auto position = [&](size_t r) { return r < layout.position.size() ? layout.position[r] : 0; };
    ByteWriter out;
    for (size_t r = first; r < end; ++r) {
        const Record& record = records[r];
        out.U32(RecordSize(record));
        out.U32(static_cast<uint32_t>(record.data2.size()));
        out.U32(r == 0 ? kNone : position(r - 1));
        out.U32(r + 1 == records.size() ? kNone : position(r + 1));
        out.U32(kRecordHeader + static_cast<uint32_t>(record.data1.size()));
        out.U8(record.type);
        if (record.type != kTopicHeader) {
            out.Raw(record.data1);
        } else {
            // Topic size, browse sequence (the source order), number, the
            // start of the scrolling region and the next topic header.
            size_t next = r + 1;
            uint32_t size = RecordSize(record);
            while (next < records.size() && records[next].type != kTopicHeader)
                size += RecordSize(records[next++]);
            const size_t topic = record.topic;
            const auto offsetOf = [&](size_t t) {
                return t < layout.topicOffset.size() ? layout.topicOffset[t] : 0;
            };
            out.U32(size);
            out.U32(topic == 0 ? kNone : offsetOf(topic - 1));
            out.U32(topic + 1 == layout.topicOffset.size() ? kNone : offsetOf(topic + 1));
            out.U32(static_cast<uint32_t>(topic));
            out.U32(kNone);
            out.U32(position(r + 1));
            out.U32(next == records.size() ? kNone : position(next));
        }
        out.Raw(record.data2);
    }
    return out.Take();
}

// A block's zero padding is read as LZ77 data too: every nine bytes of it
// add eight zeros to the decompressed block, which must still fit.
bool BlockFits(size_t decompressed, size_t compressed)
{
    const size_t room = kTopicBlockSize - kTopicBlockHeader;
    if (compressed > room)
        return false;
    const size_t padding = room - compressed;
    return decompressed + padding - (padding + 8) / 9 <= kTopicBlockCapacity;
}

bool Fits(const Bytes& content)
{
    if (content.size() > kTopicBlockCapacity)
        return false;
    return BlockFits(content.size(), CompressLz77(content.data(), content.size()).size());
}

// Splits the records into blocks, each holding whole records, as many as
// fit; a cap (by a block's first record) limits a block that turned out too
// large once its links were filled in. The number of records is found by
// halving: compressing is the costly part.
std::vector<size_t> ChooseBlocks(const std::vector<Record>& records, const std::map<size_t, size_t>& caps)
{
    const Layout zeros;
    std::vector<size_t> starts{0};
    size_t first = 0;
    while (first < records.size()) {
        if (!Fits(BlockContent(records, first, first + 1, zeros)))
            throw std::runtime_error("a paragraph of topic " + std::to_string(records[first].topic + 1) +
                                     " is too long for one block; split it");
        const auto cap = caps.find(first);
        size_t most = cap == caps.end() ? records.size() - first : cap->second;
        size_t bytes = 0;
        for (size_t count = 0; count < most; ++count) {
            bytes += RecordSize(records[first + count]);
            if (bytes > kTopicBlockCapacity) {
                most = count;
                break;
            }
        }
        size_t fits = 1; // known to fit
        while (fits < most) {
            const size_t middle = fits + (most - fits + 1) / 2;
            if (Fits(BlockContent(records, first, first + middle, zeros)))
                fits = middle;
            else
                most = middle - 1;
        }
        first += fits;
        starts.push_back(first);
    }
    return starts;
}

} // namespace

TopicFile EncodeTopics(const HelpDocument& document)
{
    const std::vector<Record> records = BuildRecords(document);
    std::map<size_t, size_t> caps;
    for (;;) {
        const Layout layout = Place(records, ChooseBlocks(records, caps), document.topics.size());
        ByteWriter out;
        bool fitted = true;
        uint32_t lastHeader = kNone;
        for (size_t block = 0; block + 1 < layout.blockStart.size() && fitted; ++block) {
            const size_t first = layout.blockStart[block];
            const size_t end = layout.blockStart[block + 1];
            const Bytes content = BlockContent(records, first, end, layout);
            const Bytes packed = CompressLz77(content.data(), content.size());
            if (!BlockFits(content.size(), packed.size())) {
                if (end - first == 1)
                    throw std::runtime_error("a paragraph of topic " + std::to_string(records[first].topic + 1) +
                                             " is too long for one block; split it");
                caps[first] = end - first - 1;
                fitted = false;
                break;
            }
            out.U32(first == 0 ? kNone : layout.position[first - 1]);
            out.U32(layout.position[first]);
            out.U32(lastHeader); // the header of the topic running into this block
            out.Raw(packed);
            out.Zeros(kTopicBlockSize - kTopicBlockHeader - packed.size());
            for (size_t r = first; r < end; ++r)
                if (records[r].type == kTopicHeader)
                    lastHeader = layout.position[r];
        }
        if (fitted)
            return TopicFile{out.Take(), layout.topicOffset};
    }
}
