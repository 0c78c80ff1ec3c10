#include "tools/help/help_source.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

#include "tools/help/context_hash.h"
#include "tools/help/text_encoding.h"

namespace {

const size_t kMaxColumnText = 32;

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

class SourceParser {
public:
    SourceParser(const std::string& sourceName, HelpDocument& document) : sourceName_(sourceName), document_(document)
    {
    }

    bool Parse(const std::string& text);
    const std::string& Error() const { return error_; }

private:
    bool Fail(int line, const std::string& problem);
    bool ParseLine(const std::string& raw);
    bool FileDirective(const std::string& name, const std::string& value);
    bool TopicDirective(const std::string& name, const std::string& value);
    bool StartTopic(const std::string& rest);
    bool AddTableRow(const std::string& line);
    bool FinishBlock();
    bool ParseSpans(const std::string& text, int line, SpanList& spans);
    bool Check();

    const std::string& sourceName_;
    HelpDocument& document_;
    std::string error_;
    int line_ = 0;

    // The block being gathered: its kind, its source text so far (inline
    // markup is read when the block ends) and its first line.
    bool inBlock_ = false;
    Block::Kind blockKind_ = Block::Kind::Paragraph;
    std::string blockText_;
    std::vector<std::pair<bool, std::string>> tableLines_; // heading flag, row text
    int blockLine_ = 0;
};

bool SourceParser::Fail(int line, const std::string& problem)
{
    std::ostringstream message;
    message << sourceName_ << ':' << line << ": " << problem;
    error_ = message.str();
    return false;
}

bool SourceParser::Parse(const std::string& text)
{
    std::istringstream lines(text);
    std::string raw;
    while (std::getline(lines, raw)) {
        ++line_;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        if (!ParseLine(raw))
            return false;
    }
    ++line_;
    return FinishBlock() && Check();
}

bool SourceParser::ParseLine(const std::string& raw)
{
    if (!raw.empty() && raw[0] == '#')
        return true;
    // Everything past the comments is text of the file: one encoding for all.
    std::string line;
    size_t errorAt = 0;
    if (!Utf8ToWindows1252(raw, line, errorAt))
        return Fail(line_, "column " + std::to_string(errorAt + 1) +
                               ": not valid UTF-8, a control character, or a character that code page 1252 cannot hold");
    line = Trim(line);

    if (line.empty())
        return FinishBlock();
    if (line[0] == '@') {
        if (!FinishBlock())
            return false;
        const size_t space = line.find(' ');
        const std::string name = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
        const std::string value = space == std::string::npos ? std::string() : Trim(line.substr(space + 1));
        return document_.topics.empty() ? FileDirective(name, value) : TopicDirective(name, value);
    }
    if (line[0] == '=' && (line.size() == 1 || line[1] == ' ')) {
        if (!FinishBlock())
            return false;
        return StartTopic(line.substr(1));
    }
    if (document_.topics.empty())
        return Fail(line_, "text before the first topic (a topic starts with \"= id | title\")");
    if (line[0] == '|')
        return AddTableRow(line);

    const bool bullet = line.size() > 1 && line[0] == '-' && line[1] == ' ';
    if (bullet || !inBlock_ || blockKind_ == Block::Kind::Table) {
        if (!FinishBlock())
            return false;
        inBlock_ = true;
        blockKind_ = bullet ? Block::Kind::Bullet : Block::Kind::Paragraph;
        blockLine_ = line_;
        blockText_ = bullet ? Trim(line.substr(2)) : line;
        return true;
    }
    blockText_ += ' ';
    blockText_ += line;
    return true;
}

bool SourceParser::FileDirective(const std::string& name, const std::string& value)
{
    std::string* target = nullptr;
    if (name == "title")
        target = &document_.title;
    else if (name == "copyright")
        target = &document_.copyright;
    else if (name == "contents")
        target = &document_.contentsTopic;
    else
        return Fail(line_, "unknown setting @" + name + " before the first topic (known: @title, @copyright, @contents)");
    if (value.empty())
        return Fail(line_, "@" + name + " needs a value");
    if (!target->empty())
        return Fail(line_, "@" + name + " is given twice");
    *target = value;
    return true;
}

bool SourceParser::TopicDirective(const std::string& name, const std::string& value)
{
    Topic& topic = document_.topics.back();
    if (value.empty())
        return Fail(line_, "@" + name + " needs a value");
    if (name == "map") {
        std::istringstream numbers(value);
        std::string word;
        while (numbers >> word) {
            char* end = nullptr;
            const long number = std::strtol(word.c_str(), &end, 10);
            if (*end != '\0' || number < 0 || number > 0x7FFFFFFF)
                return Fail(line_, "@map takes context numbers from 0 to 2147483647, not \"" + word + "\"");
            topic.mapNumbers.push_back(static_cast<int32_t>(number));
        }
        return true;
    }
    if (name == "keywords") {
        std::istringstream list(value);
        std::string keyword;
        while (std::getline(list, keyword, ';')) {
            keyword = Trim(keyword);
            if (keyword.empty())
                return Fail(line_, "an empty keyword in @keywords");
            // The index is ordered by the letters without their case; help
            // programs that order by words would skip punctuation and file
            // such keywords elsewhere.
            for (char c : keyword)
                if (!std::isalnum(static_cast<unsigned char>(c)) && c != ' ' && c != '.')
                    return Fail(line_, "keyword \"" + keyword + "\": only letters, digits, spaces and '.'");
            for (const std::string& known : topic.keywords)
                if (AsciiLowerCase(known) == AsciiLowerCase(keyword))
                    return Fail(line_, "keyword \"" + keyword + "\" is given twice for this topic");
            topic.keywords.push_back(keyword);
        }
        return true;
    }
    if (name == "book") {
        if (!topic.book.empty())
            return Fail(line_, "@book is given twice for this topic");
        topic.book = value;
        return true;
    }
    return Fail(line_, "unknown topic setting @" + name + " (known: @map, @keywords, @book)");
}

bool SourceParser::StartTopic(const std::string& rest)
{
    const size_t bar = rest.find('|');
    if (bar == std::string::npos)
        return Fail(line_, "a topic line reads \"= id | title\"");
    Topic topic;
    topic.context = Trim(rest.substr(0, bar));
    topic.title = Trim(rest.substr(bar + 1));
    topic.line = line_;
    if (!IsValidContextId(topic.context))
        return Fail(line_, "context id \"" + topic.context + "\" may hold only letters, digits, '_' and '.'");
    if (topic.title.empty())
        return Fail(line_, "the topic has no title");
    document_.topics.push_back(topic);
    return true;
}

bool SourceParser::AddTableRow(const std::string& line)
{
    if (!inBlock_ || blockKind_ != Block::Kind::Table) {
        if (!FinishBlock())
            return false;
        inBlock_ = true;
        blockKind_ = Block::Kind::Table;
        blockLine_ = line_;
        tableLines_.clear();
    }
    const bool heading = line.size() > 1 && line[1] == '!';
    tableLines_.emplace_back(heading, line.substr(heading ? 2 : 1));
    return true;
}

bool SourceParser::FinishBlock()
{
    if (!inBlock_)
        return true;
    inBlock_ = false;
    Block block;
    block.kind = blockKind_;
    block.line = blockLine_;
    if (blockKind_ != Block::Kind::Table) {
        if (!ParseSpans(blockText_, blockLine_, block.spans))
            return false;
    } else {
        int line = blockLine_;
        for (const auto& [heading, text] : tableLines_) {
            TableRow row;
            row.heading = heading;
            // Cells are split at every '|' that is not escaped; one at the
            // end of the line closes the last cell.
            std::string cell;
            std::vector<std::string> cells;
            for (size_t i = 0; i < text.size(); ++i) {
                if (text[i] == '\\' && i + 1 < text.size()) {
                    cell += text.substr(i, 2);
                    ++i;
                } else if (text[i] == '|') {
                    cells.push_back(Trim(cell));
                    cell.clear();
                } else {
                    cell += text[i];
                }
            }
            if (!Trim(cell).empty() || cells.empty())
                cells.push_back(Trim(cell));
            for (const std::string& source : cells) {
                SpanList spans;
                if (!ParseSpans(source, line, spans))
                    return false;
                row.cells.push_back(spans);
            }
            // The columns before the last are laid out at tab stops as wide
            // as their longest cell; long text belongs in the last column,
            // which wraps.
            for (size_t column = 0; column + 1 < row.cells.size(); ++column) {
                size_t length = 0;
                for (const Span& span : row.cells[column])
                    length += span.text.size();
                if (length > kMaxColumnText)
                    return Fail(line, "cell " + std::to_string(column + 1) + " holds more than " +
                                          std::to_string(kMaxColumnText) +
                                          " characters; only the last column may hold longer text");
            }
            if (!block.rows.empty() && row.cells.size() != block.rows.front().cells.size())
                return Fail(line, "this row has " + std::to_string(row.cells.size()) + " cells, the table's first row " +
                                      std::to_string(block.rows.front().cells.size()));
            block.rows.push_back(row);
            ++line;
        }
        if (block.rows.front().cells.size() < 2)
            return Fail(blockLine_, "a table needs at least two columns");
    }
    document_.topics.back().blocks.push_back(block);
    return true;
}

bool SourceParser::ParseSpans(const std::string& text, int line, SpanList& spans)
{
    Span current;
    const auto flush = [&]() {
        if (!current.text.empty())
            spans.push_back(current);
        current = Span();
    };
    bool bold = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            if (i + 1 == text.size())
                return Fail(line, "a backslash at the end of the text escapes nothing");
            current.text += text[++i];
        } else if (c == '*') {
            flush();
            bold = !bold;
            current.kind = bold ? Span::Kind::Bold : Span::Kind::Text;
        } else if (c == '[') {
            if (bold)
                return Fail(line, "a jump inside *bold* text");
            const size_t close = text.find("](", i);
            const size_t end = close == std::string::npos ? close : text.find(')', close);
            if (end == std::string::npos)
                return Fail(line, "a jump reads [text](context id)");
            flush();
            Span jump;
            jump.kind = Span::Kind::Jump;
            jump.text = text.substr(i + 1, close - i - 1);
            jump.target = Trim(text.substr(close + 2, end - close - 2));
            if (jump.text.empty() || jump.text.find_first_of("*[\\") != std::string::npos)
                return Fail(line, "the text of a jump must be plain and not empty");
            spans.push_back(jump);
            i = end;
        } else {
            current.text += c;
        }
    }
    if (bold)
        return Fail(line, "*bold* text is not closed");
    flush();
    return true;
}

