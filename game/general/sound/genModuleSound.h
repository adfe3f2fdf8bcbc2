// genModuleSound: the general controller's sound module: settings, categories, ambience, music, playlist, streams.
#pragma once

#include "P3f.h"
#include "genListener.h"
#include "genSoundEmitter.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qpIteratorMaster.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class entBase;
class qkINI;
class qkRandom;
class qsSoundEngine;
class qsSoundWave;
class wdControllerBase;
class qpVariable;
template <class T> class qpPropertySet;

// Connects the game to the sound engine: at Ignite it reads [SOUND] and the sound categories and has the engine
// load SoundDB.ini; every frame it places the listener, schedules the entities' ambient emitters (at most 8
// sounding, MaxSimultaneousSameSounds of one category), keeps the current music going, runs the playlist in the
// game and advances the engine. Without an engine every operation does nothing and answers 0 or -1. Its random
// draws (silences, a category's entries, the playlist) come from the cosmetic stream, never the simulation's.
class genModuleSound : public wdModuleBase, public qpIteratorMaster
{
public:
    static constexpr int32_t CATEGORY_TITLE = 1000;
    static constexpr int32_t CATEGORY_MENU = 1001;
    static constexpr int32_t CATEGORY_IGNORED = 1002;
    static constexpr int32_t MAX_PLACED_EMITTERS = 8;
    static constexpr int32_t GAME_STATE_IN_GAME = 13;
    static constexpr uint32_t MAX_TITLE_LENGTH = 255;
    // The program folder sits beside the data folder, as for every data path of the programs.
    static constexpr const char* CONFIG_PATH = "../Data/Config/SoundConfig.xml";

    explicit genModuleSound(wdControllerBase* controller);
    ~genModuleSound() override;
    // The program's module, or null.
    static genModuleSound* Get();
    // The general controller's creator of its sound entry.
    static wdModuleBase* Create(wdControllerBase* controller);

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Process() override;
    void Render() override;
    bool Serialize(qkStreamIO& stream) override;
    const char* GetName() override { return "genModuleSound"; }

    // The property set: "Volume/Master" ... "Volume/Interface", "Listener", "Debug/Sounds",
    // "Debug/Sound_Range_Min", "Debug/Sound_Range_Max"; null without the property manager.
    static qpPropertySet<genModuleSound>* GetPropertyTable();
    qpIterator GetIterator();
    qpVariable* FindVariable(const char* path);
    bool LoadConfig(const char* path = CONFIG_PATH);
    bool SaveConfig(const char* path = CONFIG_PATH);

    // Sounds.
    int32_t PlaySound(const qkString& name);
    int32_t PlayCategory(int32_t category);
    const qkString* GetRandomName(int32_t category);
    bool IsSoundValid(int32_t handle) const;
    bool IsSoundPlaying(int32_t handle) const;
    void StopSound(int32_t handle);
    void SetSoundVolume(int32_t handle, int32_t percent);
    void FadeSound(int32_t handle, int32_t percent, float seconds, bool stop);
    void FadeAllStreams(int32_t percent, float seconds, bool stop);
    // Every playing sound of the engine's slots faded (the scripts' fades of all sounds).
    void FadeAllSounds(int32_t percent, float seconds, bool stop);
    // A fade's time: whole seconds (cut toward zero) in milliseconds, 0 for NaN or less than a second, at most
    // what a 32-bit ramp time holds.
    static int32_t FadeMilliseconds(float seconds);
    int32_t PlayStream(const qkString& name);
    void StartStreams();
    void StopAll();

    // Volumes (kept only with an engine).
    void SetMasterVolume(int32_t percent);
    void SetMusicVolume(int32_t percent);
    void SetInGameVolume(int32_t percent);
    void SetInterfaceVolume(int32_t percent);
    int32_t GetMasterVolume() const { return m_MasterVolume; }
    int32_t GetMusicVolume() const { return m_MusicVolume; }
    int32_t GetInGameVolume() const { return m_InGameVolume; }
    int32_t GetInterfaceVolume() const { return m_InterfaceVolume; }

    // Music.
    bool SelectMusicTitle(const qkString& name);
    bool SelectMusicCategory(int32_t category);
    void RestartMusic();
    void SetSoundOn(bool on);
    void LoadPlaylist(const qkUniString& folder);
    void PickNextTrack();
    void PlayNextTrack();

    // Emitters.
    void AddEntityEmitters(const entBase* entity);
    void RemoveEntityEmitters(const entBase* entity);
    void RemoveAllEmitters();
    // Leaving a game: the emitters go (RemoveAllEmitters), then every 3-D sound left in the engine's slots (those
    // the game played directly: selections, saynetes) is stopped and freed. 2-D sounds and streams, the menu's
    // music among them, stay. The number of 3-D sounds freed.
    int32_t Release3DSounds();

