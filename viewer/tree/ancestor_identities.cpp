#include "viewer/tree/ancestor_identities.h"

AncestorIdentities::AncestorIdentities(int32_t levels) : levels_(levels > 0 ? static_cast<size_t>(levels) : 0) {}

void AncestorIdentities::Push()
{
    levels_.emplace_back();
}

void AncestorIdentities::Pop()
{
    levels_.pop_back();
}

bool AncestorIdentities::Contains(const FolderIdentity& identity, const Lookup& lookup)
{
    for (int32_t level = Levels() - 1; level >= 0; --level) {
        Level& at = levels_[static_cast<size_t>(level)];
        if (at.state == State::Unknown)
            at.state = lookup(level, &at.identity) ? State::Known : State::Unavailable;
        if (at.state == State::Known && at.identity == identity)
            return true;
    }
    return false;
}
