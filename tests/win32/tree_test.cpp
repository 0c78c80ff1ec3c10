// The directory tree read from real folders under Wine: trees that each
// test builds in a temporary folder, and a drive letter that the test
// session maps to a folder of its own (ORVELA_TEST_DRIVE).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/win32/measuring_host.h"
#include "viewer/tree/directory_node.h"
#include "viewer/tree/tree_host.h"

namespace {

// A crash ends the test program at once instead of waiting on a crash
// dialog, so a fault fails the test instead of hanging it.
const UINT kPreviousErrorMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);

using TestHost = testsupport::MeasuringHost;

// "\\?\" keeps names exactly as given (trailing dots and blanks stay), and
// with the wide calls lets paths pass the ANSI limit.
std::wstring Literal(const std::string& path)
{
    std::string literal = "\\\\?\\" + path;
    std::wstring wide(literal.size() + 1, L'\0');
    int length = MultiByteToWideChar(CP_ACP, 0, literal.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    wide.resize(length > 0 ? length - 1 : 0);
    return wide;
}

void MakeFolder(const std::string& path)
{
    ASSERT_TRUE(CreateDirectoryW(Literal(path).c_str(), nullptr)) << path << " error " << GetLastError();
}

void MakeFile(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    CloseHandle(file);
}

// Removes everything below path, and path itself when asked.
void RemoveTree(const std::string& path, bool removeItself)
{
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(Literal(path + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            char name[2 * MAX_PATH];
            WideCharToMultiByte(CP_ACP, 0, entry.cFileName, -1, name, sizeof name, nullptr, nullptr);
            if (!std::strcmp(name, ".") || !std::strcmp(name, ".."))
                continue;
            std::string inside = path + "\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(inside, true);
            else
                DeleteFileW(Literal(inside).c_str());
        } while (FindNextFileW(find, &entry));
        FindClose(find);
    }
    if (removeItself)
        RemoveDirectoryW(Literal(path).c_str());
}

std::string CurrentDirectory()
{
    char path[2048];
    DWORD length = GetCurrentDirectoryA(sizeof path, path);
    return length < sizeof path ? std::string(path, length) : std::string();
}

std::vector<std::string> ChildNames(const DirectoryNode& node)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < node.childCount; ++i)
        names.push_back(node.children[i]->name);
    std::sort(names.begin(), names.end());
    return names;
}

// Throws when the child is missing, which fails the test cleanly.
DirectoryNode* Child(const DirectoryNode& node, const char* name)
{
    for (int32_t i = 0; i < node.childCount; ++i)
        if (lstrcmpA(node.children[i]->name, name) == 0)
            return node.children[i];
    throw std::runtime_error(std::string("no child named ") + name);
}

// The tree as text: name, "+" when it has unscanned subfolders, children in
// brackets (name order) when open, in braces when closed.
std::string Shape(const DirectoryNode& node, const char* nameOverride = nullptr)
{
    std::string text = nameOverride ? nameOverride : node.name;
    if (node.hasUnscanned)
        text += "+";
    if (node.childCount == 0)
        return text;
    std::vector<std::string> children;
    for (int32_t i = 0; i < node.childCount; ++i)
        children.push_back(Shape(*node.children[i]));
    std::sort(children.begin(), children.end());
    text += node.collapsed ? "{" : "[";
    for (size_t i = 0; i < children.size(); ++i)
        text += (i ? " " : "") + children[i];
    text += node.collapsed ? "}" : "]";
    return text;
}

