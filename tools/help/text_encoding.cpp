#include "tools/help/text_encoding.h"

#include <cstdint>

namespace {

// Code page 1252 in 0x80 to 0x9F: the Unicode characters it holds there
// (0 for the five unassigned bytes). Everything else above 0x7F is Latin-1.
const uint16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool Encode(uint32_t code, char& byte)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        byte = static_cast<char>(code);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == code) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

// Decodes one UTF-8 sequence at text[i]; false when it is malformed.
bool Decode(const std::string& text, size_t& i, uint32_t& code)
{
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    size_t length;
    if (lead < 0x80) {
        code = lead;
        length = 1;
    } else if ((lead & 0xE0) == 0xC0) {
        code = lead & 0x1F;
        length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        code = lead & 0x0F;
        length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        code = lead & 0x07;
        length = 4;
    } else {
        return false;
    }
    if (i + length > text.size())
        return false;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return false;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms would let one character hide behind another.
    static const uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kSmallest[length])
        return false;
    i += length;
    return true;
}

} // namespace

bool Utf8ToWindows1252(const std::string& utf8, std::string& out, size_t& errorAt)
{
    out.clear();
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t start = i;
        uint32_t code = 0;
        char byte = 0;
        if (!Decode(utf8, i, code) || code < 0x20 || code == 0x7F || !Encode(code, byte)) {
            errorAt = start;
            return false;
        }
        out.push_back(byte);
    }
    return true;
}

std::string AsciiLowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}
