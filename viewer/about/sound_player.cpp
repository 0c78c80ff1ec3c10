#include "viewer/about/sound_player.h"

#include <windows.h>
#include <mmsystem.h>

namespace {

class SystemPlayer : public SoundPlayer {
public:
    void Play(const uint8_t* wave) override
    {
        PlaySoundA(reinterpret_cast<const char*>(wave), nullptr, SND_MEMORY | SND_ASYNC);
    }
    void Stop() override { PlaySoundA(nullptr, nullptr, 0); }
};

} // namespace

SoundPlayer& SystemSoundPlayer()
{
    static SystemPlayer player;
    return player;
}
