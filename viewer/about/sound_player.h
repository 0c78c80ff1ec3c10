// Plays a wave file held in memory. The about box makes its clicks through
// one of these, so a test can count them instead of listening.
#pragma once

#include <cstdint>

class SoundPlayer {
public:
    SoundPlayer() = default;
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts the sound and returns at once; a sound still playing is cut
    // off. The memory must stay valid until the sound ends or Stop.
    virtual void Play(const uint8_t* wave) = 0;
    // Stops the sound now playing, so its memory may be freed.
    virtual void Stop() = 0;

protected:
    ~SoundPlayer() = default;
};

// The system's sound service: PlaySoundA from memory, asynchronously.
SoundPlayer& SystemSoundPlayer();
