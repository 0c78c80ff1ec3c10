// The about box under Wine: its dialog, the lines typed over time with the
// clicks counted through the box's own sound player, closing it early, the
// typewriter on its own, and the real program with a missing or damaged
// click.wav.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/win32/test_support.h"
#include "tools/click_wave.h"
#include "viewer/about/about_box.h"
#include "viewer/about/sound_player.h"
#include "viewer/about/typewriter.h"
#include "viewer/resources/resource.h"

using namespace testsupport;

namespace {

const DWORD kTimeout = 20000;
const char kAuthor[] = "Velmorin";
const char kPresents[] = "presents";
const char kProduct[] = "Orvela";
const char kVersion[] = "Version 1.00";

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(file, nullptr));
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    bytes.resize(read);
    CloseHandle(file);
    return bytes;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    CloseHandle(file);
    return ok;
}

std::string ControlText(HWND dialog, int id)
{
    char text[256] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

bool IsPrefix(const std::string& prefix, const std::string& of)
{
    return of.compare(0, prefix.size(), prefix) == 0 && prefix.size() <= of.size();
}

// The four lines of the box at one moment.
struct Lines {
    std::string author, presents, product, version;
};

Lines ReadLines(HWND box)
{
    return {ControlText(box, IDC_ABOUT_AUTHOR), ControlText(box, IDC_ABOUT_PRESENTS),
            ControlText(box, IDC_ABOUT_PRODUCT), ControlText(box, IDC_ABOUT_VERSION)};
}

// Counts the clicks instead of playing them, and notes what the box shows
// at each one.
class CountingPlayer : public SoundPlayer {
public:
    struct Click {
        DWORD at;
        Lines lines;
        const uint8_t* wave;
        bool sameAsFile;
    };

    explicit CountingPlayer(std::vector<uint8_t> file = {}) : file_(std::move(file)) {}

    void Play(const uint8_t* wave) override
    {
        HWND box = FindAboutBox(GetCurrentProcessId());
        bool same = !file_.empty() && std::memcmp(wave, file_.data(), file_.size()) == 0;
        clicks.push_back({GetTickCount(), box ? ReadLines(box) : Lines(), wave, same});
        events += 'P';
    }
    void Stop() override { events += 'S'; }

    std::vector<Click> clicks;
    std::string events; // P for each click, S for each stop
private:
    std::vector<uint8_t> file_;
};

std::vector<uint8_t> TestClickFile()
{
    return ReadFileBytes(ModuleDirectory() + "\\click.wav");
}

// How a test closes the box.
enum class Closing { Ok, Escape, CloseBox };

void Close(HWND box, Closing how)
{
    switch (how) {
    case Closing::Ok:
        PressDialogButton(box, IDOK);
        break;
    case Closing::Escape: {
        // To the focused control, as a key press arrives; the dialog's own
        // keyboard handling turns it into IDCANCEL.
        HWND focus = GetFocus();
        PostMessageA(focus ? focus : box, WM_KEYDOWN, VK_ESCAPE, 0);
        break;
    }
    case Closing::CloseBox:
        PostMessageA(box, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
}

// Watches a showing of the box from a timer of the test's thread, which
// ticks inside the box's modal loop: samples its lines and closes it when
// told.
struct Watch {
    std::function<bool(const Lines&)> closeWhen;
    Closing how = Closing::Ok;
    std::function<void(HWND)> onFirstSight;

    HWND box = nullptr;
    std::vector<Lines> samples;
    bool closing = false;
    bool timedOut = false;
    DWORD start = 0;
};

Watch* g_watch = nullptr;

void CALLBACK SampleBox(HWND, UINT, UINT_PTR, DWORD)
{
    Watch& watch = *g_watch;
    HWND box = FindAboutBox(GetCurrentProcessId());
    if (!box || watch.closing)
        return;
    if (!watch.box) {
        watch.box = box;
        if (watch.onFirstSight)
            watch.onFirstSight(box);
    }
    watch.samples.push_back(ReadLines(box));
    watch.timedOut = GetTickCount() - watch.start > kTimeout;
    if (watch.timedOut || watch.closeWhen(watch.samples.back())) {
        watch.closing = true;
        Close(box, watch.how);
    }
}

INT_PTR RunBox(Watch& watch, SoundPlayer& player, HWND owner = nullptr)
{
    g_watch = &watch;
    watch.start = GetTickCount();
    UINT_PTR timer = SetTimer(nullptr, 0, 15, SampleBox);
    INT_PTR result = ShowAbout(owner, GetModuleHandleA(nullptr), ModuleDirectory().c_str(), player);
    KillTimer(nullptr, timer);
    g_watch = nullptr;
    return result;
}

// Dispatches this thread's messages for a while.
void Pump(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    MSG msg;
    do {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

LOGFONTA FontOf(HWND control)
{
    LOGFONTA font = {};
    auto handle = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    GetObjectA(handle, sizeof font, &font);
    return font;
}

struct ControlFacts {
    std::string className;
    LONG style = 0;
    RECT rect = {};
    std::string text;
    LOGFONTA font = {};
    bool hasIcon = false;
};

struct BoxFacts {
    std::string title;
    LONG style = 0;
    RECT client = {};
    int pixelsPerInch = 0;
    HFONT dialogFont = nullptr;
    std::vector<ControlFacts> controls; // in the dialog's child order
    std::vector<int> ids;
    std::vector<RECT> expected; // the template's rectangles, mapped
    std::vector<HFONT> fonts;
};

TEST(AboutBox, DialogHasItsControlsTitleAndFonts)
{
    struct Expected {
        int id;
        const char* className;
        LONG kind; // button type or static type
        RECT units; // x, y, width, height
    };
    const Expected expected[] = {
        {IDOK, "Button", BS_DEFPUSHBUTTON, {79, 112, 48, 14}},
        {IDC_ABOUT_AUTHOR, "Static", SS_CENTER, {36, 8, 164, 23}},
        {IDC_ABOUT_PRESENTS, "Static", SS_LEFT, {36, 52, 84, 8}},
        {IDC_ABOUT_PRODUCT, "Static", SS_LEFT, {36, 68, 161, 20}},
        {0xFFFF, "Static", SS_ICON, {8, 8, 20, 20}},
        {IDC_ABOUT_VERSION, "Static", SS_LEFT, {36, 88, 129, 12}},
    };
    const size_t kIcon = 4;

    BoxFacts facts;
    Watch watch;
    watch.closeWhen = [](const Lines&) { return true; };
    watch.onFirstSight = [&](HWND box) {
        facts.title = WindowText(box);
        facts.style = GetWindowLongA(box, GWL_STYLE);
        GetClientRect(box, &facts.client);
        HDC context = GetDC(box);
        facts.pixelsPerInch = GetDeviceCaps(context, LOGPIXELSY);
        ReleaseDC(box, context);
        facts.dialogFont = reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0));
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            ControlFacts control;
            control.className = ClassName(child);
            control.style = GetWindowLongA(child, GWL_STYLE);
            GetWindowRect(child, &control.rect);
            MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&control.rect), 2);
            control.text = WindowText(child);
            control.font = FontOf(child);
            control.hasIcon = SendMessageA(child, STM_GETICON, 0, 0) != 0;
            facts.controls.push_back(control);
            facts.ids.push_back(GetDlgCtrlID(child) & 0xFFFF);
            facts.fonts.push_back(reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)));
        }
        for (const Expected& e : expected) {
            RECT mapped = e.units;
            MapDialogRect(box, &mapped);
            facts.expected.push_back(mapped);
        }
        RECT size = {0, 0, 207, 131};
        MapDialogRect(box, &size);
        facts.expected.push_back(size);
    };
    CountingPlayer player;
    EXPECT_EQ(RunBox(watch, player), IDOK);
    ASSERT_NE(watch.box, nullptr);

    EXPECT_EQ(facts.title, "Orvela - Evalution Version");
    const LONG frame = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    EXPECT_EQ(facts.style & frame, frame);
    EXPECT_EQ(facts.client.right, facts.expected.back().right);
    EXPECT_EQ(facts.client.bottom, facts.expected.back().bottom);

    ASSERT_EQ(facts.controls.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expected& e = expected[i];
        const ControlFacts& control = facts.controls[i];
        SCOPED_TRACE(e.id);
        EXPECT_EQ(facts.ids[i], e.id);
        EXPECT_EQ(control.className, e.className);
        LONG typeMask = e.className == std::string("Button") ? BS_TYPEMASK : SS_TYPEMASK;
        EXPECT_EQ(control.style & typeMask, e.kind);
        // Position and size are converted from dialog units each on its own.
        EXPECT_EQ(control.rect.left, facts.expected[i].left);
        EXPECT_EQ(control.rect.top, facts.expected[i].top);
        if (i != kIcon) {
            EXPECT_EQ(control.rect.right - control.rect.left, facts.expected[i].right);
            EXPECT_EQ(control.rect.bottom - control.rect.top, facts.expected[i].bottom);
        }
    }
    EXPECT_EQ(facts.controls[0].text, "OK");
    // The icon control takes the size of the program's icon.
    EXPECT_TRUE(facts.controls[kIcon].hasIcon);
    EXPECT_EQ(facts.controls[kIcon].rect.right - facts.controls[kIcon].rect.left, GetSystemMetrics(SM_CXICON));

    // The author's name in Arial 24 pt bold, the product name in Arial 18 pt
    // bold italic, the rest in the dialog's own font.
    struct FontCase {
        size_t control;
        int points;
        BYTE italic;
    };
    for (const FontCase& f : {FontCase{1, 24, FALSE}, FontCase{3, 18, TRUE}}) {
        SCOPED_TRACE(facts.ids[f.control]);
        const LOGFONTA& font = facts.controls[f.control].font;
        EXPECT_STREQ(font.lfFaceName, "Arial");
        EXPECT_EQ(font.lfHeight, -MulDiv(facts.pixelsPerInch, f.points, 72));
        EXPECT_EQ(font.lfWeight, 700);
        EXPECT_EQ(font.lfItalic, f.italic);
        EXPECT_FALSE(font.lfUnderline);
    }
    EXPECT_EQ(facts.fonts[2], facts.dialogFont);
    EXPECT_EQ(facts.fonts[5], facts.dialogFont);
}

