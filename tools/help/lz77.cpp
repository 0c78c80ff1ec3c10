#include "tools/help/lz77.h"

namespace {

const size_t kMinMatch = 3;
const size_t kMaxMatch = 18;        // 4 bits of length + 3
const size_t kMaxDistance = 4096;   // 12 bits of distance - 1
const size_t kHashSize = 1 << 12;
const int kChainLimit = 64;         // candidates tried per position

size_t HashAt(const uint8_t* data, size_t i)
{
    return ((data[i] << 8) ^ (data[i + 1] << 4) ^ data[i + 2]) & (kHashSize - 1);
}

} // namespace

std::vector<uint8_t> CompressLz77(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> out;
    // Chains of earlier positions with the same three-byte hash, newest first.
    std::vector<long> head(kHashSize, -1);
    std::vector<long> previous(size, -1);
    const auto insert = [&](size_t i) {
        if (i + kMinMatch > size)
            return;
        const size_t hash = HashAt(data, i);
        previous[i] = head[hash];
        head[hash] = static_cast<long>(i);
    };

    size_t flagAt = 0;
    int bit = 8;
    size_t i = 0;
    while (i < size) {
        if (bit == 8) {
            flagAt = out.size();
            out.push_back(0);
            bit = 0;
        }
        size_t bestLength = 0;
        size_t bestDistance = 0;
        if (i + kMinMatch <= size) {
            const size_t limit = size - i < kMaxMatch ? size - i : kMaxMatch;
            int tries = 0;
            for (long j = head[HashAt(data, i)]; j >= 0 && tries < kChainLimit; j = previous[j], ++tries) {
                const size_t distance = i - static_cast<size_t>(j);
                if (distance > kMaxDistance)
                    break;
                // A copy may overlap the bytes it produces, as the reader
                // copies byte by byte.
                size_t length = 0;
                while (length < limit && data[j + length] == data[i + length])
                    ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length == limit)
                        break;
                }
            }
        }
        if (bestLength >= kMinMatch) {
            out[flagAt] |= static_cast<uint8_t>(1 << bit);
            const unsigned code = static_cast<unsigned>(((bestLength - kMinMatch) << 12) | (bestDistance - 1));
            out.push_back(static_cast<uint8_t>(code));
            out.push_back(static_cast<uint8_t>(code >> 8));
            for (size_t k = 0; k < bestLength; ++k)
                insert(i + k);
            i += bestLength;
        } else {
            out.push_back(data[i]);
            insert(i);
            ++i;
        }
        ++bit;
    }
    return out;
}
