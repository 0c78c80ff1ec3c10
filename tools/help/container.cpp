#include "tools/help/container.h"

#include <vector>

#include "tools/help/btree.h"

namespace {

const uint32_t kMagic = 0x00035F3F;
const uint32_t kHeaderSize = 16;
const uint32_t kFileHeaderSize = 9; // reserved space, used space, flags
const uint8_t kFileFlags = 4;

// Every internal file reserves exactly what it uses, so that a reader that
// takes the reserved space as the file's end reads no stray bytes.
void WriteInternalFile(ByteWriter& out, const Bytes& contents)
{
    out.U32(kFileHeaderSize + static_cast<uint32_t>(contents.size()));
    out.U32(static_cast<uint32_t>(contents.size()));
    out.U8(kFileFlags);
    out.Raw(contents);
}

} // namespace

Bytes BuildContainer(const std::map<std::string, Bytes>& files)
{
    ByteWriter out;
    out.U32(kMagic);
    out.U32(0); // directory start, patched below
    out.U32(0xFFFFFFFF); // no free blocks
    out.U32(0); // file size, patched below

    // The directory's keys are in byte order, which std::map keeps.
    std::vector<BTreeEntry> directory;
    for (const auto& [name, contents] : files) {
        BTreeEntry entry;
        ByteWriter key;
        key.StringZ(name);
        entry.key = key.Take();
        ByteWriter value;
        value.U32(static_cast<uint32_t>(out.Size()));
        entry.value = value.Take();
        directory.push_back(entry);
        WriteInternalFile(out, contents);
    }
    const uint32_t directoryStart = static_cast<uint32_t>(out.Size());
    WriteInternalFile(out, BuildBTree({0x0402, 1024, "z4"}, directory));
    out.PatchU32(4, directoryStart);
    out.PatchU32(12, static_cast<uint32_t>(out.Size()));
    return out.Take();
}
