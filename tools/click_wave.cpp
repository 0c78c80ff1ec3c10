#include "tools/click_wave.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

// A typewriter key: a noise burst for the strike, a ringing tone for the
// type bar and a low thump for the carriage, each fading on its own time.
struct Component {
    double level;
    double frequency; // 0: noise
    double decaySeconds;
};

const Component kComponents[] = {
    {0.55, 0.0, 0.004},
    {0.35, 2300.0, 0.008},
    {0.20, 180.0, 0.012},
};

const double kPeak = 0.9 * 32767.0;
const double kAttackSeconds = 0.0004; // no step at the very start
const double kReleaseSeconds = 0.002; // and none at the end

// A small linear congruential generator: the same noise on every build.
class Noise {
public:
    double Next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / double(1u << 23) - 1.0;
    }

private:
    uint32_t state_ = 7301;
};

std::vector<int16_t> Samples()
{
    const uint32_t count = kClickSampleRate * kClickDurationMs / 1000;
    const double duration = double(count) / kClickSampleRate;
    Noise noise;
    std::vector<int16_t> samples;
    samples.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        double t = double(i) / kClickSampleRate;
        double value = 0.0;
        for (const Component& c : kComponents) {
            double wave = c.frequency > 0.0 ? std::sin(2.0 * kPi * c.frequency * t) : noise.Next();
            value += c.level * wave * std::exp(-t / c.decaySeconds);
        }
        double envelope = std::min({1.0, t / kAttackSeconds, (duration - t) / kReleaseSeconds});
        double scaled = std::max(-1.0, std::min(1.0, value * envelope)) * kPeak;
        samples.push_back(static_cast<int16_t>(std::lround(scaled)));
    }
    return samples;
}

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

} // namespace

std::vector<uint8_t> MakeClickWave()
{
    const uint16_t channels = 1;
    const uint16_t bitsPerSample = 16;
    const uint16_t blockAlign = channels * bitsPerSample / 8;
    std::vector<int16_t> samples = Samples();
    const uint32_t dataSize = static_cast<uint32_t>(samples.size()) * blockAlign;

    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, 4 + (8 + 16) + (8 + dataSize));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, channels);
    Put32(out, kClickSampleRate);
    Put32(out, kClickSampleRate * blockAlign);
    Put16(out, blockAlign);
    Put16(out, bitsPerSample);
    PutTag(out, "data");
    Put32(out, dataSize);
    for (int16_t sample : samples)
        Put16(out, static_cast<uint16_t>(sample));
    return out;
}
