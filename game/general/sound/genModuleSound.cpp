// genModuleSound: the module's life (Ignite, Process, Render, Shutdown), its sounds, streams and volumes.
#include "genModuleSound.h"

#include "cVirtualTable.h"
#include "fwkGlobalSettings.h"
#include "genListener.h"
#include "genModuleChrono.h"
#include "qgEngineDx.h"
#include "qgShape3D.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "qsSound3DParams.h"
#include "qsSoundDatabase.h"
#include "qsSoundEngine.h"
#include "qsSoundWave.h"
#include "sndDebug.h"
#include "wdGameModeHooks.h"

#include <algorithm>

namespace {

genModuleSound* s_Instance = nullptr;
// While these are null, RealTime and RealFrameTime ask the chrono module, and give 0 when there is
// none.
genModuleSound::TimeSource s_RealTime = nullptr;
genModuleSound::TimeSource s_RealFrameTime = nullptr;

uint8_t Percent(int32_t value)
{
    // Clamped before the cast, because a byte wraps: 300 would become 44 instead of 100, and
    // negative values would turn into loud ones instead of 0.
    return uint8_t(std::clamp(value, 0, 100));
}

// The sound definition files: SoundDB.ini and every file it includes, recursively and in include order.
void CollectFiles(const qkINI& file, std::vector<qkString>& out)
{
    // The file goes in ahead of its includes, which fixes the order of the names within each
    // category.
    out.push_back(file.GetFileName());
    for (uint32_t i = 0; i < file.GetIncludeCount(); ++i)
        if (const qkINI* include = file.GetInclude(i))
            CollectFiles(*include, out);
}

} // namespace

genModuleSound::genModuleSound(wdControllerBase* controller) : wdModuleBase(controller)
{
    // The newest module becomes the one Get returns; the destructor clears the pointer only if it
    // still names the dying module.
    s_Instance = this;
    sndDebug::CreateBuffer();
}

genModuleSound::~genModuleSound()
{
    if (s_Instance == this)
    {
        s_Instance = nullptr;
        // Inside the check, so that a replaced module does not empty the hooks while its successor
        // is current.
        EmptyHooks();
    }
    m_Emitters.clear();
    m_EmittersByEntity.clear();
    sndDebug::FreeBuffer();
}

genModuleSound* genModuleSound::Get()
{
    return s_Instance;
}

wdModuleBase* genModuleSound::Create(wdControllerBase* controller)
{
    return new genModuleSound(controller);
}

void genModuleSound::SetTimeSources(TimeSource realTime, TimeSource realFrameTime)
{
    s_RealTime = realTime;
    s_RealFrameTime = realFrameTime;
}

int64_t genModuleSound::RealTime()
{
    if (s_RealTime != nullptr)
        return s_RealTime();
    genModuleChrono* chrono = genModuleChrono::Get();
    return chrono != nullptr ? chrono->GetRealTime() : 0;
}

int64_t genModuleSound::RealFrameTime()
{
    if (s_RealFrameTime != nullptr)
        return s_RealFrameTime();
    genModuleChrono* chrono = genModuleChrono::Get();
    return chrono != nullptr ? chrono->GetRealFrameTime() : 0;
}

int32_t genModuleSound::GetGameState() const
{
    return wdGetGameModeHooks().m_GetGameState();
}

qkRandom& genModuleSound::Random() const
{
    // The cosmetic stream: whether sound is on must never move the simulation's draws.
    return qkGetRandom();
}

