#include "tools/help/context_hash.h"

namespace {

// The value of one character in the hash: '1' to '9' count 1 to 9, '0' 10,
// '.' 12, '_' 13, letters 17 to 42 without regard to case.
int CharacterValue(char c)
{
    if (c >= '1' && c <= '9')
        return c - '0';
    if (c == '0')
        return 10;
    if (c == '.')
        return 12;
    if (c == '_')
        return 13;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 17;
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 17;
    return 0;
}

} // namespace

bool IsValidContextId(const std::string& id)
{
    if (id.empty())
        return false;
    for (char c : id)
        if (CharacterValue(c) == 0)
            return false;
    return true;
}

int32_t ContextHash(const std::string& id)
{
    // Computed modulo 2^32 as the help programs do, then read as signed.
    uint32_t hash = 0;
    for (char c : id)
        hash = hash * 43 + static_cast<uint32_t>(CharacterValue(c));
    return static_cast<int32_t>(hash);
}