// A fresh folder under the temporary directory, removed afterwards, and a
// tree read from it as the viewer reads a drive.
class FolderTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        char temp[MAX_PATH];
        ASSERT_NE(GetTempPathA(sizeof temp, temp), 0u);
        temp_ = temp;
        static int serial = 0;
        base = temp_ + "orvela-tree-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial);
        // Wine reuses process ids: a run that was killed may have left this
        // folder behind.
        RemoveTree(base, true);
        MakeFolder(base);
    }
    void TearDown() override
    {
        delete root;
        SetCurrentDirectoryA(temp_.c_str());
        RemoveTree(base, true);
    }

    void Make(const std::vector<std::string>& folders)
    {
        for (const std::string& folder : folders)
            MakeFolder(base + "\\" + folder);
    }

    // Reads the tree rooted at folder down to depthLimit, root and marks
    // set as after a drive change.
    void Read(const std::string& folder, int32_t depthLimit)
    {
        host.depthLimit = depthLimit;
        ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str())) << folder;
        root = DirectoryNode::Read(folder.c_str(), 0, &host, nullptr);
        host.rootNode = root;
        host.selectedNode = root;
        host.currentNode = root;
    }

    TestHost host;
    std::string base;
    DirectoryNode* root = nullptr;

private:
    std::string temp_;
};

TEST_F(FolderTree, NormalFolderListsEverySubfolderButItsOwnEntries)
{
    Make({"alpha", "beta", "gamma", "gamma\\inner"});
    MakeFile(base + "\\file.txt");
    MakeFile(base + "\\gamma\\note.txt");
    Read(base, 1);
    EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_FALSE(root->collapsed);
    EXPECT_FALSE(root->hasUnscanned);
    // One level deep: the children are only probed.
    EXPECT_EQ(Shape(*root, "root"), "root[alpha beta gamma+]");
    EXPECT_EQ(CurrentDirectory(), base);

    ASSERT_TRUE(SetCurrentDirectoryA(base.c_str()));
    int32_t count = -1;
    std::unique_ptr<LinkedList> names = DirectoryNode::ListSubdirectories(count);
    std::vector<std::string> listed;
    for (NameEntry* entry = names->FirstAs<NameEntry>(); entry; entry = names->NextAs(entry))
        listed.push_back(entry->name);
    EXPECT_EQ(count, 3);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"alpha", "beta", "gamma"}));
}

TEST_F(FolderTree, DriveRootListsItsFirstEntryToo)
{
    char drive[8] = "";
    ASSERT_NE(GetEnvironmentVariableA("ORVELA_TEST_DRIVE", drive, sizeof drive), 0u)
        << "the test session maps a drive letter for this test";
    std::string rootString = std::string(drive) + "\\";
    std::string driveFolder = std::string(drive);
    // The fixture's premise: a drive root has no "." entry.
    MakeFolder(driveFolder + "\\alpha");
    MakeFolder(driveFolder + "\\beta");
    MakeFolder(driveFolder + "\\beta\\inner");
    MakeFile(driveFolder + "\\file.txt");
    WIN32_FIND_DATAA first;
    HANDLE find = FindFirstFileA((rootString + "*.*").c_str(), &first);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    EXPECT_STRNE(first.cFileName, ".");

    Read(rootString, 1);
    ASSERT_EQ(ChildNames(*root), (std::vector<std::string>{"alpha", "beta"}));
    EXPECT_EQ(Shape(*root, "root"), "root[alpha beta+]");
    // The root's path is its root string; its children get no doubled
    // backslash.
    EXPECT_EQ(std::string(root->FullPath().get()), rootString);
    EXPECT_EQ(std::string(Child(*root, "beta")->FullPath().get()), rootString + "beta");

    // Refreshing needs a readable volume; a letter without a drive is not.
    host.driveRoot = rootString;
    host.selectedNode = Child(*root, "beta");
    host.RefreshSelected();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Shape(*root, "root"), "root[alpha beta[inner]]");

    delete root;
    root = nullptr;
    SetCurrentDirectoryA(base.c_str());
    RemoveTree(driveFolder, false);
}

