// A stand-in for the system's windows that the colour dialog opens: it
// records every call and answers as the test says, so the dialog and the
// scheme files can be driven without a user.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "viewer/colours/system_dialogs.h"

class FakeSystemDialogs : public SystemDialogs {
public:
    struct ColourCall {
        CHOOSECOLORA request;
        std::vector<COLORREF> customColours; // as offered
    };
    struct FileCall {
        bool save;
        OPENFILENAMEA request;
        std::string nameOnEntry;
        std::string filter; // up to and with the empty string that ends it
    };
    struct HelpCall {
        HWND owner;
        std::string file;
        UINT command;
        ULONG_PTR data;
    };
    struct Message {
        HWND owner;
        std::string text;
    };

    // The colour chooser confirms with this colour unless told to cancel;
    // customColour, when set, is put into the custom colour slot.
    bool confirmColour = true;
    COLORREF chosenColour = RGB(1, 2, 3);
    int customSlot = -1;
    COLORREF customColour = 0;
    // The file dialogs confirm this name; empty: the user cancels.
    std::string chosenFile;

    std::vector<ColourCall> colourCalls;
    std::vector<FileCall> fileCalls;
    std::vector<HelpCall> helpCalls;
    std::vector<Message> messages;

    BOOL ChooseColour(CHOOSECOLORA* request) override
    {
        colourCalls.push_back({*request, std::vector<COLORREF>(request->lpCustColors, request->lpCustColors + 16)});
        if (customSlot >= 0)
            request->lpCustColors[customSlot] = customColour;
        if (!confirmColour)
            return FALSE;
        request->rgbResult = chosenColour;
        return TRUE;
    }
    BOOL ChooseFileToOpen(OPENFILENAMEA* request) override { return ChooseFile(false, request); }
    BOOL ChooseFileToSave(OPENFILENAMEA* request) override { return ChooseFile(true, request); }
    BOOL ShowHelp(HWND owner, const char* file, UINT command, ULONG_PTR data) override
    {
        helpCalls.push_back({owner, file ? file : "", command, data});
        return TRUE;
    }
    void ShowExclamation(HWND owner, const char* text) override { messages.push_back({owner, text}); }

private:
    BOOL ChooseFile(bool save, OPENFILENAMEA* request)
    {
        FileCall call = {save, *request, request->lpstrFile, ""};
        const char* p = request->lpstrFilter;
        while (p && *p) {
            std::string item(p);
            call.filter += item + '\0';
            p += item.size() + 1;
        }
        call.filter += '\0';
        fileCalls.push_back(call);
        if (chosenFile.empty() || chosenFile.size() >= request->nMaxFile)
            return FALSE;
        lstrcpynA(request->lpstrFile, chosenFile.c_str(), static_cast<int>(request->nMaxFile));
        return TRUE;
    }
};
