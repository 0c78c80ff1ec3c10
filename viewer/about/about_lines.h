// What the about box types: three lines in turn, each started by the done
// message of the one before, and then the version line. No window system
// here: builds natively too.
#pragma once

#include <cstdint>

// Posted to the box when a line is complete (WM_USER + 10, + 11, + 12).
enum AboutMessage : uint32_t {
    AuthorTyped = 0x0400 + 10,
    PresentsTyped = 0x0400 + 11,
    ProductTyped = 0x0400 + 12,
};

struct TypedLine {
    int32_t controlId;
    const char* text;
    // Typed with the key click (for every character but blanks).
    bool clicks;
    uint32_t doneMessage;
    uint32_t periodMs;
};

// The author's name, typed when the box opens.
const TypedLine& FirstAboutLine();
// The line that a done message starts; null when it starts none (the
// product name's message shows the version line instead).
const TypedLine* AboutLineAfter(uint32_t doneMessage);

extern const char kAboutVersion[];
