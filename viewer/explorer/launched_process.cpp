#include "viewer/explorer/launched_process.h"

namespace {

const DWORD kEndMilliseconds = 1000;

bool SetKillOnClose(HANDLE job, bool kill)
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = kill ? JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE : 0;
    return SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) != FALSE;
}

// A job holding the process that ends it with its last handle, or null.
HANDLE TieToThisProcess(HANDLE process)
{
    HANDLE job = CreateJobObjectA(nullptr, nullptr);
    if (job && SetKillOnClose(job, true) && AssignProcessToJobObject(job, process))
        return job;
    if (job)
        CloseHandle(job);
    return nullptr;
}

} // namespace

LaunchedProcess* LaunchedProcess::Start(char* commandLine)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    // Hidden: that is how the new window is told apart from the user's own
    // Explorer windows.
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return new LaunchedProcess(process.hProcess, process.dwProcessId);
}

LaunchedProcess::LaunchedProcess(HANDLE process, DWORD id)
    : process_(process), id_(id), job_(TieToThisProcess(process))
{
}

LaunchedProcess::~LaunchedProcess()
{
    if (job_)
        CloseHandle(job_);
    CloseHandle(process_);
}

bool LaunchedProcess::Running() const
{
    return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

void LaunchedProcess::Keep()
{
    if (job_ && SetKillOnClose(job_, false)) {
        CloseHandle(job_);
        job_ = nullptr;
    }
}

void LaunchedProcess::End()
{
    TerminateProcess(process_, 0);
    WaitForSingleObject(process_, kEndMilliseconds);
}