void genModuleSound::ReadCategories(const qkString& soundDb)
{
    // Cleared first, so that a failed load leaves no categories rather than old ones.
    m_CategoryNames.clear();
    m_CategoryCounts.clear();
    qkINI tree;
    if (!tree.Load(soundDb, true, true))
        return;
    std::vector<qkString> files;
    CollectFiles(tree, files);
    // The tree is used to gather the paths; each file is then loaded by itself and its sections
    // are sorted by category. Sections of different files with the same category number share one
    // list.
    for (const qkString& path : files)
    {
        qkINI file;
        if (!file.Load(path, true, false))
            continue;
        for (uint32_t i = 0; i < file.GetSectionCount(); ++i)
        {
            const qkString& section = file.GetSectionName(i);
            // A section without the key reads as 0 and is skipped, like any category that is not
            // positive.
            const int32_t category = file.GetInt(section.c_str(), "CATEGORY", 0);
            if (category <= 0)
                continue;
            m_CategoryNames[category].push_back(section);
            // Creates the counter here, so that Process has an entry to reset for every known
            // category.
            m_CategoryCounts[category] = 0;
        }
    }
}

void genModuleSound::ReadSettings(qkINI* settings)
{
    // Without settings each key gives its default, so the four volumes become 100 and the limit on
    // equal sounds 2. The two default ranges are read separately and then keep the values they
    // had.
    auto getInt = [settings](const char* key, int32_t value) {
        return settings != nullptr ? settings->GetInt("SOUND", key, value) : value;
    };
    m_MasterVolume = std::clamp(getInt("VolumeRatioMaster", 100), 0, 100);
    m_MusicVolume = std::clamp(getInt("VolumeRatioMusic", 100), 0, 100);
    m_InGameVolume = std::clamp(getInt("VolumeRatioInGame", 100), 0, 100);
    m_InterfaceVolume = std::clamp(getInt("VolumeRatioInterface", 100), 0, 100);
    m_MaxSimultaneousSameSounds = getInt("MaxSimultaneousSameSounds", 2);
    if (settings != nullptr)
    {
        m_DefaultMinRange = settings->GetFloat("SOUND", "DefaultMinRange", 7.0f);
        m_DefaultMaxRange = settings->GetFloat("SOUND", "DefaultMaxRange", 210.0f);
    }
}

bool genModuleSound::Ignite(const char* name)
{
    wdModuleBase::Ignite("");
    (void)name;
    FillHooks();
    const qkString soundDb = cVirtualTable::PathOrName("SoundDB.ini");
    // Read before sound is known to be on, so the category names can be looked up even when no
    // engine runs.
    ReadCategories(soundDb);
    qkINI* settings = fwkGetGlobalSettings();
    // Sound has to be switched on explicitly: missing settings or a missing key both mean off.
    const bool useSound = settings != nullptr && settings->GetBool("SOUND", "use_sound", false);
    if (useSound)
    {
        m_Engine = qsSoundEngine::Get();
        if (m_Engine != nullptr && !m_Engine->LoadDatabase(soundDb))
            qkREPORT(qkERR_WARNING, "genModuleSound: the sound definitions %s do not load", soundDb.c_str());
        // Settings and configuration are read even when the engine is missing. They come before
        // the volumes are handed over, so the engine gets the values that are in force after both.
        ReadSettings(settings);
        LoadConfig();
        if (m_Engine != nullptr)
        {
            m_Listener.LoadFromINI();
            m_Engine->SetMasterVolume(Percent(m_MasterVolume));
            m_Engine->SetMusicVolume(Percent(m_MusicVolume));
            m_Engine->SetInGameVolume(Percent(m_InGameVolume));
            m_Engine->SetInterfaceVolume(Percent(m_InterfaceVolume));
        }
    }
    else if (qsSoundEngine* engine = qsSoundEngine::Get())
    {
        // Without sound the program runs with no engine at all.
        qkDELETE(engine);
        // The engine was just deleted, so the pointer must not outlive it; the methods here test
        // it for null before using the engine.
        m_Engine = nullptr;
    }
    return true;
}

bool genModuleSound::Shutdown()
{
    // Done while m_Engine is still set, because IsSoundValid refuses every handle once it is null,
    // and no sound could then be stopped through it.
    RemoveAllEmitters();
    m_Engine = nullptr;
    EmptyHooks();
    return wdModuleBase::Shutdown();
}

