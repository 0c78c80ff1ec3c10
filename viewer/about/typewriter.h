// Types a text into a static control of a dialog, one character a timer
// tick, with the key click for every character but blanks, and posts a
// message to the dialog when the text is complete.
#pragma once

#include <windows.h>

#include <cstdint>

#include "viewer/about/typed_text.h"

class SoundPlayer;

class Typewriter {
public:
    // sound: a wave file in memory that must outlive this object, or null
    // for silent typing. doneMessage 0 posts nothing.
    Typewriter(HWND dialog, int32_t controlId, const uint8_t* sound, SoundPlayer& player, const char* text,
               uint32_t doneMessage, uint32_t periodMs);
    ~Typewriter();
    Typewriter(const Typewriter&) = delete;
    Typewriter& operator=(const Typewriter&) = delete;

    HWND dialog;
    int32_t controlId;
    TypedText typed;
    const uint8_t* sound;
    SoundPlayer& player;
    bool timerRunning = false;
    uint32_t doneMessage;

private:
    // The timer's id is this object's address, so the tick finds it.
    UINT_PTR TimerId() const { return reinterpret_cast<UINT_PTR>(this); }
    static void CALLBACK OnTick(HWND window, UINT message, UINT_PTR timerId, DWORD time);
    void TypeNext();
};
