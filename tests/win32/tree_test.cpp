// The directory tree read from real folders under Wine: trees that each
// test builds in a temporary folder, and a drive letter that the test
// session maps to a folder of its own (ORVELA_TEST_DRIVE).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "viewer/tree/directory_node.h"
#include "viewer/tree/tree_host.h"

namespace {

// A crash ends the test program at once instead of waiting on a crash
// dialog, so a fault fails the test instead of hanging it.
const UINT kPreviousErrorMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);

// Measures names as the viewer does: ANSI_VAR_FONT on a memory DC.
class TestHost : public TreeHost {
public:
    TestHost() : context_(CreateCompatibleDC(nullptr))
    {
        previousFont_ = SelectObject(context_, GetStockObject(ANSI_VAR_FONT));
        TEXTMETRICA font;
        GetTextMetricsA(context_, &font);
        SetTextHeight(font.tmHeight);
    }
    ~TestHost() override
    {
        SelectObject(context_, previousFont_);
        DeleteDC(context_);
    }

    int32_t NameWidth(const char* name) override
    {
        SIZE size = {0, 0};
        GetTextExtentPoint32A(context_, name, lstrlenA(name), &size);
        return size.cx;
    }
    const char* CurrentDriveRoot() const override { return driveRoot.c_str(); }
    void ShowExclamation(const char* text) override { messages.push_back(text); }
    void RedisplayTree() override { ++redisplays; }
    void RefreshWindow() override { ++refreshes; }

    std::string driveRoot = "C:\\";
    std::vector<std::string> messages;
    int redisplays = 0;
    int refreshes = 0;

private:
    HDC context_;
    HGDIOBJ previousFont_;
};

// "\\?\" keeps names exactly as given: trailing dots and blanks stay.
std::string Literal(const std::string& path)
{
    return "\\\\?\\" + path;
}

void MakeFolder(const std::string& path)
{
    ASSERT_TRUE(CreateDirectoryA(Literal(path).c_str(), nullptr)) << path << " error " << GetLastError();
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
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(Literal(path + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = entry.cFileName;
            if (name == "." || name == "..")
                continue;
            std::string inside = path + "\\" + name;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(inside, true);
            else
                DeleteFileA(Literal(inside).c_str());
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    if (removeItself)
        RemoveDirectoryA(Literal(path).c_str());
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

} // namespace
