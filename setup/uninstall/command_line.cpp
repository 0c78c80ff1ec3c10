#include "setup/uninstall/command_line.h"

#include <cstdio>
#include <cstdlib>

namespace {

const char kSilentSwitch[] = "/r0";
const char kContinueSwitch[] = "/continue=";

size_t SkipBlanks(const std::string& text, size_t at)
{
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    return at;
}

// One item of the command line, quoted or up to the next blank; npos when a
// quote is not closed.
size_t ItemEnd(const std::string& text, size_t at, std::string* item)
{
    if (text[at] == '"') {
        size_t close = text.find('"', at + 1);
        if (close == std::string::npos)
            return std::string::npos;
        item->assign(text, at + 1, close - at - 1);
        return close + 1;
    }
    size_t end = text.find_first_of(" \t", at);
    if (end == std::string::npos)
        end = text.size();
    item->assign(text, at, end - at);
    return end;
}

bool ParseHandle(const std::string& digits, uintptr_t* value)
{
    if (digits.empty() || digits.size() > 2 * sizeof(uintptr_t))
        return false;
    char* end = nullptr;
    unsigned long long number = std::strtoull(digits.c_str(), &end, 16);
    if (*end != '\0' || number == 0)
        return false;
    *value = static_cast<uintptr_t>(number);
    return true;
}

} // namespace

UninstallCommand ParseUninstallCommand(const std::string& commandLine)
{
    UninstallCommand command;
    std::string item;
    size_t at = SkipBlanks(commandLine, 0);
    if (at == commandLine.size() || (at = ItemEnd(commandLine, at, &item)) == std::string::npos)
        return command; // not even the program

    bool haveLog = false;
    for (at = SkipBlanks(commandLine, at); at < commandLine.size(); at = SkipBlanks(commandLine, at)) {
        bool quoted = commandLine[at] == '"';
        at = ItemEnd(commandLine, at, &item);
        if (at == std::string::npos || haveLog)
            return UninstallCommand{};
        if (!quoted && item == kSilentSwitch && !command.silent) {
            command.silent = true;
        } else if (!quoted && item.compare(0, sizeof kContinueSwitch - 1, kContinueSwitch) == 0 &&
                   !command.firstProcess) {
            if (!ParseHandle(item.substr(sizeof kContinueSwitch - 1), &command.firstProcess))
                return UninstallCommand{};
        } else if (!quoted && !item.empty() && item[0] == '/') {
            return UninstallCommand{}; // a switch of which nothing is known
        } else {
            command.logPath = item;
            haveLog = true;
        }
    }
    command.valid = haveLog && !command.logPath.empty();
    return command;
}

std::string ContinuationArguments(uintptr_t firstProcess, bool silent, const std::string& logPath)
{
    char handle[32];
    std::snprintf(handle, sizeof handle, "%s%llx", kContinueSwitch, static_cast<unsigned long long>(firstProcess));
    return std::string(handle) + (silent ? " /r0" : "") + " \"" + logPath + "\"";
}
