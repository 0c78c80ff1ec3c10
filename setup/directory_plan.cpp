#include "setup/directory_plan.h"

#include <cstring>

namespace {

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

void TrimSpaces(char* path)
{
    size_t start = 0;
    while (path[start] == ' ')
        ++start;
    size_t end = std::strlen(path);
    while (end > start && path[end - 1] == ' ')
        --end;
    std::memmove(path, path + start, end - start);
    path[end - start] = '\0';
}

DirectoryPlan PlanDirectory(const char* path)
{
    DirectoryPlan plan;
    if (!IsDriveLetter(path[0]) || path[1] != ':')
        return plan;
    const char* firstBackslash = std::strchr(path, '\\');
    if (!firstBackslash) {
        plan.kind = DirectoryPathKind::BareDrive;
        return plan;
    }
    plan.root.assign(path, firstBackslash + 1);
    std::string rest(firstBackslash + 1);
    if (!rest.empty()) {
        if (rest.back() == '\\')
            rest.pop_back();
        size_t start = 0;
        for (;;) {
            size_t end = rest.find('\\', start);
            std::string part = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (part.empty())
                return DirectoryPlan{};
            plan.parts.push_back(part);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }
    plan.kind = DirectoryPathKind::Rooted;
    return plan;
}
