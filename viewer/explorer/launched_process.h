// The file browser that a launch of the companion has started, while its
// window is looked for. Until Keep is called the process is tied to the
// viewer: it ends when this object is deleted, and also when the viewer's
// process ends without clean-up (a fatal exit), so that a browser whose
// window never becomes the companion cannot outlive the launch.
#pragma once

#include <windows.h>

class LaunchedProcess {
public:
    // Runs the command line with its windows hidden; null when the process
    // cannot be created.
    static LaunchedProcess* Start(char* commandLine);
    ~LaunchedProcess();
    LaunchedProcess(const LaunchedProcess&) = delete;
    LaunchedProcess& operator=(const LaunchedProcess&) = delete;

    DWORD Id() const { return id_; }
    bool Running() const;
    // Lets the process live on: its window has become the companion.
    void Keep();
    // Ends the process and waits a moment for its windows to go.
    void End();

private:
    LaunchedProcess(HANDLE process, DWORD id);

    HANDLE process_;
    DWORD id_;
    // A job that ends the process when its last handle closes; null when
    // the system does not allow one (the viewer may run in a job itself).
    HANDLE job_;
};
