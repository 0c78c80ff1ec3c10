#include "setup/uninstall/uninstaller.h"

#include <windows.h>

#include <string>
#include <vector>

#include "setup/uninstall/command_line.h"
#include "setup/uninstall/installation_scope.h"
#include "setup/uninstall/log_decoder.h"
#include "setup/uninstall/places_win.h"
#include "setup/uninstall/relocation.h"
#include "setup/uninstall/removal_plan.h"
#include "setup/uninstall/removal_win.h"
#include "setup/uninstall/uninstall_texts.h"

namespace {

// A log of a complete installation is a few kilobytes; anything far larger
// is not one.
const DWORD kMaxLogSize = 1024 * 1024;

int Show(const std::string& text, UINT style)
{
    return MessageBoxA(nullptr, text.c_str(), kProgramCaption, style | MB_SETFOREGROUND);
}

bool ReadLogFile(const std::string& path, std::string* text)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD size = GetFileSize(file, nullptr);
    bool read = false;
    if (size != INVALID_FILE_SIZE && size <= kMaxLogSize) {
        text->assign(size, '\0');
        DWORD got = 0;
        read = size == 0 || (ReadFile(file, &(*text)[0], size, &got, nullptr) && got == size);
    }
    CloseHandle(file);
    return read;
}

// Reads and checks the log; a log that cannot be used is reported, unless
// silent, and nothing is decoded.
bool LoadLog(const std::string& logPath, bool silent, LogDecoding* decoding)
{
    std::string text;
    if (!ReadLogFile(logPath, &text)) {
        if (!silent)
            Show(FormatUnreadableLog(logPath), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    *decoding = DecodeLog(text);
    RefuseRecordsOutside(*decoding, FindInstallationPlaces(logPath));
    if (decoding->problem == LogProblem::None)
        return true;
    if (!silent)
        Show(FormatRefusedLog(logPath, *decoding), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

std::vector<LeftItem> RemoveAll(const std::vector<RemovalStep>& steps)
{
    std::vector<LeftItem> left;
    for (const RemovalStep& step : steps) {
        StepResult result = CarryOut(step);
        if (result.outcome == StepOutcome::Left)
            left.push_back({step, result.reason});
    }
    return left;
}

} // namespace

int RunUninstaller(const char* commandLine)
{
    UninstallCommand command = ParseUninstallCommand(commandLine);
    if (!command.valid) {
        Show(kUsageText, MB_OK | MB_ICONEXCLAMATION);
        return kUninstallNothingDone;
    }
    const bool silent = command.silent;
    if (command.firstProcess)
        WaitForFirstProcess(command.firstProcess);

    const std::string logPath = FullPath(command.logPath);
    LogDecoding decoding;
    if (!LoadLog(logPath, silent, &decoding))
        return kUninstallNothingDone;

    // The temporary copy was started after the user agreed.
    if (!silent && !command.firstProcess &&
        Show(kRemoveQuestion, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return kUninstallNothingDone;
    if (!command.firstProcess && ProgramIsInTheWay(decoding.records, OwnProgramPath()) &&
        HandOverToTemporaryCopy(silent, logPath))
        return kUninstallDone;

    // Without a copy the program carries on in place: its own file and
    // folder stay and are reported. Either way its current directory must
    // not hold on to a folder that is to go.
    LeaveCurrentDirectory();
    std::vector<LeftItem> left = RemoveAll(PlanRemoval(decoding.records, logPath));
    if (!silent)
        Show(FormatRemovalReport(left),
             MB_OK | MB_TOPMOST | (left.empty() ? MB_ICONINFORMATION : MB_ICONEXCLAMATION));
    return left.empty() ? kUninstallDone : kUninstallPartly;
}
