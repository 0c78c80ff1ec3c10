// A formatted text for the setup's messages, registry strings and log lines.
// Texts normally fit the 2000-byte buffer that the setup uses everywhere;
// one that holds a very long path does not, and is then kept whole on the
// heap instead of being cut off or overrunning the buffer.
#pragma once

#include <cstddef>
#include <memory>

class TextBuffer {
public:
    static constexpr size_t kCapacity = 2000;

    TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    // printf-style; replaces the previous text.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const char* Text() const { return spill_ ? spill_.get() : fixed_; }
    size_t Length() const { return length_; }
    // True when the text did not fit the fixed buffer.
    bool Spilled() const { return spill_ != nullptr; }

private:
    char fixed_[kCapacity];
    std::unique_ptr<char[]> spill_;
    size_t length_ = 0;
};