void genModuleSound::Process()
{
    // Nothing below runs with sound off, not even the engine's update, and m_OutOfGame keeps its
    // value until sound is on again.
    if (m_SoundOn == 0 || m_Engine == nullptr)
        return;
    const int32_t state = GetGameState();
    if (state >= 10 && state <= GAME_STATE_IN_GAME)
    {
        // The first frame back in the game restores the volumes that were set to 0 on leaving. The
        // flag is cleared at the end of this branch, so it happens once per return.
        if (m_OutOfGame != 0)
            for (genSoundEmitter& emitter : m_Emitters)
                if (IsSoundValid(emitter.m_Handle))
                    m_Engine->GetSound(emitter.m_Handle)->SetVolume(100);
        // The listener moves first, because the emitters are scheduled against its new position.
        m_Listener.Update();
        // The counts are per frame, so they start from 0 before the emitters are scheduled.
        for (auto& count : m_CategoryCounts)
            count.second = 0;
        ScheduleEmitters(m_Listener.GetPosition());
        SortEmitters();
        StartStopEmitters();
        RemoveFlaggedEmitters();
        m_OutOfGame = 0;
    }
    else if (m_OutOfGame == 0)
    {
        // Outside the game the ambience keeps its sounds, silent.
        for (genSoundEmitter& emitter : m_Emitters)
            SetSoundVolume(emitter.m_Handle, 0);
        // Remembers that the sounds are silenced, so the loop above is not repeated in each frame
        // outside the game.
        m_OutOfGame = 1;
    }
    // Music: restarted whenever it is found not playing, in every game state; the module does not ask whether
    // the end-of-game screen shows its widget, so the music goes on there too.
    if (!IsSoundPlaying(m_CurrentMusic))
        RestartMusic();
    if (IsSoundValid(m_PlaylistStream))
    {
        // The change of track takes two steps. Below 5000 the flag is set, and in a later frame
        // below 2000 the next track starts. A stream first seen at 1500 sets the flag now and
        // moves on in the next frame.
        const int32_t remaining = m_Engine->GetSound(m_PlaylistStream)->GetStreamRemaining();
        if (m_NearEnd == 0)
        {
            if (remaining < 5000)
                m_NearEnd = 1;
        }
        else if (remaining < 2000)
        {
            PlayNextTrack();
            m_NearEnd = 0;
        }
    }
    else if (state == GAME_STATE_IN_GAME)
    {
        // Without a valid stream the playlist starts in the in-game state alone, while a stream
        // already there moves on to the next track in any state.
        PlayNextTrack();
        m_NearEnd = 0;
    }
    // Milliseconds to seconds: a frame of 16 ms gives 0.016. It comes last, so the engine's step
    // follows this frame's starts, stops and volume changes.
    m_Engine->Update(float(RealFrameTime()) * 0.001f);
}

void genModuleSound::Render()
{
    // Drawn before the engine is tested, so the listener's marker can be seen without sound.
    m_Listener.DrawDebug();
    if (m_ShowSounds != 0)
        sndDebug::DrawSoundList(10.0f, 100.0f, 0.0f);
    qgEngineDx* render = qgEngineDx::Get();
    if ((m_ShowRangeMin == 0 && m_ShowRangeMax == 0) || m_Engine == nullptr || render == nullptr)
        return;
    for (const genSoundEmitter& emitter : m_Emitters)
    {
        if (!IsSoundPlaying(emitter.m_Handle))
            continue;
        qsSound3DParams params;
        m_Engine->GetSound(emitter.m_Handle)->Get3DParams(params);
        // Sound units back to world units, the reverse of the 0.01 in genListener::Place. A range
        // of 7 is drawn with a radius of 700.
        const P3f centre(params.m_Position[0] * 100.0f, params.m_Position[1] * 100.0f, params.m_Position[2] * 100.0f);
        if (m_ShowRangeMax != 0)
            render->GetShape3D().DrawSphere(centre, params.m_MaxDistance * 100.0f, 0xFFC0C0C0u);
        if (m_ShowRangeMin != 0)
            render->GetShape3D().DrawSphere(centre, params.m_MinDistance * 100.0f, 0xFF808080u);
    }
}

