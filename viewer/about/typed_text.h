// The text that a typewriter types into a control: the whole text and the
// prefix typed so far. No window system here: builds natively too.
#pragma once

#include <cstdint>

class TypedText {
public:
    explicit TypedText(const char* source);
    ~TypedText();
    TypedText(const TypedText&) = delete;
    TypedText& operator=(const TypedText&) = delete;

    // Adds the next character to the shown prefix and returns it; only
    // while the text is not finished.
    char TypeNext();
    bool Finished() const { return position >= length; }
    const char* Shown() const { return shown; }

    char* text;
    // length + 1 bytes, zero at the start, so the prefix is always
    // terminated.
    char* shown;
    int32_t length;
    // Index of the next character to type.
    int32_t position = 0;
};

// Whether typing this character sounds the key click: blanks are silent.
inline bool ClicksFor(char typed)
{
    return typed != ' ';
}
