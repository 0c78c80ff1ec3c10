// The "&Help" menu: the help file and the about box.
#pragma once

#include <windows.h>

#include <cstdint>

class HelpCommands {
public:
    // programDirectory must outlive this object.
    explicit HelpCommands(const char* programDirectory);
    ~HelpCommands();
    HelpCommands(const HelpCommands&) = delete;
    HelpCommands& operator=(const HelpCommands&) = delete;

    const char* HelpPath() const { return helpPath_; }

private:
    void OnCommand(uint32_t wParam, int32_t lParam);

    char* helpPath_;
    const char* programDirectory_;
};
