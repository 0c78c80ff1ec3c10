#include "setup/install_texts.h"

#include <cstdio>

void FormatFileExistsQuestion(TextBuffer& text, const char* destinationPath)
{
    text.Format("%s exists!\n\nOverwrite?", destinationPath);
}

void FormatLogExistsQuestion(TextBuffer& text, const char* logPath)
{
    text.Format("%s already exists!\n\nOverwrite?", logPath);
}

void FormatCopyError(char* text, size_t capacity, const char* fileName)
{
    std::snprintf(text, capacity, "Could not copy %s", fileName);
}

void FormatUninstallString(TextBuffer& text, const char* uninstallerPath, const char* logPath)
{
    text.Format("\"%s\" \"%s\"", uninstallerPath, logPath);
}

void FormatQuotedPath(TextBuffer& text, const char* path)
{
    text.Format("\"%s\"", path);
}

void FormatRollbackArguments(TextBuffer& text, const char* logPath)
{
    text.Format("/r0 \"%s\"", logPath);
}

void FormatDefaultIconValue(TextBuffer& text, const char* programPath)
{
    text.Format("%s,%i", programPath, 1);
}
