// What the uninstaller says: its question, why a log cannot be used, and
// what could not be removed.
#pragma once

#include <string>
#include <vector>

#include "setup/uninstall/log_decoder.h"
#include "setup/uninstall/removal_plan.h"

// The caption of every box of the uninstaller.
inline constexpr char kProgramCaption[] = "Orvela - Evalution Version";
inline constexpr char kRemoveQuestion[] = "Do you want to remove Orvela and all of its components from this computer?";
inline constexpr char kUsageText[] =
    "unwise.exe removes an installation of Orvela. Start it with the path of the installation log "
    "in double quotes, as the uninstall entry and the \"Uninstall Orvela\" shortcut do.";

// The log could not be read at all (missing, a folder, too large).
std::string FormatUnreadableLog(const std::string& logPath);
// The log was read but cannot be used.
std::string FormatRefusedLog(const std::string& logPath, const LogDecoding& decoding);

// Why a thing stayed where it was.
enum class LeftReason { NotEmpty, HasSubkeys, InUse, AccessDenied, Failed };

struct LeftItem {
    RemovalStep step;
    LeftReason reason = LeftReason::Failed;
};

// "HKEY_CLASSES_ROOT\.ovc", "C:\...\orvel.exe", "value "x" of HKEY_...".
std::string DescribeStep(const RemovalStep& step);

// The closing report: that everything was removed, or the list of what was
// not (at most a screenful, then how many more).
std::string FormatRemovalReport(const std::vector<LeftItem>& left);
