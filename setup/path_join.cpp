#include "setup/path_join.h"

#include <cstring>

#include "common/list.h"

bool JoinPath(char* destination, size_t capacity, const char* base, const char* component)
{
    size_t baseLength = std::strlen(base);
    size_t separator = baseLength != 0 && base[baseLength - 1] != '\\' ? 1 : 0;
    if (capacity == 0)
        return false;
    if (baseLength + separator + std::strlen(component) + 1 > capacity) {
        destination[0] = '\0';
        return false;
    }
    if (destination != base)
        std::memmove(destination, base, baseLength + 1);
    AppendPathComponent(destination, component);
    return true;
}
