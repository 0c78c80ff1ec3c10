// Loop detection while a folder tree is read. A folder that is a link (a
// symbolic link, a junction: a reparse point) may lead back to one of its
// own ancestors; reading it would repeat the ancestors' contents without
// end. The reader compares such a folder's identity with the identities of
// the folders on the path it is reading, which it looks up only when a
// reparse point asks, and at most once per folder.
// No window system here: builds natively too.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// What tells two folders apart whatever path leads to them: the volume's
// serial number and the file index on that volume.
struct FolderIdentity {
    uint32_t volumeSerial = 0;
    uint32_t indexHigh = 0;
    uint32_t indexLow = 0;
};

inline bool operator==(const FolderIdentity& a, const FolderIdentity& b)
{
    return a.volumeSerial == b.volumeSerial && a.indexHigh == b.indexHigh && a.indexLow == b.indexLow;
}

// The folders on the path being read, one level per depth from the tree's
// root (level 0) down to the folder being read now.
class AncestorIdentities {
public:
    // Reads the identity of the folder at that level; false when it cannot.
    using Lookup = std::function<bool(int32_t level, FolderIdentity* identity)>;

    // Levels 0 to levels - 1, none looked up yet.
    explicit AncestorIdentities(int32_t levels);

    int32_t Levels() const { return static_cast<int32_t>(levels_.size()); }
    // One level deeper (the reader entered a subfolder), and back.
    void Push();
    void Pop();
    // Whether a folder of this identity is on the path. Levels not known yet
    // are looked up from the deepest upwards (a link to the folder itself
    // or its parent is the common case) until one matches; a level whose
    // lookup failed matches nothing and is not asked again.
    bool Contains(const FolderIdentity& identity, const Lookup& lookup);

private:
    enum class State : uint8_t { Unknown, Known, Unavailable };
    struct Level {
        State state = State::Unknown;
        FolderIdentity identity;
    };
    std::vector<Level> levels_;
};
