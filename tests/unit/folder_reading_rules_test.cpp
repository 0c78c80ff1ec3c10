// The window-free decisions of the folder reader: which listed names it can
// enter, and the loop check against the folders on the path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/tree/ancestor_identities.h"
#include "viewer/tree/folder_names.h"

namespace {

TEST(FolderNames, OwnEntryIsExactlyOneDot)
{
    EXPECT_TRUE(IsOwnEntry("."));
    EXPECT_TRUE(IsOwnEntry(u"."));
    // A locale-aware comparison takes ".\xAD" (a soft hyphen after the dot)
    // for "."; these are other names.
    for (const char* name : {"..", ".\xAD", ". ", "", "a", ".a"})
        EXPECT_FALSE(IsOwnEntry(name)) << name;
    EXPECT_FALSE(IsOwnEntry(u".\u00AD"));
}

TEST(FolderNames, EnterableNames)
{
    struct Case {
        const char* name;
        std::u16string wide;
        bool exact;
        bool enterable;
    };
    const Case cases[] = {
        {"plain", u"alpha", true, true},
        {"spaces and dots inside", u"a b.c d", true, true},
        {"leading dot and blank", u" .hidden", true, true},
        {"accented, in the code page", u"\u00E9t\u00E9", true, true},
        {"one character", u"x", true, true},
        {"best fit only", u"\u0101", false, false},
        {"question marks only", u"\u4E2D\u6587", false, false},
        {"empty", u"", true, false},
        {"trailing dot", u"twin.", true, false},
        {"trailing blank", u"blank ", true, false},
        {"dot blank dot", u". .", true, false},
        {"two dots", u"..", true, false},
        {"wildcard", u"x?y", true, false},
        {"star", u"a*", true, false},
        {"drive colon", u"a:b", true, false},
        {"quote", u"say\"", true, false},
        {"angle brackets", u"<in>", true, false},
        {"pipe", u"a|b", true, false},
        {"backslash", u"a\\b", true, false},
        {"slash", u"a/b", true, false},
        {"control character", u"tab\there", true, false},
        {"replacement character", u"bad\uFFFD", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsEnterableFolderName(c.wide.c_str(), c.exact), c.enterable);
    }
}

// A path of folders whose identities are looked up from a table, counting
// the lookups.
struct PathOfFolders {
    std::vector<FolderIdentity> folders;
    std::vector<bool> readable;
    std::vector<int32_t> asked;

    AncestorIdentities::Lookup Lookup()
    {
        return [this](int32_t level, FolderIdentity* identity) {
            asked.push_back(level);
            // Written even when the read fails, as a careless reader might.
            *identity = folders[static_cast<size_t>(level)];
            return static_cast<bool>(readable[static_cast<size_t>(level)]);
        };
    }
};

FolderIdentity Folder(uint32_t index, uint32_t volume = 0x5A000000)
{
    FolderIdentity identity;
    identity.volumeSerial = volume;
    identity.indexLow = index;
    return identity;
}

TEST(AncestorIdentities, IdentityNeedsVolumeAndBothIndexHalves)
{
    FolderIdentity a = Folder(7);
    FolderIdentity otherVolume = Folder(7, 0x43000000);
    FolderIdentity otherHigh = a;
    otherHigh.indexHigh = 1;
    EXPECT_TRUE(a == Folder(7));
    EXPECT_FALSE(a == otherVolume);
    EXPECT_FALSE(a == otherHigh);
    EXPECT_FALSE(a == Folder(8));
}

TEST(AncestorIdentities, FindsAnyLevelAndLooksUpOnlyWhatItNeeds)
{
    PathOfFolders path{{Folder(10), Folder(11), Folder(12), Folder(13)}, {true, true, true, true}, {}};
    AncestorIdentities ancestors(4);
    EXPECT_EQ(ancestors.Levels(), 4);

    // A link to the folder itself: one lookup, the deepest level.
    EXPECT_TRUE(ancestors.Contains(Folder(13), path.Lookup()));
    EXPECT_EQ(path.asked, std::vector<int32_t>{3});
    // To the root: the rest is looked up once, upwards.
    EXPECT_TRUE(ancestors.Contains(Folder(10), path.Lookup()));
    EXPECT_EQ(path.asked, (std::vector<int32_t>{3, 2, 1, 0}));
    // A folder elsewhere (a sibling) is not on the path; nothing is read again.
    EXPECT_FALSE(ancestors.Contains(Folder(99), path.Lookup()));
    EXPECT_FALSE(ancestors.Contains(Folder(12, 0x43000000), path.Lookup()));
    EXPECT_EQ(path.asked.size(), 4u);
}

TEST(AncestorIdentities, LevelsFollowTheWalk)
{
    PathOfFolders path{{Folder(10), Folder(11), Folder(12)}, {true, true, true}, {}};
    AncestorIdentities ancestors(1);
    ancestors.Push();
    EXPECT_TRUE(ancestors.Contains(Folder(11), path.Lookup()));
    EXPECT_FALSE(ancestors.Contains(Folder(12), path.Lookup()));
    ancestors.Pop();
    // Back up: level 1 is gone, so is what was known of it.
    EXPECT_FALSE(ancestors.Contains(Folder(11), path.Lookup()));
    path.folders[1] = Folder(21); // another subfolder at the same depth
    ancestors.Push();
    EXPECT_TRUE(ancestors.Contains(Folder(21), path.Lookup()));
    EXPECT_FALSE(ancestors.Contains(Folder(11), path.Lookup()));
    EXPECT_EQ(ancestors.Levels(), 2);
}

TEST(AncestorIdentities, UnreadableLevelMatchesNothingAndIsNotAskedAgain)
{
    PathOfFolders path{{Folder(10), Folder(0)}, {true, false}, {}};
    AncestorIdentities ancestors(2);
    // Whatever a failed read left behind matches nothing.
    EXPECT_FALSE(ancestors.Contains(Folder(0), path.Lookup()));
    EXPECT_TRUE(ancestors.Contains(Folder(10), path.Lookup()));
    EXPECT_EQ(path.asked, (std::vector<int32_t>{1, 0}));

    AncestorIdentities none(0);
    EXPECT_FALSE(none.Contains(Folder(10), path.Lookup()));
}

} // namespace