// Sounds.

int32_t genModuleSound::PlaySound(const qkString& name)
{
    // Looked up first, so an unknown name returns 0 quietly, where PlayStream reports it and
    // returns -1. IsSoundValid refuses both values.
    if (m_Engine == nullptr || m_SoundOn == 0 || m_Engine->GetDatabase() == nullptr ||
        m_Engine->GetDatabase()->Find(name) == nullptr)
        return 0;
    return m_Engine->PlaySound(name);
}

int32_t genModuleSound::PlayCategory(int32_t category)
{
    const qkString* name = GetRandomName(category);
    return name != nullptr ? PlaySound(*name) : 0;
}

const qkString* genModuleSound::GetRandomName(int32_t category)
{
    // Uses find, as indexing the map would add an empty list for an unknown category.
    auto it = m_CategoryNames.find(category);
    if (it == m_CategoryNames.end() || it->second.empty())
        return nullptr;
    // The remainder keeps the index inside the list: a draw of 7 over 3 names picks index 1. The
    // pointer leads into m_CategoryNames, so it is good until ReadCategories rebuilds the map.
    return &it->second[size_t(Random().Next()) % it->second.size()];
}

const std::vector<qkString>* genModuleSound::GetCategoryNames(int32_t category) const
{
    auto it = m_CategoryNames.find(category);
    return it != m_CategoryNames.end() ? &it->second : nullptr;
}

bool genModuleSound::IsSoundValid(int32_t handle) const
{
    // The null test on the sound comes on top of the engine's own check, so that callers can use
    // GetSound's result directly after a true answer. A true answer also means that m_Engine is
    // set.
    return m_Engine != nullptr && handle != 0 && handle != -1 && m_Engine->IsValid(handle) &&
           m_Engine->GetSound(handle) != nullptr;
}

bool genModuleSound::IsSoundPlaying(int32_t handle) const
{
    return IsSoundValid(handle) && m_Engine->GetSound(handle)->IsPlaying();
}

void genModuleSound::StopSound(int32_t handle)
{
    if (IsSoundValid(handle))
        m_Engine->GetSound(handle)->Stop();
}

void genModuleSound::SetSoundVolume(int32_t handle, int32_t percent)
{
    if (IsSoundValid(handle))
        m_Engine->GetSound(handle)->SetVolume(Percent(percent));
}

int32_t genModuleSound::FadeMilliseconds(float seconds)
{
    // Whole seconds, cut toward zero: 1.4 s fades over 1000 ms, 0.5 s sets the target at the next update. The
    // product is taken in 64 bits and kept within the ramp's 32-bit time; NaN and negative times are 0.
    if (!(seconds >= 1.0f))
        return 0;
    // 2147483 s is the longest whole number of seconds that fits: times 1000 it is 2147483000,
    // just under the 32-bit limit of 2147483647. Larger values are cut before the cast to an
    // integer, which infinity would not survive.
    const int64_t whole = seconds >= 2147483.0f ? int64_t(2147483) : int64_t(seconds);
    return int32_t(whole * 1000);
}

void genModuleSound::FadeSound(int32_t handle, int32_t percent, float seconds, bool stop)
{
    if (IsSoundValid(handle))
        m_Engine->GetSound(handle)->FadeTo(FadeMilliseconds(seconds), Percent(percent), stop ? 1 : 0);
}