bool SourceParser::Check()
{
    if (document_.topics.empty())
        return Fail(line_, "the source holds no topic");
    if (document_.title.empty())
        return Fail(1, "the help file has no @title");
    if (document_.contentsTopic.empty())
        document_.contentsTopic = document_.topics.front().context;

    std::map<int32_t, const Topic*> hashes;
    std::map<int32_t, const Topic*> numbers;
    for (const Topic& topic : document_.topics) {
        const auto [at, added] = hashes.emplace(ContextHash(topic.context), &topic);
        if (!added)
            return Fail(topic.line, "context id \"" + topic.context + "\" cannot be told apart from \"" +
                                        at->second->context + "\" (line " + std::to_string(at->second->line) + ")");
        for (int32_t number : topic.mapNumbers) {
            const auto [known, fresh] = numbers.emplace(number, &topic);
            if (!fresh)
                return Fail(topic.line, "context number " + std::to_string(number) + " is also given to \"" +
                                            known->second->context + "\"");
        }
    }
    if (!FindTopic(document_, document_.contentsTopic))
        return Fail(1, "@contents names no topic: \"" + document_.contentsTopic + "\"");
    for (const Topic& topic : document_.topics) {
        for (const Block& block : topic.blocks) {
            std::vector<const SpanList*> lists{&block.spans};
            for (const TableRow& row : block.rows)
                for (const SpanList& cell : row.cells)
                    lists.push_back(&cell);
            for (const SpanList* spans : lists)
                for (const Span& span : *spans)
                    if (span.kind == Span::Kind::Jump && !FindTopic(document_, span.target))
                        return Fail(block.line, "a jump to \"" + span.target + "\", which is no topic");
        }
    }
    return true;
}

} // namespace

bool ParseHelpSource(const std::string& text, const std::string& sourceName, HelpDocument& document,
                     std::string& error)
{
    document = HelpDocument();
    SourceParser parser(sourceName, document);
    if (parser.Parse(text))
        return true;
    error = parser.Error();
    return false;
}

const Topic* FindTopic(const HelpDocument& document, const std::string& context)
{
    if (!IsValidContextId(context))
        return nullptr;
    const int32_t hash = ContextHash(context);
    for (const Topic& topic : document.topics)
        if (ContextHash(topic.context) == hash)
            return &topic;
    return nullptr;
}