TEST_F(FolderTree, FullPathOfEveryLevelEntersThatFolder)
{
    Make({"a", "a\\a1", "a\\a1\\a11"});
    Read(base, 4);
    const DirectoryNode* a11 = Child(*Child(*Child(*root, "a"), "a1"), "a11");
    EXPECT_EQ(std::string(root->FullPath().get()), base);
    EXPECT_EQ(std::string(a11->FullPath().get()), base + "\\a\\a1\\a11");
    ASSERT_TRUE(a11->Enter());
    EXPECT_EQ(CurrentDirectory(), base + "\\a\\a1\\a11");
}

TEST_F(FolderTree, FolderWithoutSubfoldersIsALeaf)
{
    Make({"empty"});
    MakeFile(base + "\\empty\\only-a-file.txt");
    Read(base + "\\empty", 1);
    EXPECT_EQ(root->childCount, 0);
    EXPECT_EQ(root->children, nullptr);
    EXPECT_TRUE(root->collapsed);
    EXPECT_FALSE(root->hasUnscanned);
}

TEST_F(FolderTree, FolderWhoseSubfoldersCannotBeEnteredIsALeaf)
{
    // Win32 path parsing drops trailing dots and blanks, so "trail." and
    // "blank " name folders that do not exist: they are listed but
    // SetCurrentDirectoryA fails on them (Windows and Wine alike).
    Make({"blocked", "blocked\\trail.", "blocked\\blank "});
    std::string blocked = base + "\\blocked";
    ASSERT_TRUE(SetCurrentDirectoryA(blocked.c_str()));
    EXPECT_FALSE(SetCurrentDirectoryA("trail."));
    EXPECT_FALSE(SetCurrentDirectoryA("blank "));
    EXPECT_TRUE(DirectoryNode::HasSubdirectory());

    Read(blocked, 2);
    EXPECT_EQ(root->childCount, 0);
    EXPECT_EQ(root->children, nullptr);
    EXPECT_TRUE(root->collapsed);
    EXPECT_FALSE(root->hasUnscanned);
    EXPECT_EQ(CurrentDirectory(), blocked);
}

TEST_F(FolderTree, NamesThatWin32ReadsAsAnotherFolderAreLeftOut)
{
    // "twin." would lead into "twin", and ". ." into the folder itself;
    // after the latter a step up to ".." would leave every later sibling
    // read from the wrong folder.
    Make({"p", "p\\. .", "p\\twin", "p\\twin\\inside", "p\\twin.", "p\\twin.\\hidden", "p\\zeta", "p\\zeta\\z1"});
    std::string p = base + "\\p";
    Read(p, 3);
    EXPECT_EQ(Shape(*root, "p"), "p[twin[inside] zeta[z1]]");
    EXPECT_EQ(CurrentDirectory(), p);
}

struct ExpandCase {
    const char* name;
    const char* node; // expanded node: "" for the root
    int32_t levels;
    const char* shape;
    int redisplays;
};

TEST_F(FolderTree, ExpandOpensDownToTheBlendDepth)
{
    const ExpandCase cases[] = {
        {"0 levels change nothing", "", 0, "root[a+ b+ c]", 0},
        {"1 level opens the folder", "a", 1, "root[a[a1+] b+ c]", 1},
        {"2 levels from the root", "", 2, "root[a[a1+] b[b1] c]", 1},
        {"all levels", "", kBlendAll, "root[a[a1[a11[a111]]] b[b1] c]", 1},
    };
    Make({"a", "a\\a1", "a\\a1\\a11", "a\\a1\\a11\\a111", "b", "b\\b1", "c"});
    for (const ExpandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Read(base, 1);
        host.redisplays = 0;
        DirectoryNode* node = *c.node ? Child(*root, c.node) : root;
        node->Expand(c.levels, false);
        EXPECT_EQ(Shape(*root, "root"), c.shape);
        EXPECT_EQ(host.redisplays, c.redisplays);
        EXPECT_EQ(host.refreshes, host.redisplays);
        delete root;
        root = nullptr;
        host.refreshes = 0;
    }
}

