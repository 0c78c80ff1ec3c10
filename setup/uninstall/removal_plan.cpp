#include "setup/uninstall/removal_plan.h"

#include "setup/uninstall/installation_scope.h"

namespace {

RemovalStep StepFor(const LogRecord& record)
{
    RemovalStep step;
    step.kind = record.kind;
    step.root = record.root;
    step.path = record.path;
    step.name = record.name;
    return step;
}

RemovalStep RemoveFile(const std::string& path)
{
    RemovalStep step;
    step.kind = RecordKind::File;
    step.path = path;
    return step;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

std::vector<RemovalStep> PlanRemoval(const std::vector<LogRecord>& records, const std::string& logPath)
{
    const std::string logFolder = FolderOf(logPath);
    std::vector<RemovalStep> steps;
    bool logPlaced = false;
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        if (record->kind == RecordKind::File && SamePath(record->path, logPath))
            continue;
        if (!logPlaced && record->kind == RecordKind::Directory && SamePath(record->path, logFolder)) {
            steps.push_back(RemoveFile(logPath));
            logPlaced = true;
        }
        steps.push_back(StepFor(*record));
    }
    if (!logPlaced)
        steps.push_back(RemoveFile(logPath));
    return steps;
}

std::vector<std::string> KeyLevels(const std::string& parent, const std::string& subkey)
{
    std::vector<std::string> levels;
    const std::string base = parent.empty() ? std::string() : parent + "\\";
    std::string rest = subkey;
    while (!rest.empty()) {
        levels.push_back(base + rest);
        size_t slash = rest.find_last_of('\\');
        rest = slash == std::string::npos ? std::string() : rest.substr(0, slash);
    }
    return levels;
}

bool ProgramIsInTheWay(const std::vector<LogRecord>& records, const std::string& programPath)
{
    for (const LogRecord& record : records) {
        if (record.kind == RecordKind::File && SamePath(record.path, programPath))
            return true;
        if (record.kind == RecordKind::Directory && IsFileIn(programPath, record.path))
            return true;
    }
    return false;
}