void genModuleSound::FadeAllSounds(int32_t percent, float seconds, bool stop)
{
    qsSoundDatabase* database = m_Engine != nullptr ? m_Engine->GetDatabase() : nullptr;
    if (database == nullptr)
        return;
    // Goes through the database's slots instead of the emitters, so sounds started by other means
    // fade too. Slots may be empty, hence the null test.
    for (int32_t i = 0; i < qsSoundDatabase::SLOT_COUNT; ++i)
        if (qsSoundWave* sound = database->GetSlot(i); sound != nullptr && sound->IsPlaying())
            sound->FadeTo(FadeMilliseconds(seconds), Percent(percent), stop ? 1 : 0);
}

void genModuleSound::FadeAllStreams(int32_t percent, float seconds, bool stop)
{
    qsSoundDatabase* database = m_Engine != nullptr ? m_Engine->GetDatabase() : nullptr;
    if (database == nullptr)
        return;
    // Picks slots by IsStreaming where FadeAllSounds asks IsPlaying.
    for (int32_t i = 0; i < qsSoundDatabase::SLOT_COUNT; ++i)
        if (qsSoundWave* sound = database->GetSlot(i); sound != nullptr && sound->IsStreaming())
            sound->FadeTo(FadeMilliseconds(seconds), Percent(percent), stop ? 1 : 0);
}

int32_t genModuleSound::PlayStream(const qkString& name)
{
    if (m_Engine == nullptr)
        return -1;
    if (m_Engine->GetDatabase() == nullptr || m_Engine->GetDatabase()->Find(name) == nullptr)
    {
        qkREPORT(qkERR_WARNING_ZERO, "Title <%s> not found in SOUND database", name.c_str());
        return -1;
    }
    const int32_t handle = m_Engine->PlaySound(name);
    if (!m_Engine->IsValid(handle))
        return -1;
    // Remembered after the handle has proved valid, so that StartStreams can resume it later.
    m_RememberedStreams.push_back(handle);
    return handle;
}

void genModuleSound::StartStreams()
{
    if (m_Engine != nullptr)
        for (int32_t handle : m_RememberedStreams)
            if (qsSoundWave* sound = m_Engine->GetSound(handle); sound != nullptr && sound->IsStreaming())
                sound->Resume();
    // Cleared even without an engine, so a second call does not resume the same streams again.
    m_RememberedStreams.clear();
}

void genModuleSound::StopAll()
{
    // Stops the sounds but keeps the emitters and their handles in the list; the music and
    // playlist handles are not looked at.
    for (genSoundEmitter& emitter : m_Emitters)
        if (IsSoundValid(emitter.m_Handle))
        {
            qsSoundWave* sound = m_Engine->GetSound(emitter.m_Handle);
            sound->SetVolume(0);
            sound->Stop();
        }
}

// Volumes.

void genModuleSound::SetMasterVolume(int32_t percent)
{
    // Without an engine the stored volume stays as it was too, so the call is not made up for
    // later.
    if (m_Engine == nullptr)
        return;
    // The clamped value is the one kept, so member and engine agree: 130 is stored and sent as
    // 100.
    m_MasterVolume = Percent(percent);
    m_Engine->SetMasterVolume(Percent(percent));
}

void genModuleSound::SetMusicVolume(int32_t percent)
{
    if (m_Engine == nullptr)
        return;
    m_MusicVolume = Percent(percent);
    m_Engine->SetMusicVolume(Percent(percent));
}

void genModuleSound::SetInGameVolume(int32_t percent)
{
    if (m_Engine == nullptr)
        return;
    m_InGameVolume = Percent(percent);
    m_Engine->SetInGameVolume(Percent(percent));
}

void genModuleSound::SetInterfaceVolume(int32_t percent)
{
    // The same rule as for the other three volumes: no engine, no change.
    if (m_Engine == nullptr)
        return;
    m_InterfaceVolume = Percent(percent);
    m_Engine->SetInterfaceVolume(Percent(percent));
}