TEST_F(FolderTree, ExpandRelayoutsWithTheHostsMeasure)
{
    Make({"a", "a\\a1"});
    Read(base, 1);
    Child(*root, "a")->Expand(1, false);
    const DirectoryNode* a = Child(*root, "a");
    EXPECT_EQ(host.depthLimit, INT_MAX);
    EXPECT_EQ(a->labelPitch, host.NameWidth("a") + 504);
    EXPECT_EQ(a->childrenWidth, a->children[0]->boxWidth + host.metrics.sideMargin);
    EXPECT_GT(host.NameWidth("a"), 0);
}

TEST_F(FolderTree, CollapseMovesTheCurrentNodeAndReopensWithoutReading)
{
    Make({"a", "a\\a1", "a\\a1\\a11", "b"});
    Read(base, kBlendAll);
    DirectoryNode* a = Child(*root, "a");
    DirectoryNode* a11 = Child(*Child(*a, "a1"), "a11");
    host.currentNode = a11;
    a->Collapse();
    EXPECT_EQ(host.currentNode, a);
    EXPECT_EQ(Shape(*root, "root"), "root[a{a1{a11}} b]");
    EXPECT_EQ(host.redisplays, 1);

    // Closed parts are kept: opening again reads nothing from disk.
    RemoveTree(base + "\\a\\a1", true);
    a->Expand(kBlendAll, false);
    EXPECT_EQ(Shape(*root, "root"), "root[a[a1[a11]] b]");
    EXPECT_EQ(host.redisplays, 2);
}

TEST_F(FolderTree, RefreshRereadsTheSelectedFolder)
{
    Make({"a", "a\\a1", "a\\a1\\a11", "b"});
    Read(base, 3);
    DirectoryNode* a = Child(*root, "a");
    host.selectedNode = a;
    host.currentNode = Child(*Child(*a, "a1"), "a11");
    Make({"a\\new", "a\\new\\deeper"});
    host.blendDepth = 1;
    host.RefreshSelected();
    EXPECT_TRUE(host.messages.empty());
    // The current node was inside the freed part.
    EXPECT_EQ(host.currentNode, a);
    EXPECT_EQ(Shape(*root, "root"), "root[a[a1+ new+] b]");
    EXPECT_EQ(host.redisplays, 1);
}

TEST_F(FolderTree, RefreshWithoutBlendDepthLeavesTheFolderClosed)
{
    Make({"a", "a\\a1", "b"});
    Read(base, 3);
    host.selectedNode = Child(*root, "a");
    host.blendDepth = 0;
    host.RefreshSelected();
    EXPECT_EQ(Shape(*root, "root"), "root[a+ b]");
    EXPECT_EQ(host.redisplays, 1);
}

TEST_F(FolderTree, RefreshOfADeletedFolderKeepsTheOldSubtree)
{
    Make({"a", "b", "b\\b1"});
    Read(base, 3);
    host.selectedNode = Child(*root, "b");
    RemoveTree(base + "\\b", true);
    host.RefreshSelected();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0],
              "Error: Marked Directory Not Exists!\n\nMark an existing directory\n(e. g. the root directory)");
    EXPECT_EQ(Shape(*root, "root"), "root[a b[b1]]");
    EXPECT_EQ(host.redisplays, 0);
}

TEST_F(FolderTree, RefreshOnAnUnreadableDriveChangesNothing)
{
    Make({"a", "a\\a1"});
    Read(base, 3);
    host.selectedNode = Child(*root, "a");
    host.driveRoot = "P:\\"; // no such drive in the test prefix
    host.RefreshSelected();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Error: Please Check Your Drive!");
    EXPECT_EQ(Shape(*root, "root"), "root[a[a1]]");
    EXPECT_EQ(host.redisplays, 0);
}