    // The steps of Process, reachable for tests and the benchmark.
    void ScheduleEmitters(const P3f& listener);
    void SortEmitters();
    void StartStopEmitters();
    void RemoveFlaggedEmitters();
    void UpdateDue(genSoundEmitter& emitter);
    void PlaceEmitter(genSoundEmitter& emitter);

    // The clock the module reads (real time and the real frame time, milliseconds): the game clock, or the
    // functions a test gives (null: the game clock again).
    using TimeSource = int64_t (*)();
    static void SetTimeSources(TimeSource realTime, TimeSource realFrameTime);
    // Where the playlist looks ("..\Music\" by default); tests point it at a folder of their own.
    static void SetMusicFolder(const qkString& folder);

    // Reads [SOUND] and the categories as Ignite does (for a given settings file and SoundDB.ini path).
    void ReadCategories(const qkString& soundDb);
    void ReadSettings(qkINI* settings);

    qsSoundEngine* GetEngine() const { return m_Engine; }
    void SetEngine(qsSoundEngine* engine) { m_Engine = engine; }
    genListener& GetListener() { return m_Listener; }
    const std::list<genSoundEmitter>& GetEmitters() const { return m_Emitters; }
    size_t GetEmitterCount() const { return m_Emitters.size(); }
    const std::vector<qkString>& GetPlaylist() const { return m_Playlist; }
    int32_t GetPlaylistIndex() const { return m_PlaylistIndex; }
    int32_t GetPlaylistStream() const { return m_PlaylistStream; }
    int32_t GetCurrentMusic() const { return m_CurrentMusic; }
    int32_t GetCurrentCategory() const { return m_CurrentCategory; }
    const qkString& GetCurrentTitle() const { return m_CurrentTitle; }
    bool IsSoundOn() const { return m_SoundOn != 0; }
    int32_t GetMaxSimultaneousSameSounds() const { return m_MaxSimultaneousSameSounds; }
    float GetDefaultMinRange() const { return m_DefaultMinRange; }
    float GetDefaultMaxRange() const { return m_DefaultMaxRange; }
    const std::vector<qkString>* GetCategoryNames(int32_t category) const;

    uint8_t m_ShowSounds = 0;
    uint8_t m_ShowRangeMin = 0;
    uint8_t m_ShowRangeMax = 0;

private:
    using EmitterList = std::list<genSoundEmitter>;
    bool AddEmitter(const entBase* entity, const qkString& keyName, uint32_t category, uint32_t silenceMin,
                    uint32_t silenceMax, bool second);
    void EraseEmitter(EmitterList::iterator it);
    void FillHooks();
    void EmptyHooks();
    static int64_t RealTime();
    static int64_t RealFrameTime();
    int32_t GetGameState() const;
    qkRandom& Random() const;
    // The accessors of the volume properties (the setters apply the value).
    int32_t GetMasterProperty() const { return m_MasterVolume; }
    int32_t GetMusicProperty() const { return m_MusicVolume; }
    int32_t GetInGameProperty() const { return m_InGameVolume; }
    int32_t GetInterfaceProperty() const { return m_InterfaceVolume; }
    void SetMasterProperty(int32_t percent) { SetMasterVolume(percent); }
    void SetMusicProperty(int32_t percent) { SetMusicVolume(percent); }
    void SetInGameProperty(int32_t percent) { SetInGameVolume(percent); }
    void SetInterfaceProperty(int32_t percent) { SetInterfaceVolume(percent); }

    qsSoundEngine* m_Engine = nullptr;
    uint8_t m_SoundOn = 1;
    std::unordered_map<int32_t, std::vector<qkString>> m_CategoryNames;
    int32_t m_CurrentMusic = -1;
    int32_t m_CurrentCategory = CATEGORY_TITLE;
    qkString m_CurrentTitle;
    int32_t m_MasterVolume = 100;
    int32_t m_MusicVolume = 100;
    int32_t m_InGameVolume = 100;
    int32_t m_InterfaceVolume = 100;
    int32_t m_MaxSimultaneousSameSounds = 2;
    uint8_t m_OutOfGame = 0;
    EmitterList m_Emitters;
    // The emitters of each entity, so that adding and removing them does not scan the list.
    std::unordered_map<const entBase*, std::vector<EmitterList::iterator>> m_EmittersByEntity;
    std::unordered_map<int32_t, int32_t> m_CategoryCounts;
    std::vector<int32_t> m_RememberedStreams;
    genListener m_Listener;
    float m_DefaultMinRange = 7.0f;
    float m_DefaultMaxRange = 210.0f;
    std::vector<qkString> m_Playlist;
    int32_t m_PlaylistIndex = -1;
    int32_t m_PlaylistStream = -1;
    uint8_t m_NearEnd = 0;
    int32_t m_PlaylistPosition = 0;
    // The sort's scratch: the eligible emitters of the frame.
    std::vector<EmitterList::iterator> m_Eligible;
};
