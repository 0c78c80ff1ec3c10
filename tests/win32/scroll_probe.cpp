// Runs the viewer as orvel.exe does and drives its smooth scrolling from
// inside, once the main window is up (on a canvas made large enough):
//   scroll_probe close SEED      starts a long glide and closes the main
//                                window SEED-dependent 0 to 150 ms later,
//                                while it runs. Exit code: the viewer's (0),
//                                or 7 if the glide was not running at the
//                                close, so the run proved nothing.
//   scroll_probe bench REPEATS   times glides of 100, 1000 and 5000 pixels
//                                by the worker's own ticks and prints them.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/win32/test_support.h"
#include "viewer/base/fatal.h"
#include "viewer/base/registry.h"
#include "viewer/frame/application.h"
#include "viewer/frame/globals.h"
#include "viewer/frame/startup.h"
#include "viewer/view/stepper.h"

namespace {

const int kNotGliding = 7;

int g_seed = 0;
int g_repeats = 0;
// Set by the closing thread too.
std::atomic<int> g_exitCode{0};

void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The main window is shown once the application is complete.
bool ViewerReady()
{
    return g_currentApplication && g_mainWindow && IsWindowVisible(g_mainWindow);
}

// A canvas much larger than the window, so that glides are long.
void MakeLargeCanvas(DepthView& view, int32_t width, int32_t height)
{
    if (!view.ResizeCanvas(width, height))
        std::exit(3);
    view.FillCanvas(reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), 0, 0);
    view.ResetScroll();
    view.RefreshWindow();
}

// Keeps the viewer's thread busy for a moment when the close begins, as
// freeing a large tree does, while the worker goes on stepping.
struct BusyClose {
    void OnClose(uint32_t, int32_t) { Sleep(static_cast<DWORD>(g_seed % 13)); }
};
BusyClose g_busyClose;

// Closes the main window after the delay, from a thread of its own: the
// viewer's thread is busy applying steps, and a timer of its own would wait
// behind them.
DWORD WINAPI CloseLater(void* delay)
{
    Sleep(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(delay)));
    if (!g_currentApplication->view.LastAnimation().running)
        g_exitCode = kNotGliding;
    PostMessageA(g_mainWindow, WM_CLOSE, 0, 0);
    return 0;
}

void CALLBACK CloseWhileGliding(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (!ViewerReady())
        return;
    KillTimer(nullptr, timer);
    DepthView& view = g_currentApplication->view;
    MakeLargeCanvas(view, 1500, 1500);
    // After the application's own handler, which leaves the close to the
    // default processing that destroys the window.
    g_frameRegistry->Subscribe(WM_CLOSE, &g_busyClose, &BusyClose::OnClose, false, 0);
    view.ScrollTo(1400, 1400); // about 1 s
    UINT_PTR delay = static_cast<UINT_PTR>(g_seed) * 7919 % 151;
    HANDLE closer = CreateThread(nullptr, 0, CloseLater, reinterpret_cast<void*>(delay), 0, nullptr);
    if (!closer)
        std::exit(3);
    CloseHandle(closer);
}

struct Measured {
    DWORD worker;  // first step due to last step, by the worker's ticks
    DWORD screen;  // ScrollTo to the position on screen, by this thread
    int32_t steps; // steps the move takes
    int32_t taken;
    int32_t moved;
    int32_t batches;
    int32_t largestBatch;
    bool arrived; // the view's position is the target
};

Measured Glide(DepthView& view, int32_t distance)
{
    view.StopScrolling();
    view.ScrollBy(-view.scrollX, -view.scrollY);
    Pump();
    Sleep(30);
    Pump();
    DWORD start = GetTickCount();
    view.ScrollTo(distance, 0);
    Measured m = {};
    DWORD onScreen = 0;
    for (;;) {
        Pump();
        if (!onScreen && view.scrollX == distance)
            onScreen = GetTickCount();
        AnimationRecord record = view.LastAnimation();
        if (!record.running && onScreen) {
            m.worker = record.lastStep - record.origin;
            m.steps = record.steps;
            m.taken = record.taken;
            m.moved = record.movedX;
            m.batches = record.batches;
            m.largestBatch = record.largestBatch;
            break;
        }
        if (GetTickCount() - start > 20000)
            break;
        Sleep(1);
    }
    m.screen = onScreen - start;
    m.arrived = view.scrollX == distance && view.scrollY == 0;
    return m;
}

void CALLBACK Bench(HWND, UINT, UINT_PTR timer, DWORD)
{
    if (!ViewerReady())
        return;
    KillTimer(nullptr, timer);
    DepthView& view = g_currentApplication->view;
    MoveWindow(g_mainWindow, 0, 0, 640, 480, TRUE);
    Pump();
    MakeLargeCanvas(view, 5000 + view.clientWidth + 10, 400);
    std::printf("distance  expected   worker ms: min  median  max   screen ms: median  steps  taken  batches  "
                "largest  exact\n");
    for (int32_t distance : {100, 1000, 5000}) {
        std::vector<DWORD> worker, screen;
        bool exact = true;
        int32_t steps = 0, taken = 0, batches = 0, largest = 0;
        for (int r = 0; r < g_repeats; ++r) {
            Measured m = Glide(view, distance);
            worker.push_back(m.worker);
            screen.push_back(m.screen);
            exact = exact && m.arrived && m.taken == m.steps && m.moved == distance &&
                    m.steps == StepCount(distance, 0);
            steps = m.steps;
            taken = m.taken;
            batches = std::max(batches, m.batches);
            largest = std::max(largest, m.largestBatch);
        }
        std::sort(worker.begin(), worker.end());
        std::sort(screen.begin(), screen.end());
        std::printf("%8d  %8d   %14lu  %6lu  %4lu   %17lu  %5d  %5d  %7d  %7d  %s\n", distance,
                    distance / kStepLength * static_cast<int32_t>(kStepPeriod), worker.front(),
                    worker[worker.size() / 2], worker.back(), screen[screen.size() / 2], steps, taken, batches,
                    largest, exact ? "yes" : "NO");
        std::fflush(stdout);
        if (!exact)
            g_exitCode = 4;
    }
    PostMessageA(g_mainWindow, WM_CLOSE, 0, 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    TIMERPROC action = nullptr;
    if (!std::strcmp(argv[1], "close")) {
        g_seed = std::atoi(argv[2]);
        action = CloseWhileGliding;
    } else if (!std::strcmp(argv[1], "bench")) {
        g_repeats = std::max(1, std::atoi(argv[2]));
        action = Bench;
    } else {
        return 2;
    }
    // The start-up about box is closed from here, so that the probe runs by
    // itself, by hand or many at once.
    testsupport::AboutBoxCloser closer;
    // A thread timer runs in the viewer's own message loop.
    SetTimer(nullptr, 0, 10, action);
    int result = RunViewer(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    return g_exitCode.load() ? g_exitCode.load() : result;
}
