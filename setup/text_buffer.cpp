#include "setup/text_buffer.h"

#include <cstdarg>
#include <cstdio>

TextBuffer::TextBuffer()
{
    fixed_[0] = '\0';
}

void TextBuffer::Format(const char* format, ...)
{
    spill_.reset();
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    va_copy(again, arguments);
    int needed = std::vsnprintf(fixed_, sizeof fixed_, format, arguments);
    va_end(arguments);
    if (needed < 0) {
        fixed_[0] = '\0';
        length_ = 0;
    } else if (static_cast<size_t>(needed) < sizeof fixed_) {
        length_ = static_cast<size_t>(needed);
    } else {
        spill_.reset(new char[static_cast<size_t>(needed) + 1]);
        std::vsnprintf(spill_.get(), static_cast<size_t>(needed) + 1, format, again);
        length_ = static_cast<size_t>(needed);
    }
    va_end(again);
}