// --- Links, names and depths that the reader must survive -------------------
// R: is filled by tests/win32/reading_fixture.sh with real Linux symbolic
// links, names outside the ANSI code page and a chain of folders deeper than
// the ANSI path limit.

std::string ReadingDrive()
{
    char drive[8] = "";
    GetEnvironmentVariableA("ORVELA_READING_DRIVE", drive, sizeof drive);
    return std::string(drive) + "\\";
}

const char kChainName[] = "abcdefghijklmnopqrstuvwxyz012";

int32_t CountNodes(const DirectoryNode& node)
{
    int32_t count = 1;
    for (int32_t i = 0; i < node.childCount; ++i)
        count += CountNodes(*node.children[i]);
    return count;
}

// The chain of kChainName folders below node: how many levels were kept.
int32_t ChainLength(const DirectoryNode* node)
{
    int32_t length = 0;
    while (node->childCount == 1 && std::string(node->children[0]->name) == kChainName) {
        node = node->children[0];
        ++length;
    }
    return node->childCount == 0 ? length : -1;
}

// What reading the whole drive must give: links back to the folder itself
// (twice in one folder), to a parent and to the drive root are leaves; a
// link to a sibling is read like the sibling; a dangling link is no folder.
const char kLoopsShape[] = "loops[drive real[sub] self sibling[sub] twice[a b c] up[inner[back]]]";
// "\xC4\x81" is listed in ANSI as a second "a", the Chinese name as "??":
// both are left out. "\xE9" is in the code page and stays.
const char kNamesShape[] = "names[a[inside] \xE9[in]]";

