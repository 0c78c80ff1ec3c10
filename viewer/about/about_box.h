// The about box: a small modal dialog that types the author's name, then
// "presents", then the product name, and at last shows the version line.
// Shown at start-up and from "&About".
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "common/dialog_fonts.h"
#include "viewer/about/typewriter.h"

class SoundPlayer;

// Runs the box (dialog 8 of the instance) modally over the owner and
// returns the id of the command that closed it. The click is read from
// "click.wav" in the program directory and played through the player (the
// system's sound service when none is given).
INT_PTR ShowAbout(HWND owner, HINSTANCE instance, const char* programDirectory);
INT_PTR ShowAbout(HWND owner, HINSTANCE instance, const char* programDirectory, SoundPlayer& player);

// One showing of the box; lives on the stack of ShowAbout.
class AboutBox {
public:
    AboutBox(const char* programDirectory, SoundPlayer& player);
    AboutBox(const AboutBox&) = delete;
    AboutBox& operator=(const AboutBox&) = delete;

    // The dialog's messages; true for those the box handles.
    bool OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window = nullptr;
    std::unique_ptr<DialogFontList> fonts;
    // The line being typed now, or null.
    std::unique_ptr<Typewriter> typewriter;
    std::vector<uint8_t> clickSound;

private:
    void OnInitDialog();
    void OnLineTyped(uint32_t message, WPARAM finished);
    void OnCommand(WPARAM wParam);
    void OnDestroy();

    const char* programDirectory_;
    SoundPlayer& player_;
};
