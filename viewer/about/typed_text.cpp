#include "viewer/about/typed_text.h"

#include <cstring>

#include "common/list.h"

TypedText::TypedText(const char* source)
    : text(DupString(source)), length(static_cast<int32_t>(std::strlen(source)))
{
    shown = new char[length + 1]();
}

TypedText::~TypedText()
{
    delete[] text;
    delete[] shown;
}

char TypedText::TypeNext()
{
    char typed = text[position];
    shown[position] = typed;
    ++position;
    return typed;
}
