// A tree host for programs that read real folders without the viewer's
// window: names measured as the viewer's canvas measures them
// (ANSI_VAR_FONT on a memory DC), messages and redraws recorded.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "viewer/tree/tree_host.h"

namespace testsupport {

class MeasuringHost : public TreeHost {
public:
    MeasuringHost() : context_(CreateCompatibleDC(nullptr))
    {
        previousFont_ = SelectObject(context_, GetStockObject(ANSI_VAR_FONT));
        TEXTMETRICA font;
        GetTextMetricsA(context_, &font);
        SetTextHeight(font.tmHeight);
    }
    ~MeasuringHost() override
    {
        SelectObject(context_, previousFont_);
        DeleteDC(context_);
    }
    MeasuringHost(const MeasuringHost&) = delete;
    MeasuringHost& operator=(const MeasuringHost&) = delete;

    int32_t NameWidth(const char* name) override
    {
        SIZE size = {0, 0};
        GetTextExtentPoint32A(context_, name, lstrlenA(name), &size);
        return size.cx;
    }
    const char* CurrentDriveRoot() const override { return driveRoot.c_str(); }
    void ShowExclamation(const char* text) override { messages.push_back(text); }
    void RedisplayTree() override { ++redisplays; }
    void RefreshWindow() override { ++refreshes; }

    std::string driveRoot = "C:\\";
    std::vector<std::string> messages;
    int redisplays = 0;
    int refreshes = 0;

private:
    HDC context_;
    HGDIOBJ previousFont_;
};

} // namespace testsupport