TEST_F(FolderTree, AllFinishesOnLinkLoopsOddNamesAndDeepChains)
{
    std::string drive = ReadingDrive();
    ASSERT_EQ(drive.size(), 3u) << "the test session maps the reading fixture for this test";
    // The premises, as Wine shows them: links are reparse points, and the
    // ANSI listing has a best-fit twin of "a" and a name of question marks.
    EXPECT_EQ(GetFileAttributesA((drive + "loops\\self").c_str()),
              DWORD(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    std::vector<std::string> ansiNames;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((drive + "names\\*").c_str(), &entry);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do
        ansiNames.push_back(entry.cFileName);
    while (FindNextFileA(find, &entry));
    FindClose(find);
    EXPECT_EQ(std::count(ansiNames.begin(), ansiNames.end(), "a"), 2);
    EXPECT_EQ(std::count(ansiNames.begin(), ansiNames.end(), "??"), 1);

    Read(drive, kBlendAll);
    EXPECT_EQ(Shape(*Child(*root, "loops")), kLoopsShape);
    EXPECT_EQ(Shape(*Child(*root, "names")), kNamesShape);
    // A loop is shown as a leaf with nothing left to read.
    const DirectoryNode* self = Child(*Child(*root, "loops"), "self");
    EXPECT_FALSE(self->hasUnscanned);
    EXPECT_TRUE(self->collapsed);
    // Every folder whose path an ANSI call can hold is there, and no deeper
    // one: "R:\long" plus levels of a backslash and 29 characters, at most
    // 259 characters in all.
    int32_t fits = (259 - 7) / 30;
    EXPECT_EQ(ChainLength(Child(*root, "long")), fits);
    EXPECT_EQ(fits, 8);
    EXPECT_EQ(CountNodes(*root), 1 + 14 + 5 + 1 + fits);
    EXPECT_EQ(CurrentDirectory(), drive);

    // Still reading: the same tree again, level by level from the root.
    delete root;
    root = nullptr;
    Read(drive, 1);
    EXPECT_EQ(Shape(*Child(*root, "loops")), "loops+");
    root->Expand(kBlendAll, false);
    EXPECT_EQ(Shape(*Child(*root, "loops")), kLoopsShape);
    EXPECT_EQ(Shape(*Child(*root, "names")), kNamesShape);
    EXPECT_EQ(ChainLength(Child(*root, "long")), fits);
}

TEST_F(FolderTree, LinksAreCheckedAgainstTheTreesOwnAncestors)
{
    std::string drive = ReadingDrive();
    // Read from R:\loops, the drive root is no ancestor: "drive" is read as
    // a folder, and the loops inside it end at the first folder that is on
    // the path already. Probing does not promise anything inside a loop.
    Read(drive + "loops", 1);
    EXPECT_EQ(Shape(*root, "loops"), "loops[drive+ real+ self sibling+ twice+ up+]");

    // Expanding one node checks its links against ancestors read from their
    // paths: "twice" holds two links to itself.
    DirectoryNode* twice = Child(*root, "twice");
    twice->Expand(kBlendAll, false);
    EXPECT_EQ(Shape(*twice), "twice[a b c]");
    DirectoryNode* driveLink = Child(*root, "drive");
    driveLink->Expand(2, false);
    // Inside it, "drive" leads to the drive root once more: on the path now.
    EXPECT_EQ(Shape(*Child(*driveLink, "loops")), "loops[drive real+ self sibling+ twice+ up+]");
    driveLink->Expand(kBlendAll, false);
    EXPECT_EQ(Shape(*Child(*driveLink, "loops")), kLoopsShape);
}

TEST_F(FolderTree, RefreshingALoopKeepsItALeaf)
{
    std::string drive = ReadingDrive();
    Read(drive + "loops", 2);
    DirectoryNode* self = Child(*root, "self");
    host.driveRoot = drive;
    host.blendDepth = kBlendAll;
    host.selectedNode = self;
    host.RefreshSelected();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Shape(*self), "self");
    EXPECT_FALSE(self->hasUnscanned);

    // A link that is no loop is re-read like any folder.
    DirectoryNode* sibling = Child(*root, "sibling");
    host.selectedNode = sibling;
    host.RefreshSelected();
    EXPECT_EQ(Shape(*sibling), "sibling[sub]");
}

TEST_F(FolderTree, FoldersBelowTheAnsiPathLimitAreLeftOutWithoutAFatalExit)
{
    // The chain under the temporary folder: from wherever that is, each
    // level that still fits is read and the rest is left out.
    std::string path = base;
    std::vector<std::string> chain;
    for (int i = 0; i < 10; ++i) {
        path += std::string("\\") + kChainName;
        chain.push_back(path.substr(base.size() + 1));
    }
    Make(chain);
    int32_t fits = (259 - static_cast<int32_t>(base.size())) / 30;
    ASSERT_LT(fits, 10);

    Read(base, kBlendAll);
    EXPECT_EQ(ChainLength(root), fits);
    EXPECT_EQ(CurrentDirectory(), base);
    // Opening the deepest kept folder again reads nothing more.
    DirectoryNode* deepest = root;
    while (deepest->childCount == 1)
        deepest = deepest->children[0];
    ASSERT_TRUE(deepest->Enter());
    host.driveRoot = base.substr(0, 3);
    host.selectedNode = deepest;
    host.blendDepth = kBlendAll;
    host.RefreshSelected();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(ChainLength(root), fits);
}

TEST_F(FolderTree, RefreshOfAFolderWhoseSubfoldersAreAllGoneRelayouts)
{
    Make({"a", "a\\a1", "a\\a2", "b"});
    Read(base, 3);
    host.redisplays = 0;
    DirectoryNode* a = Child(*root, "a");
    host.selectedNode = a;
    RemoveTree(base + "\\a", false);
    host.blendDepth = 2;
    host.RefreshSelected();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Shape(*root, "root"), "root[a b]");
    // Nothing was opened, but the boxes on a's top face are gone: the
    // tree is laid out again and redrawn, with a as a closed box.
    EXPECT_EQ(host.redisplays, 1);
    EXPECT_EQ(a->childrenWidth, 20);
    EXPECT_EQ(a->depthExtent, 17);
}

} // namespace