TEST(AboutBox, TypesTheLinesInTurnWithAClickPerVisibleLetter)
{
    const std::vector<uint8_t> file = TestClickFile();
    ASSERT_FALSE(file.empty());
    CountingPlayer player(file);
    Watch watch;
    watch.closeWhen = [](const Lines& lines) { return lines.version == kVersion; };
    EXPECT_EQ(RunBox(watch, player), IDOK);
    ASSERT_FALSE(watch.timedOut);

    // One click per letter of the author's and the product name, none for
    // "presents"; each while the box shows exactly the letters typed.
    const std::string author = kAuthor, product = kProduct;
    ASSERT_EQ(player.clicks.size(), author.size() + product.size());
    for (size_t i = 0; i < player.clicks.size(); ++i) {
        SCOPED_TRACE("click " + std::to_string(i + 1));
        const CountingPlayer::Click& click = player.clicks[i];
        bool inAuthor = i < author.size();
        EXPECT_EQ(click.lines.author, inAuthor ? author.substr(0, i + 1) : author);
        EXPECT_EQ(click.lines.presents, inAuthor ? "" : kPresents);
        EXPECT_EQ(click.lines.product, inAuthor ? "" : product.substr(0, i + 1 - author.size()));
        EXPECT_EQ(click.lines.version, "");
        EXPECT_TRUE(click.sameAsFile) << "the click is the whole of click.wav";
        EXPECT_EQ(click.wave, player.clicks[0].wave) << "read once per showing";
    }
    // The paces: 200 ms a letter for the names, 120 ms for "presents". A
    // line's timer starts when the line before is done and never ticks
    // early, so these are firm lower bounds; the upper ones are loose, for
    // a busy machine.
    DWORD authorDone = player.clicks[author.size() - 1].at - watch.start;
    DWORD productDone = player.clicks.back().at - player.clicks[author.size() - 1].at;
    EXPECT_GE(authorDone, 8 * 200u - 50);
    EXPECT_LE(authorDone, 3 * 8 * 200u + 1000);
    EXPECT_GE(productDone, 8 * 120u + 6 * 200u - 50);
    EXPECT_LE(productDone, 3 * (8 * 120u + 6 * 200u));

    // Every moment seen shows prefixes, each line only after the one before
    // is complete, and the version only after the product name.
    bool partlyPresents = false;
    for (const Lines& lines : watch.samples) {
        SCOPED_TRACE(lines.author + "|" + lines.presents + "|" + lines.product + "|" + lines.version);
        EXPECT_TRUE(IsPrefix(lines.author, kAuthor));
        EXPECT_TRUE(IsPrefix(lines.presents, kPresents));
        EXPECT_TRUE(IsPrefix(lines.product, kProduct));
        if (!lines.presents.empty()) {
            EXPECT_EQ(lines.author, kAuthor);
        }
        if (!lines.product.empty()) {
            EXPECT_EQ(lines.presents, kPresents);
        }
        if (!lines.version.empty()) {
            EXPECT_EQ(lines.product, kProduct);
            EXPECT_EQ(lines.version, kVersion);
        }
        partlyPresents |= !lines.presents.empty() && lines.presents != kPresents;
    }
    EXPECT_TRUE(partlyPresents) << "\"presents\" is typed letter by letter";
    EXPECT_EQ(watch.samples.back().version, kVersion);
    // The last click is stopped before its memory goes with the box.
    EXPECT_EQ(player.events.back(), 'S');
}

