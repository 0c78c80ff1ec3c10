#include "tools/click_wave.h"
#include "viewer/about/wave_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

uint16_t Read16(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A chunk: tag, little-endian size, payload, and the pad byte after an odd
// payload unless left out.
std::vector<uint8_t> Chunk(const char* tag, std::vector<uint8_t> payload, bool pad = true)
{
    std::vector<uint8_t> chunk(tag, tag + 4);
    chunk.resize(8);
    Put32(chunk, 4, static_cast<uint32_t>(payload.size()));
    chunk.insert(chunk.end(), payload.begin(), payload.end());
    if (pad && payload.size() % 2)
        chunk.push_back(0);
    return chunk;
}

std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks)
{
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& chunk : chunks)
        file.insert(file.end(), chunk.begin(), chunk.end());
    Put32(file, 4, static_cast<uint32_t>(file.size() - 8));
    return file;
}

const std::vector<uint8_t> kFormat = {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0};

TEST(WaveCheck, AcceptsWholeWaveFilesOnly)
{
    std::vector<uint8_t> plain = Riff({Chunk("fmt ", kFormat), Chunk("data", {1, 2, 3, 4})});
    std::vector<uint8_t> withTrailer = plain;
    withTrailer.push_back(0x55);
    std::vector<uint8_t> shortRiffSize = plain;
    Put32(shortRiffSize, 4, Read32(plain, 4) - 2); // the data chunk runs past it
    std::vector<uint8_t> longRiffSize = plain;
    Put32(longRiffSize, 4, Read32(plain, 4) + 1);
    std::vector<uint8_t> hugeRiffSize = plain;
    Put32(hugeRiffSize, 4, 0xFFFFFFF0u);
    std::vector<uint8_t> hugeData = plain;
    Put32(hugeData, plain.size() - 8, 0xFFFFFFFFu);
    std::vector<uint8_t> riffx = plain;
    riffx[3] = 'X';
    std::vector<uint8_t> noWave = plain;
    noWave[11] = 'X';

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool complete;
    };
    const Case cases[] = {
        {"format and data", plain, true},
        {"bytes after the file", withTrailer, true},
        {"another chunk between", Riff({Chunk("fmt ", kFormat), Chunk("LIST", {7, 7, 7}), Chunk("data", {1})}),
         true},
        {"odd last chunk without its pad", Riff({Chunk("fmt ", kFormat), Chunk("data", {1, 2, 3}, false)}), true},
        {"longer format", Riff({Chunk("fmt ", std::vector<uint8_t>(18, 1)), Chunk("data", {})}), true},
        {"empty", {}, false},
        {"header only", std::vector<uint8_t>(plain.begin(), plain.begin() + 12), false},
        {"not RIFF", riffx, false},
        {"not WAVE", noWave, false},
        {"no format", Riff({Chunk("data", {1, 2})}), false},
        {"no data", Riff({Chunk("fmt ", kFormat)}), false},
        {"data before the format", Riff({Chunk("data", {1, 2}), Chunk("fmt ", kFormat)}), false},
        {"format too short", Riff({Chunk("fmt ", std::vector<uint8_t>(14, 1)), Chunk("data", {1})}), false},
        {"RIFF length ends inside the data", shortRiffSize, false},
        {"RIFF length past the end", longRiffSize, false},
        {"RIFF length near 4 GB", hugeRiffSize, false},
        {"data length near 4 GB", hugeData, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsCompleteWave(c.bytes.data(), c.bytes.size()), c.complete);
    }
    // Every cut-off copy of a whole file is refused.
    for (size_t size = 0; size < plain.size(); ++size)
        EXPECT_FALSE(IsCompleteWave(plain.data(), size)) << size << " bytes";
}

double Rms(const std::vector<int16_t>& samples, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(to - from));
}

TEST(ClickWave, IsAShortLoudQuicklyFadingPcmClick)
{
    const std::vector<uint8_t> wave = MakeClickWave();
    EXPECT_EQ(MakeClickWave(), wave);
    ASSERT_TRUE(IsCompleteWave(wave.data(), wave.size()));
    ASSERT_EQ(wave.size(), 44u + 2 * (kClickSampleRate * kClickDurationMs / 1000));
    EXPECT_EQ(std::string(wave.begin() + 12, wave.begin() + 16), "fmt ");
    EXPECT_EQ(Read16(wave, 20), 1);                     // PCM
    EXPECT_EQ(Read16(wave, 22), 1);                     // mono
    EXPECT_EQ(Read32(wave, 24), kClickSampleRate);      // samples a second
    EXPECT_EQ(Read32(wave, 28), 2 * kClickSampleRate);  // bytes a second
    EXPECT_EQ(Read16(wave, 32), 2);                     // block
    EXPECT_EQ(Read16(wave, 34), 16);                    // bits
    EXPECT_EQ(std::string(wave.begin() + 36, wave.begin() + 40), "data");
    EXPECT_EQ(Read32(wave, 40), wave.size() - 44);

    std::vector<int16_t> samples;
    for (size_t at = 44; at < wave.size(); at += 2)
        samples.push_back(static_cast<int16_t>(Read16(wave, at)));
    const size_t perMs = kClickSampleRate / 1000;
    int peak = 0;
    for (size_t i = 0; i < 3 * perMs; ++i)
        peak = std::max(peak, std::abs(int(samples[i])));
    EXPECT_GT(peak, 16000) << "the strike is loud";
    EXPECT_LT(std::abs(int(samples.front())), 1000) << "no step at the start";
    EXPECT_LT(std::abs(int(samples.back())), 1000) << "no step at the end";
    double strike = Rms(samples, 0, 5 * perMs);
    double tail = Rms(samples, samples.size() - 5 * perMs, samples.size());
    EXPECT_GT(strike, 4000.0);
    EXPECT_LT(tail, strike / 10) << "it dies away";
}

} // namespace
