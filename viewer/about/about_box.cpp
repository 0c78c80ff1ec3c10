#include "viewer/about/about_box.h"

#include "viewer/about/about_lines.h"
#include "viewer/about/click_file.h"
#include "viewer/about/sound_player.h"
#include "viewer/base/fatal.h"
#include "viewer/resources/resource.h"

namespace {

const int kBoldWeight = 700;

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The box arrives with WM_INITDIALOG; messages before it find none.
    if (message == WM_INITDIALOG)
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    auto* box = reinterpret_cast<AboutBox*>(GetWindowLongPtrA(dialog, DWLP_USER));
    return box && box->OnMessage(dialog, message, wParam, lParam);
}

} // namespace

INT_PTR ShowAbout(HWND owner, HINSTANCE instance, const char* programDirectory)
{
    return ShowAbout(owner, instance, programDirectory, SystemSoundPlayer());
}

INT_PTR ShowAbout(HWND owner, HINSTANCE instance, const char* programDirectory, SoundPlayer& player)
{
    AboutBox box(programDirectory, player);
    // A box that cannot be shown is no reason to stop the program.
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_ABOUT), owner, AboutDialogProc,
                           reinterpret_cast<LPARAM>(&box));
}

AboutBox::AboutBox(const char* programDirectory, SoundPlayer& player)
    : programDirectory_(programDirectory), player_(player)
{
}

bool AboutBox::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        window = dialog;
        OnInitDialog();
        return true;
    case AuthorTyped:
    case PresentsTyped:
        OnLineTyped(message, wParam);
        return true;
    case ProductTyped:
        SendDlgItemMessageA(window, IDC_ABOUT_VERSION, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kAboutVersion));
        return true;
    case WM_COMMAND:
        OnCommand(wParam);
        return true;
    case WM_DESTROY:
        OnDestroy();
        return true;
    default:
        return false;
    }
}

void AboutBox::OnInitDialog()
{
    SetWindowTextA(window, kProgramCaption);
    fonts.reset(new DialogFontList(window));
    fonts->AddFont(IDC_ABOUT_PRODUCT, "Arial", 18, kBoldWeight, FontItalic);
    fonts->AddFont(IDC_ABOUT_AUTHOR, "Arial", 24, kBoldWeight, 0);
    clickSound = ReadClickSound(programDirectory_);
    const TypedLine& first = FirstAboutLine();
    typewriter.reset(new Typewriter(window, first.controlId, clickSound.data(), player_, first.text,
                                    first.doneMessage, first.periodMs));
}

void AboutBox::OnLineTyped(uint32_t message, WPARAM finished)
{
    // Only the running line's own message moves the sequence on.
    if (!typewriter || reinterpret_cast<WPARAM>(typewriter.get()) != finished)
        return;
    typewriter.reset();
    if (const TypedLine* next = AboutLineAfter(message))
        typewriter.reset(new Typewriter(window, next->controlId, next->clicks ? clickSound.data() : nullptr, player_,
                                        next->text, next->doneMessage, next->periodMs));
}

void AboutBox::OnCommand(WPARAM wParam)
{
    // Any command closes the box: "OK", Esc, the close box.
    EndDialog(window, static_cast<INT_PTR>(wParam));
}

void AboutBox::OnDestroy()
{
    fonts.reset();
    typewriter.reset();
    // A click may still be playing from the buffer.
    player_.Stop();
    std::vector<uint8_t>().swap(clickSound);
}
