// Reading folders from disk: the Win32 half of DirectoryNode, and the
// refresh command. Everything here walks the process's current directory.
#include <windows.h>

#include <string>

#include "viewer/base/fatal.h"
#include "viewer/base/wait_cursor.h"
#include "viewer/tree/directory_node.h"
#include "viewer/tree/tree_host.h"

const char kCheckDriveMessage[] = "Error: Please Check Your Drive!";
const char kMarkedDirectoryMissingMessage[] =
    "Error: Marked Directory Not Exists!\n\nMark an existing directory\n(e. g. the root directory)";

namespace {

// The entries of the current directory, past "." and "..". A drive root
// lists neither, so its first entry counts; any other folder lists them
// first, and exactly those two are skipped.
class DirectoryListing {
public:
    DirectoryListing() : find_(FindFirstFileA("*.*", &entry_))
    {
        atHand_ = find_ != INVALID_HANDLE_VALUE;
        if (atHand_ && lstrcmpA(entry_.cFileName, ".") == 0) {
            FindNextFileA(find_, &entry_);
            atHand_ = FindNextFileA(find_, &entry_) != FALSE;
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
    const char* Name() const { return entry_.cFileName; }
    void Advance() { atHand_ = FindNextFileA(find_, &entry_) != FALSE; }

private:
    WIN32_FIND_DATAA entry_;
    HANDLE find_;
    bool atHand_;
};

std::string CurrentDirectory()
{
    DWORD size = GetCurrentDirectoryA(0, nullptr);
    std::string path(size, '\0');
    DWORD length = GetCurrentDirectoryA(size, &path[0]);
    Check(length != 0 && length < size);
    path.resize(length);
    return path;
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

// Makes the subfolder the current directory. Win32 path parsing drops
// trailing dots and blanks, so a listed name like "twin." may lead into the
// folder "twin" and one like ". ." into this very folder (after which ".."
// would leave the walk one level too high). A subfolder only counts as
// entered when the current directory really is the folder of that name;
// otherwise the way back is restored and the subfolder is left out.
bool EnterSubfolder(const std::string& here, const char* name)
{
    if (!SetCurrentDirectoryA(name))
        return false;
    if (CurrentDirectory() == JoinPath(here, name))
        return true;
    ReturnTo(here.c_str());
    return false;
}

} // namespace

DirectoryNode* DirectoryNode::Read(const char* nodeName, int32_t nodeDepth, TreeHost* host, DirectoryNode* parentNode)
{
    DirectoryNode* node = new DirectoryNode(nodeName, nodeDepth, host, parentNode);
    node->Populate();
    return node;
}

void DirectoryNode::Populate()
{
    if (depth < application->depthLimit) {
        collapsed = false;
        ReadChildren();
    } else {
        collapsed = true;
        childCount = 0;
        hasUnscanned = HasSubdirectory();
    }
}

void DirectoryNode::ReadChildren()
{
    hasUnscanned = false;
    int32_t listed = 0;
    std::unique_ptr<LinkedList> names = ListSubdirectories(listed);
    childCount = listed;
    if (childCount > 0) {
        children = new DirectoryNode*[childCount]();
        std::string here = CurrentDirectory();
        int32_t slot = 0;
        for (NameEntry* entry = names->FirstAs<NameEntry>(); entry; entry = names->NextAs(entry)) {
            if (!EnterSubfolder(here, entry->name)) {
                --childCount;
                continue;
            }
            // The child reads its own subfolders, down to the limit.
            children[slot++] = Read(entry->name, depth + 1, application, this);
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
            names->Append(new NameEntry(listing.Name()));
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
    hasUnscanned = HasSubdirectory();
    collapsed = true;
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