TEST(AboutBox, ClosingEarlyEndsTheTypingAtOnce)
{
    struct Case {
        const char* name;
        Closing how;
        std::function<bool(const Lines&)> when;
        INT_PTR result;
    };
    const Case cases[] = {
        {"OK in the author's name", Closing::Ok, [](const Lines& l) { return l.author.size() >= 3; }, IDOK},
        {"Esc in \"presents\"", Closing::Escape, [](const Lines& l) { return l.presents.size() >= 2; }, IDCANCEL},
        {"close box in the product name", Closing::CloseBox, [](const Lines& l) { return l.product.size() >= 2; },
         IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingPlayer player;
        Watch watch;
        watch.closeWhen = c.when;
        watch.how = c.how;
        EXPECT_EQ(RunBox(watch, player), c.result);
        ASSERT_FALSE(watch.timedOut);
        EXPECT_FALSE(IsWindow(watch.box));
        const Lines& last = watch.samples.back();
        EXPECT_EQ(last.version, "");

        // Nothing types on: no click comes after the box has gone.
        size_t clicks = player.clicks.size();
        Pump(700);
        EXPECT_EQ(player.clicks.size(), clicks);
        EXPECT_LT(clicks, std::string(kAuthor).size() + std::string(kProduct).size());
        ASSERT_FALSE(player.events.empty());
        EXPECT_EQ(player.events.back(), 'S');
    }
}

// A popup with one static control, for a typewriter on its own.
class TypingTarget {
public:
    static const int kControl = 500;

    TypingTarget()
    {
        window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 50, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 200, 20, window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControl)), GetModuleHandleA(nullptr),
                        nullptr);
    }
    ~TypingTarget() { DestroyWindow(window); }
    TypingTarget(const TypingTarget&) = delete;
    TypingTarget& operator=(const TypingTarget&) = delete;

    std::string Text() const { return ControlText(window, kControl); }

    // Runs the typewriter's ticks for a while; the done messages posted to
    // the window are collected instead of dispatched.
    void Pump(DWORD milliseconds, UINT doneMessage, std::vector<WPARAM>* done)
    {
        DWORD start = GetTickCount();
        MSG msg;
        do {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.hwnd == window && msg.message == doneMessage)
                    done->push_back(msg.wParam);
                else
                    DispatchMessageA(&msg);
            }
            Sleep(2);
        } while (GetTickCount() - start < milliseconds);
    }

    HWND window;
};

