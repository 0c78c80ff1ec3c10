#include "setup/uninstall/log_decoder.h"

#include <cstring>

#include "setup/log_lines.h"
#include "setup/product.h"

namespace {

// A line being taken apart from left to right.
class LineReader {
public:
    explicit LineReader(const std::string& line) : line_(line) {}

    bool Take(const char* literal)
    {
        size_t length = std::strlen(literal);
        if (line_.compare(at_, length, literal) != 0)
            return false;
        at_ += length;
        return true;
    }

    // A string field: a double quote, text without quotes, a double quote.
    bool QuotedField(std::string* field)
    {
        if (!Take("\""))
            return false;
        size_t close = line_.find('"', at_);
        if (close == std::string::npos)
            return false;
        field->assign(line_, at_, close - at_);
        at_ = close + 1;
        return true;
    }

    // The root key: lower-case hexadecimal digits without prefix or leading
    // zeros, as %x writes it.
    bool HexNumber(uint32_t* value)
    {
        size_t start = at_;
        uint64_t number = 0;
        while (at_ < line_.size() && at_ - start < 9) {
            char c = line_[at_];
            int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0)
                break;
            number = number * 16 + static_cast<uint64_t>(digit);
            ++at_;
        }
        size_t digits = at_ - start;
        if (digits == 0 || digits > 8 || (digits > 1 && line_[start] == '0'))
            return false;
        *value = static_cast<uint32_t>(number);
        return true;
    }

    bool AtEnd() const { return at_ == line_.size(); }

private:
    const std::string& line_;
    size_t at_ = 0;
};

bool KnownRoot(uint32_t root)
{
    return root == LogClassesRoot || root == LogCurrentUser || root == LogLocalMachine;
}

LogProblem DecodePathRecord(LineReader& reader, RecordKind kind, LogRecord* record)
{
    record->kind = kind;
    if (!reader.QuotedField(&record->path) || !reader.AtEnd())
        return LogProblem::BadFields;
    if (record->path.empty())
        return LogProblem::EmptyField;
    if (record->path.size() > kMaxRecordField)
        return LogProblem::FieldTooLong;
    return LogProblem::None;
}

LogProblem DecodeRegistryRecord(LineReader& reader, RecordKind kind, LogRecord* record)
{
    record->kind = kind;
    if (!reader.HexNumber(&record->root) || !reader.Take(","))
        return LogProblem::BadFields;
    if (!reader.QuotedField(&record->path) || !reader.Take(",") || !reader.QuotedField(&record->name) ||
        !reader.AtEnd())
        return LogProblem::BadFields;
    if (!KnownRoot(record->root))
        return LogProblem::UnknownRootKey;
    // A key record names a subkey; a value record names the key that holds
    // the value. Neither is ever the root itself.
    bool emptyKey = kind == RecordKind::RegistryKey ? record->name.empty() : record->path.empty();
    if (emptyKey)
        return LogProblem::EmptyField;
    if (record->path.size() > kMaxRecordField || record->name.size() > kMaxRecordField)
        return LogProblem::FieldTooLong;
    return LogProblem::None;
}

LogProblem DecodeRecord(const std::string& line, LogRecord* record)
{
    LineReader reader(line);
    if (reader.Take("addfile "))
        return DecodePathRecord(reader, RecordKind::File, record);
    if (reader.Take("adddir "))
        return DecodePathRecord(reader, RecordKind::Directory, record);
    if (reader.Take("addregkey "))
        return DecodeRegistryRecord(reader, RecordKind::RegistryKey, record);
    if (reader.Take("addregval "))
        return DecodeRegistryRecord(reader, RecordKind::RegistryValue, record);
    return LogProblem::UnknownEntry;
}

LogDecoding Refuse(LogProblem problem, size_t line)
{
    LogDecoding decoding;
    decoding.problem = problem;
    decoding.problemLine = line;
    return decoding;
}

} // namespace

LogDecoding DecodeLog(const std::string& text)
{
    if (text.empty())
        return Refuse(LogProblem::Empty, 0);
    LogDecoding decoding;
    size_t start = 0;
    for (size_t number = 1; start < text.size(); ++number) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            // Line breaks of another kind are not the setup's.
            bool strayBreak = text.find_first_of("\r\n", start) != std::string::npos;
            return Refuse(strayBreak ? LogProblem::BadCharacter : LogProblem::MissingLineEnd, number);
        }
        std::string line = text.substr(start, end - start);
        start = end + 2;
        if (line.find_first_of(std::string("\0\r\n", 3)) != std::string::npos)
            return Refuse(LogProblem::BadCharacter, number);
        if (number == 1) {
            if (line != kLogHeaderText)
                return Refuse(LogProblem::NoHeader, 1);
            continue;
        }
        LogRecord record;
        record.line = number;
        LogProblem problem = DecodeRecord(line, &record);
        if (problem != LogProblem::None)
            return Refuse(problem, number);
        decoding.records.push_back(record);
    }
    return decoding;
}
