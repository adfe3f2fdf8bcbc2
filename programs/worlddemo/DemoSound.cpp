// DemoSound: the sound check of the world demo on the program's sound engine.
#include "DemoSound.h"

#include "pfSoundDriver.h"
#include "qkString.h"
#include "qsSoundEngine.h"
#include "qsSoundWave.h"

#include <cstdio>

bool DemoSound::Start()
{
    qsSoundEngine* engine = qsSoundEngine::Get();
    if (engine == nullptr)
    {
        std::printf("worlddemo: sound: no sound engine\n");
        return false;
    }
    if (!engine->LoadDatabase(qkString("..\\data\\sound\\SoundDB.ini")))
    {
        std::fprintf(stderr, "worlddemo: sound: the sound definitions do not load\n");
        return false;
    }
    m_Click = engine->PlaySound(qkString("UI_CLICK"));
    m_Track = engine->PlaySound(qkString("MUSIC_TRACK01"));
    const qsSoundWave* track = engine->GetSound(m_Track);
    static const char* const s_Modes[] = {"openal", "loopback", "null"};
    std::printf("worlddemo: sound: runtime %s, click %s, track %s of %d ms\n",
                s_Modes[int(engine->GetDriver()->GetMode())], engine->IsValid(m_Click) ? "playing" : "not playing",
                track != nullptr ? "playing" : "not playing",
                track != nullptr ? track->GetStreamPosition() + track->GetStreamRemaining() : 0);
    m_Last = std::chrono::steady_clock::now();
    return engine->IsValid(m_Click) && track != nullptr;
}

void DemoSound::Frame()
{
    qsSoundEngine* engine = qsSoundEngine::Get();
    if (engine == nullptr)
        return;
    const auto now = std::chrono::steady_clock::now();
    const float seconds = std::chrono::duration<float>(now - m_Last).count();
    m_Last = now;
    engine->Update(seconds);
}

void DemoSound::Stop()
{
    qsSoundEngine* engine = qsSoundEngine::Get();
    const qsSoundWave* track = engine != nullptr ? engine->GetSound(m_Track) : nullptr;
    if (track != nullptr)
        std::printf("worlddemo: sound: the track played %d ms\n", track->GetStreamPosition());
    else
        std::printf("worlddemo: sound: the track has ended\n");
}