const UINT kDoneMessage = WM_APP + 7;

// Notes the control's text at each click.
class ShownAtClicks : public SoundPlayer {
public:
    explicit ShownAtClicks(const TypingTarget& target) : target_(target) {}
    void Play(const uint8_t*) override { shown.push_back(target_.Text()); }
    void Stop() override {}

    std::vector<std::string> shown;

private:
    const TypingTarget& target_;
};

// The shown text at each click, blanks typed silently.
TEST(Typewriter, TypesItsTextIntoTheControlAndSaysWhenDone)
{
    const std::vector<uint8_t> wave = MakeClickWave();
    struct Case {
        const char* name;
        const char* text;
        const uint8_t* sound;
        std::vector<std::string> shownAtClicks;
    };
    const Case cases[] = {
        {"blanks are silent", "a b  c", wave.data(), {"a", "a b", "a b  c"}},
        {"leading blank", " Or", wave.data(), {" O", " Or"}},
        {"without a sound", "presents", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypingTarget target;
        ShownAtClicks player(target);

        std::vector<WPARAM> done;
        Typewriter typewriter(target.window, TypingTarget::kControl, c.sound, player, c.text, kDoneMessage, 10);
        EXPECT_TRUE(typewriter.timerRunning);
        for (int i = 0; i < 200 && done.empty(); ++i)
            target.Pump(20, kDoneMessage, &done);
        target.Pump(100, kDoneMessage, &done); // no second message, no more typing
        EXPECT_EQ(target.Text(), c.text);
        EXPECT_EQ(player.shown, c.shownAtClicks);
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0], reinterpret_cast<WPARAM>(&typewriter));
        EXPECT_FALSE(typewriter.timerRunning);
        EXPECT_FALSE(KillTimer(target.window, reinterpret_cast<UINT_PTR>(&typewriter))) << "its timer is gone";
    }
}

