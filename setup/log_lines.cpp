#include "setup/log_lines.h"

#include "setup/product.h"

void FormatHeaderLine(TextBuffer& line)
{
    line.Format("%s\r\n", kLogHeaderText);
}

void FormatFileLine(TextBuffer& line, const char* path)
{
    line.Format("addfile \"%s\"\r\n", path);
}

void FormatDirectoryLine(TextBuffer& line, const char* path)
{
    line.Format("adddir \"%s\"\r\n", path);
}

void FormatRegKeyLine(TextBuffer& line, uint32_t root, const char* parent, const char* subkey)
{
    line.Format("addregkey %x,\"%s\",\"%s\"\r\n", static_cast<unsigned>(root), parent, subkey);
}

void FormatRegValueLine(TextBuffer& line, uint32_t root, const char* key, const char* valueName)
{
    line.Format("addregval %x,\"%s\",\"%s\"\r\n", static_cast<unsigned>(root), key, valueName);
}
