// Reading folders from disk: the Win32 half of DirectoryNode, and the
// refresh command. Everything here walks the process's current directory.
#include <windows.h>

#include <string>

#include "viewer/base/fatal.h"
#include "viewer/base/wait_cursor.h"
#include "viewer/tree/ancestor_identities.h"
#include "viewer/tree/directory_node.h"
#include "viewer/tree/folder_names.h"
#include "viewer/tree/tree_host.h"

const char kCheckDriveMessage[] = "Error: Please Check Your Drive!";
const char kMarkedDirectoryMissingMessage[] =
    "Error: Marked Directory Not Exists!\n\nMark an existing directory\n(e. g. the root directory)";

namespace {

// With a UTF-8 ANSI code page every name converts exactly, and
// WideCharToMultiByte refuses the best-fit flag and the default-character
// report.
const bool kAnsiIsUtf8 = GetACP() == CP_UTF8;

// The entries of the current directory, past "." and "..". A drive root
// lists neither, so its first entry counts; any other folder lists them
// first, and exactly those two are skipped.
// The listing is wide: the ANSI one spells a name that the code page
// cannot represent in a best-fit form ("a" for "ā") or as question
// marks, and cannot tell that it did; the wide name can.
class DirectoryListing {
public:
    DirectoryListing() : find_(FindFirstFileW(L"*.*", &entry_))
    {
        atHand_ = find_ != INVALID_HANDLE_VALUE;
        if (atHand_ && IsOwnEntry(entry_.cFileName)) {
            FindNextFileW(find_, &entry_);
            atHand_ = FindNextFileW(find_, &entry_) != FALSE;
        }
    }
    ~DirectoryListing()
    {
        if (find_ != INVALID_HANDLE_VALUE)
            FindClose(find_);
    }
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    bool AtHand() const { return atHand_; }
    bool IsDirectory() const { return (entry_.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool IsReparsePoint() const { return (entry_.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
    void Advance() { atHand_ = FindNextFileW(find_, &entry_) != FALSE; }

    // The entry as a NameEntry: its ANSI name, converted without best fit,
    // and whether the reader can enter it by that name.
    NameEntry* MakeNameEntry() const
    {
        char name[2 * MAX_PATH];
        BOOL usedDefault = FALSE;
        int length = WideCharToMultiByte(CP_ACP, kAnsiIsUtf8 ? 0 : WC_NO_BEST_FIT_CHARS, entry_.cFileName, -1, name,
                                         sizeof name, nullptr, kAnsiIsUtf8 ? nullptr : &usedDefault);
        if (length <= 0)
            name[0] = '\0';
        bool exact = length > 0 && !usedDefault;
        return new NameEntry(name, IsEnterableFolderName(entry_.cFileName, exact), IsReparsePoint());
    }

private:
    WIN32_FIND_DATAW entry_;
    HANDLE find_;
    bool atHand_;
};

// False when the path cannot be read back: Wine lets SetCurrentDirectoryA
// enter a folder whose path is longer than the ANSI calls allow, and then
// cannot report that path.
bool CurrentDirectory(std::string* path)
{
    char buffer[2 * MAX_PATH];
    DWORD length = GetCurrentDirectoryA(sizeof buffer, buffer);
    if (length == 0 || length >= sizeof buffer)
        return false;
    path->assign(buffer, length);
    return true;
}

std::string JoinPath(const std::string& folder, const char* name)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path + name;
}

// Losing the way back up would leave every later read in the wrong folder.
void ReturnTo(const char* folder)
{
    if (!SetCurrentDirectoryA(folder)) {
        ShowNumber(static_cast<int32_t>(GetLastError()));
        Check(false);
    }
}

// Makes the subfolder the current directory. It only counts as entered
// when the current directory can be read back and really is the folder of
// that name: a name can still lead elsewhere, and Windows refuses a folder
// whose path is too long for the ANSI calls where Wine enters it but cannot
// tell its path. Otherwise the way back is restored and the subfolder is
// left out.
bool EnterSubfolder(const std::string& here, const char* name)
{
    if (!SetCurrentDirectoryA(name))
        return false;
    std::string now;
    if (CurrentDirectory(&now) && now == JoinPath(here, name))
        return true;
    ReturnTo(here.c_str());
    return false;
}

// Volume serial number and file index of a folder. A link is followed to
// the folder it leads to.
bool ReadIdentity(const char* path, FolderIdentity* identity)
{
    HANDLE folder = CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    bool read = GetFileInformationByHandle(folder, &info) != FALSE;
    CloseHandle(folder);
    if (read) {
        identity->volumeSerial = info.dwVolumeSerialNumber;
        identity->indexHigh = info.nFileIndexHigh;
        identity->indexLow = info.nFileIndexLow;
    }
    return read;
}

// Whether the current directory is one of the folders on the path: node
// and its ancestors, whose identities are read through their full paths.
bool CurrentDirectoryIsOnPath(AncestorIdentities& path, const DirectoryNode* node)
{
    FolderIdentity here;
    if (!ReadIdentity(".", &here))
        return false;
    return path.Contains(here, [node](int32_t level, FolderIdentity* identity) {
        const DirectoryNode* at = node;
        while (at && at->depth > level)
            at = at->parent;
        return at && at->depth == level && ReadIdentity(at->FullPath().get(), identity);
    });
}

} // namespace

DirectoryNode* DirectoryNode::Read(const char* nodeName, int32_t nodeDepth, TreeHost* host, DirectoryNode* parentNode)
{
    AncestorIdentities ancestors(nodeDepth + 1);
    return Read(nodeName, nodeDepth, host, parentNode, ancestors);
}

DirectoryNode* DirectoryNode::Read(const char* nodeName, int32_t nodeDepth, TreeHost* host, DirectoryNode* parentNode,
                                   AncestorIdentities& ancestors)
{
    DirectoryNode* node = new DirectoryNode(nodeName, nodeDepth, host, parentNode);
    node->Populate(ancestors);
    return node;
}

void DirectoryNode::Populate()
{
    AncestorIdentities ancestors(depth + 1);
    Populate(ancestors);
}

void DirectoryNode::Populate(AncestorIdentities& ancestors)
{
    if (depth < application->depthLimit) {
        collapsed = false;
        ReadChildren(ancestors);
    } else {
        collapsed = true;
        childCount = 0;
        hasUnscanned = HasSubdirectory();
    }
}

void DirectoryNode::ReadChildren()
{
    AncestorIdentities ancestors(depth + 1);
    ReadChildren(ancestors);
}

// ancestors holds one level for this node and each of its ancestors.
void DirectoryNode::ReadChildren(AncestorIdentities& ancestors)
{
    hasUnscanned = false;
    int32_t listed = 0;
    std::unique_ptr<LinkedList> names = ListSubdirectories(listed);
    childCount = listed;
    if (childCount > 0) {
        children = new DirectoryNode*[childCount]();
        std::string here;
        bool located = CurrentDirectory(&here);
        int32_t slot = 0;
        for (NameEntry* entry = names->FirstAs<NameEntry>(); entry; entry = names->NextAs(entry)) {
            if (!located || !entry->enterable || !EnterSubfolder(here, entry->name)) {
                --childCount;
                continue;
            }
            if (entry->reparsePoint && CurrentDirectoryIsOnPath(ancestors, this)) {
                // A link back to this folder or an ancestor: shown, never
                // read, or the ancestors would repeat inside it for ever.
                children[slot++] = new DirectoryNode(entry->name, depth + 1, application, this);
            } else {
                // The child reads its own subfolders, down to the limit.
                ancestors.Push();
                children[slot++] = Read(entry->name, depth + 1, application, this, ancestors);
                ancestors.Pop();
            }
            ReturnTo("..");
        }
    }
    if (childCount == 0) {
        delete[] children;
        children = nullptr;
        collapsed = true;
    }
}

std::unique_ptr<LinkedList> DirectoryNode::ListSubdirectories(int32_t& count)
{
    std::unique_ptr<LinkedList> names(new LinkedList);
    count = 0;
    for (DirectoryListing listing; listing.AtHand(); listing.Advance()) {
        if (listing.IsDirectory()) {
            ++count;
            names->Append(listing.MakeNameEntry());
        }
    }
    return names;
}

bool DirectoryNode::HasSubdirectory()
{
    for (DirectoryListing listing; listing.AtHand(); listing.Advance())
        if (listing.IsDirectory())
            return true;
    return false;
}

bool DirectoryNode::Enter() const
{
    return SetCurrentDirectoryA(FullPath().get()) != FALSE;
}

void DirectoryNode::Open()
{
    if (!Enter())
        return;
    application->treeChanged = true;
    Populate();
}

void DirectoryNode::Expand(int32_t levels, bool forceRelayout)
{
    WaitCursor wait;
    application->depthLimit = depth + levels;
    application->treeChanged = forceRelayout;
    ExpandToLimit();
    if (application->treeChanged)
        RelayoutAndRefresh();
}

void DirectoryNode::ExpandToLimit()
{
    if (depth == application->depthLimit)
        return;
    if (hasUnscanned) {
        // The new children are read down to the limit as they are built.
        Open();
        return;
    }
    if (childCount == 0)
        return;
    if (collapsed) {
        collapsed = false;
        application->treeChanged = true;
    }
    for (int32_t i = 0; i < childCount; ++i)
        children[i]->ExpandToLimit();
}

void DirectoryNode::Rescan()
{
    FreeChildren();
    // A link back to an ancestor stays a leaf, as when it was first read.
    hasUnscanned = !LoopsBack() && HasSubdirectory();
    collapsed = true;
}

bool DirectoryNode::LoopsBack() const
{
    DWORD attributes = GetFileAttributesA(".");
    if (parent == nullptr || attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    AncestorIdentities ancestors(depth);
    return CurrentDirectoryIsOnPath(ancestors, parent);
}

void TreeHost::RefreshSelected()
{
    if (!GetVolumeInformationA(CurrentDriveRoot(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0)) {
        ShowExclamation(kCheckDriveMessage);
        return;
    }
    DirectoryNode* selected = selectedNode;
    if (!selected->Enter()) {
        ShowExclamation(kMarkedDirectoryMissingMessage);
        return;
    }
    // The current node must not be freed with the old children.
    if (currentNode->IsStrictDescendantOf(selected))
        currentNode = selected;
    bool hadChildren = selected->childCount != 0;
    selected->Rescan();
    if (blendDepth != 0) {
        selected->Expand(blendDepth, hadChildren);
        return;
    }
    if (hadChildren) {
        WaitCursor wait;
        selected->RelayoutAndRefresh();
    }
}