TEST(Typewriter, DestroyedMidwayLeavesNoTimer)
{
    TypingTarget target;
    CountingPlayer player;
    const std::vector<uint8_t> wave = MakeClickWave();
    std::vector<WPARAM> done;
    UINT_PTR timer;
    {
        Typewriter typewriter(target.window, TypingTarget::kControl, wave.data(), player, "abcdefgh", kDoneMessage,
                              30);
        timer = reinterpret_cast<UINT_PTR>(&typewriter);
        for (int i = 0; i < 100 && target.Text().size() < 2; ++i)
            target.Pump(10, kDoneMessage, &done);
        ASSERT_GE(target.Text().size(), 2u);
        ASSERT_LT(target.Text().size(), 8u);
    }
    EXPECT_FALSE(KillTimer(target.window, timer)) << "its timer is gone";
    std::string shown = target.Text();
    size_t clicks = player.clicks.size();
    target.Pump(300, kDoneMessage, &done);
    EXPECT_EQ(target.Text(), shown);
    EXPECT_EQ(player.clicks.size(), clicks);
    EXPECT_TRUE(done.empty());
}

// --- The real program and its click.wav -----------------------------------

std::string MakeScratchDirectory()
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string directory = std::string(temp) + "orvela-about-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(directory.c_str(), nullptr);
    return directory;
}

TEST(ClickFile, TheBuildShipsTheGeneratedClickBesideThePrograms)
{
    const std::vector<uint8_t> generated = MakeClickWave();
    EXPECT_EQ(ReadFileBytes(DistDirectory() + "\\click.wav"), generated);
    EXPECT_EQ(ReadFileBytes(ModuleDirectory() + "\\click.wav"), generated);
}

TEST(ClickFile, AMissingLockedOrDamagedClickEndsTheViewerThroughTheFatalPath)
{
    const std::vector<uint8_t> whole = ReadFileBytes(DistDirectory() + "\\click.wav");
    ASSERT_FALSE(whole.empty());
    enum class Prepare { Whole, Missing, Locked, CutShort, Empty };
    struct Case {
        const char* name;
        Prepare prepare;
        bool fatal;
    };
    const Case cases[] = {
        {"whole file: the box shows", Prepare::Whole, false},
        {"missing", Prepare::Missing, true},
        {"held open by another program", Prepare::Locked, true},
        {"cut short", Prepare::CutShort, true},
        {"empty", Prepare::Empty, true},
    };
    const std::string scratch = MakeScratchDirectory();
    const std::string program = scratch + "\\orvel.exe";
    const std::string click = scratch + "\\click.wav";
    ASSERT_TRUE(CopyFileA((DistDirectory() + "\\orvel.exe").c_str(), program.c_str(), FALSE));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteFileA(click.c_str());
        HANDLE lock = INVALID_HANDLE_VALUE;
        switch (c.prepare) {
        case Prepare::Whole:
            ASSERT_TRUE(WriteFileBytes(click, whole));
            break;
        case Prepare::Missing:
            break;
        case Prepare::Locked:
            ASSERT_TRUE(WriteFileBytes(click, whole));
            lock = CreateFileA(click.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            ASSERT_NE(lock, INVALID_HANDLE_VALUE);
            break;
        case Prepare::CutShort:
            ASSERT_TRUE(WriteFileBytes(click, std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2)));
            break;
        case Prepare::Empty:
            ASSERT_TRUE(WriteFileBytes(click, {}));
            break;
        }

        ChildProcess viewer;
        ASSERT_TRUE(viewer.Start(program, "", scratch.c_str()));
        if (c.fatal) {
            MessageBoxInfo box = WaitForMessageBox(viewer.Id(), kTimeout);
            ASSERT_NE(box.window, nullptr);
            EXPECT_EQ(box.caption, "Orvela - Critical Error");
            EXPECT_EQ(box.text, "Fatal: Failure In Call Of Operating System Function");
            // Raised while the application is built: owned by its main
            // window, which has not been shown yet.
            EXPECT_EQ(ClassName(box.owner), "orvelclass");
            EXPECT_FALSE(IsWindowVisible(box.owner));
            EXPECT_EQ(FindAboutBox(viewer.Id()), nullptr);
            PressDialogButton(box.window, IDOK);
        } else {
            HWND main = WaitForViewerWindow(viewer.Id(), kTimeout);
            ASSERT_NE(main, nullptr);
            PostMessageA(main, WM_CLOSE, 0, 0);
        }
        DWORD exitCode = 99;
        EXPECT_TRUE(viewer.Wait(kTimeout, &exitCode));
        EXPECT_EQ(exitCode, 0u);
        if (lock != INVALID_HANDLE_VALUE)
            CloseHandle(lock);
    }
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Tallowind\\Orvela\\Version1.00");
    DeleteFileA(click.c_str());
    DeleteFileA(program.c_str());
    EXPECT_TRUE(RemoveDirectoryA(scratch.c_str()));
}

} // namespace
