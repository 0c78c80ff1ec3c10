// "&Config Colors..." (F5): runs the colour dialog on the application's
// settings block and repaints the view in the colours it stores.
#pragma once

#include <windows.h>

#include <cstdint>

class Application;

class ColourCommand {
public:
    explicit ColourCommand(Application& app);
    ~ColourCommand();
    ColourCommand(const ColourCommand&) = delete;
    ColourCommand& operator=(const ColourCommand&) = delete;

private:
    void OnCommand(uint32_t wParam, int32_t lParam);

    Application& app_;
};
