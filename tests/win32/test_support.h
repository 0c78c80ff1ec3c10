// Helpers for tests that run real Win32 programs under Wine: child
// processes, finding their windows, reading and answering their message
// boxes.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testsupport {

// The directory of the running test executable, without a final backslash.
std::string ModuleDirectory();
// The built programs that the setup copies (orvel.exe, ...).
std::string DistDirectory();

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts "program" arguments in workingDirectory (null: the test's own).
    bool Start(const std::string& program, const std::string& arguments, const char* workingDirectory = nullptr,
               int showCommand = SW_SHOWNORMAL);
    // True when the process ended within the time; its exit code is stored.
    bool Wait(DWORD milliseconds, DWORD* exitCode);
    DWORD Id() const { return info_.dwProcessId; }
    HANDLE Handle() const { return info_.hProcess; }

private:
    PROCESS_INFORMATION info_ = {};
};

// The first visible top-level window of the process with that class (and,
// when given, that title), polling until the time runs out.
HWND WaitForWindow(DWORD processId, const char* className, const char* title, DWORD milliseconds);

struct MessageBoxInfo {
    HWND window = nullptr;
    HWND owner = nullptr;
    std::string caption;
    std::string text;
};

// The message box (dialog class "#32770") that the process shows.
MessageBoxInfo WaitForMessageBox(DWORD processId, DWORD milliseconds);
// Presses a button of a dialog in another process (posted, as the target
// runs a modal loop).
void PressDialogButton(HWND dialog, int buttonId);

// Answers the message boxes that this process shows, from a thread of its
// own, so a test can run code that asks the user without blocking: each box
// is recorded and then closed with the given button.
class BoxAnswerer {
public:
    explicit BoxAnswerer(int button = IDOK);
    ~BoxAnswerer();
    BoxAnswerer(const BoxAnswerer&) = delete;
    BoxAnswerer& operator=(const BoxAnswerer&) = delete;

    // The boxes answered so far.
    std::vector<MessageBoxInfo> Boxes();

private:
    static DWORD WINAPI Watch(void* self);

    int button_;
    HANDLE thread_ = nullptr;
    volatile LONG stop_ = 0;
    CRITICAL_SECTION lock_;
    std::vector<MessageBoxInfo> boxes_;
};

// The viewer's about box comes up modally at start-up, before the main
// window shows, and waits for its "OK". Tests that start the viewer get
// past it through these.
//
// The about box that the process shows now (a dialog with the author's and
// the version line), or null.
HWND FindAboutBox(DWORD processId);
// Presses the box's "OK" and waits until it has gone; true when it went.
bool CloseAboutBox(HWND box);
// For a viewer started as a child process: its main window once it shows,
// closing the about box in front of it. Null when none shows in the time.
HWND WaitForViewerWindow(DWORD processId, DWORD milliseconds);

// For a viewer run inside the test process, whose start-up waits for the
// box on the test's own thread: while this lives, a thread of its own
// closes every about box of this process as soon as it shows.
class AboutBoxCloser {
public:
    AboutBoxCloser();
    ~AboutBoxCloser();
    AboutBoxCloser(const AboutBoxCloser&) = delete;
    AboutBoxCloser& operator=(const AboutBoxCloser&) = delete;

    // The boxes closed so far.
    LONG Closed() const { return closed_; }

private:
    static DWORD WINAPI Watch(void* self);

    HANDLE thread_ = nullptr;
    volatile LONG stop_ = 0;
    volatile LONG closed_ = 0;
};

// What the screen shows of a window, read back from the X server that Wine
// draws to.
struct ScreenCapture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels; // row by row from the top

    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    int Count(COLORREF colour) const;
    // Writes a 24-bit BMP file; false when it cannot.
    bool Save(const std::string& path) const;
};
// The client area only.
ScreenCapture CaptureClient(HWND window);
// The whole window: frame, title bar and menu bar where it has them.
ScreenCapture CaptureWindow(HWND window);

std::string WindowText(HWND window);
std::string ClassName(HWND window);

} // namespace testsupport
