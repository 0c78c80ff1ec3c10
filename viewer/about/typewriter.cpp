#include "viewer/about/typewriter.h"

#include "viewer/about/sound_player.h"
#include "viewer/base/fatal.h"

Typewriter::Typewriter(HWND dialogWindow, int32_t control, const uint8_t* wave, SoundPlayer& soundPlayer,
                       const char* text, uint32_t message, uint32_t periodMs)
    : dialog(dialogWindow), controlId(control), typed(text), sound(wave), player(soundPlayer), doneMessage(message)
{
    Check(SetTimer(dialog, TimerId(), periodMs, OnTick) != 0);
    timerRunning = true;
}

Typewriter::~Typewriter()
{
    if (timerRunning)
        KillTimer(dialog, TimerId());
}

void CALLBACK Typewriter::OnTick(HWND, UINT, UINT_PTR timerId, DWORD)
{
    reinterpret_cast<Typewriter*>(timerId)->TypeNext();
}

void Typewriter::TypeNext()
{
    if (!typed.Finished()) {
        char character = typed.TypeNext();
        SetDlgItemTextA(dialog, controlId, typed.Shown());
        if (sound && ClicksFor(character))
            player.Play(sound);
    }
    // An empty text is finished at the first tick without typing.
    if (typed.Finished()) {
        KillTimer(dialog, TimerId());
        timerRunning = false;
        if (doneMessage != 0)
            PostMessageA(dialog, doneMessage, reinterpret_cast<WPARAM>(this), 0);
    }
}
