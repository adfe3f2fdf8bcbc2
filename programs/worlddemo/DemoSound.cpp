// DemoSound: the sound check of the world demo through the game sound module.
#include "DemoSound.h"

#include "entBase.h"
#include "genCameraEx.h"
#include "genCameraModule.h"
#include "genCameraParams.h"
#include "genModuleSound.h"
#include "pfSoundDriver.h"
#include "qkString.h"
#include "qsSoundEngine.h"
#include "wdGameModeHooks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// The result covers the click and the music alone: an ambience that does not sound yet is left for
// Frame to count and Stop to judge. The printed lines are a report and do not affect the result.
bool DemoSound::Start()
{
    genModuleSound* sound = genModuleSound::Get();
    qsSoundEngine* engine = qsSoundEngine::Get();
    if (sound == nullptr || engine == nullptr || sound->GetEngine() == nullptr)
    {
        std::printf("worlddemo: sound: no sound engine\n");
        return false;
    }
    // The handle is kept because both the report and the return value ask the module about it
    // later.
    m_Click = sound->PlaySound(qkString("UI_CLICK"));
    // Music is chosen only when the title category has no title yet, so a piece already selected
    // is left alone. This comes before the report, which prints the current title.
    if (sound->GetCurrentCategory() == genModuleSound::CATEGORY_TITLE && sound->GetCurrentTitle().IsEmpty())
        sound->SelectMusicCategory(genModuleSound::CATEGORY_MENU);
    // Indexed directly by the driver's mode, so the order must follow that enum's values, 0 to 2;
    // a new mode needs its name here.
    static const char* const s_Modes[] = {"openal", "loopback", "null"};
    std::printf("worlddemo: sound: runtime %s, click %s, music %s, %zu emitters of the town\n",
                s_Modes[int(engine->GetDriver()->GetMode())], sound->IsSoundValid(m_Click) ? "playing" : "not playing",
                sound->GetCurrentTitle().IsEmpty() ? "none" : sound->GetCurrentTitle().c_str(),
                sound->GetEmitterCount());
    // An emitter without a source is still listed, at (0, 0). The range is stored squared, so
    // 1440000 prints as 1200.
    for (const genSoundEmitter& emitter : sound->GetEmitters())
        std::printf("worlddemo: sound: %s at (%.0f, %.0f) heard within %.0f\n", emitter.m_Name.c_str(),
                    double(emitter.m_Source != nullptr ? emitter.m_Source->GetPosition().x : 0.0f),
                    double(emitter.m_Source != nullptr ? emitter.m_Source->GetPosition().y : 0.0f),
                    double(std::sqrt(emitter.m_RangeSquared)));
    LookAtFirstEmitter();
    return sound->IsSoundValid(m_Click) && sound->IsSoundPlaying(sound->GetCurrentMusic());
}

void DemoSound::LookAtFirstEmitter()
{
    genModuleSound* sound = genModuleSound::Get();
    // Only the front emitter is considered: if it has no source, the view stays where it is, even
    // when later emitters have one.
    if (sound == nullptr || sound->GetEmitters().empty() || sound->GetEmitters().front().m_Source == nullptr)
        return;
    // The camera (or, without one, the listener itself) looks at the first building with an ambience from
    // close by, so that the listener stands within its range.
    const P3f target = sound->GetEmitters().front().m_Source->GetPosition();
    // 1200 units back along y and 1200 up put the eye about 1697 units from the building, looking
    // down at 45 degrees.
    const P3f eye = target + P3f(0.0f, -1200.0f, 1200.0f);
    genCameraModule* cameras = genCameraModule::Get();
    if (genCameraEx* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr)
    {
        camera->SetPosition(eye, true);
        camera->SetTarget(target, true);
        cameras->ApplyCurrentCamera();
    }
    else
        sound->GetListener().Place(eye, target, P3f(0.0f, 0.0f, 1.0f), GCM_CAMERA_FREE);
}

void DemoSound::Frame()
{
    const genModuleSound* sound = genModuleSound::Get();
    if (sound == nullptr)
        return;
    // A view places its camera over the map at its first frame: the demo's look comes after it.
    if (m_Frames < 2)
        LookAtFirstEmitter();
    // Counted after the test above, so the look is repeated in the first two counted frames and
    // the camera is free afterwards.
    ++m_Frames;
    if (sound->IsSoundPlaying(sound->GetCurrentMusic()))
        ++m_MusicFrames;
    uint32_t sounding = 0;
    for (const genSoundEmitter& emitter : sound->GetEmitters())
        sounding += sound->IsSoundPlaying(emitter.m_Handle) ? 1u : 0u;
    // The peak is per frame, not a sum: frames with 2, 5 and 0 sounding emitters leave a maximum
    // of 5 and 2 ambience frames.
    m_MostEmitters = std::max(m_MostEmitters, sounding);
    if (sounding > 0)
        ++m_AmbienceFrames;
}

bool DemoSound::Stop()
{
    const genModuleSound* sound = genModuleSound::Get();
    const int state = wdGetGameModeHooks().m_GetGameState();
    std::printf("worlddemo: sound: music %s in %u of %u frames; ambience in %u frames, at most %u buildings at once\n",
                sound != nullptr ? sound->GetCurrentTitle().c_str() : "none", m_MusicFrames, m_Frames, m_AmbienceFrames,
                m_MostEmitters);
    const bool inGame = state >= 10 && state <= genModuleSound::GAME_STATE_IN_GAME;
    // One frame with music is enough, as is one with ambience, which is required only in the state
    // range above. A run with no counted frames passes.
    return m_Frames == 0 || (m_MusicFrames > 0 && (!inGame || m_AmbienceFrames > 0));
}
