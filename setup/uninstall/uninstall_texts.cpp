#include "setup/uninstall/uninstall_texts.h"

#include "setup/log_lines.h"

namespace {

// More lines than this would make the box taller than a screen.
const size_t kMaxListedItems = 15;

const char* ProblemText(LogProblem problem)
{
    switch (problem) {
    case LogProblem::None:
        return "";
    case LogProblem::Empty:
        return "it is empty";
    case LogProblem::NoHeader:
        return "it is not an Orvela installation log";
    case LogProblem::UnknownEntry:
        return "the line is not an entry of an installation log";
    case LogProblem::BadFields:
        return "the line's quotes or commas are damaged";
    case LogProblem::UnknownRootKey:
        return "the line names an unknown registry root";
    case LogProblem::EmptyField:
        return "the line lacks its path or key";
    case LogProblem::FieldTooLong:
        return "the line holds a path longer than the system allows";
    case LogProblem::BadCharacter:
        return "the line holds a character that a log never holds";
    case LogProblem::MissingLineEnd:
        return "the line is incomplete";
    case LogProblem::Outside:
        return "the line names something that the installation did not create";
    }
    return "";
}

const char* RootName(uint32_t root)
{
    switch (root) {
    case LogClassesRoot:
        return "HKEY_CLASSES_ROOT";
    case LogCurrentUser:
        return "HKEY_CURRENT_USER";
    case LogLocalMachine:
        return "HKEY_LOCAL_MACHINE";
    }
    return "?";
}

const char* ReasonText(LeftReason reason)
{
    switch (reason) {
    case LeftReason::NotEmpty:
        return "the folder is not empty";
    case LeftReason::HasSubkeys:
        return "the key holds other keys";
    case LeftReason::InUse:
        return "in use";
    case LeftReason::AccessDenied:
        return "access denied";
    case LeftReason::Failed:
        return "could not be removed";
    }
    return "";
}

} // namespace

std::string FormatUnreadableLog(const std::string& logPath)
{
    return "The installation log\n" + logPath + "\ncannot be read.\n\nNothing has been removed.";
}

std::string FormatRefusedLog(const std::string& logPath, const LogDecoding& decoding)
{
    std::string where = decoding.problemLine ? "line " + std::to_string(decoding.problemLine) + ": " : "";
    return "The installation log\n" + logPath + "\ncannot be used (" + where + ProblemText(decoding.problem) +
           ").\n\nNothing has been removed.";
}

std::string DescribeStep(const RemovalStep& step)
{
    switch (step.kind) {
    case RecordKind::File:
    case RecordKind::Directory:
        return step.path;
    case RecordKind::RegistryKey:
        return std::string(RootName(step.root)) + "\\" + (step.path.empty() ? "" : step.path + "\\") + step.name;
    case RecordKind::RegistryValue:
        return (step.name.empty() ? std::string("the default value") : "value \"" + step.name + "\"") + " of " +
               RootName(step.root) + "\\" + step.path;
    }
    return std::string();
}

std::string FormatRemovalReport(const std::vector<LeftItem>& left)
{
    if (left.empty())
        return "Orvela has been removed from this computer.";
    std::string report = "Orvela has been removed, except for what follows:\n";
    for (size_t i = 0; i < left.size() && i < kMaxListedItems; ++i)
        report += "\n" + DescribeStep(left[i].step) + " (" + ReasonText(left[i].reason) + ")";
    if (left.size() > kMaxListedItems)
        report += "\n... and " + std::to_string(left.size() - kMaxListedItems) + " more";
    return report;
}
