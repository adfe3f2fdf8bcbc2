// qsSoundEngine: the program's one sound engine, owner of the runtime's driver, the listener and the sound database.
#pragma once

#include <cstdint>
#include <memory>

class pfSoundDriver;
class qkString;
class qsSoundDatabase;
class qsSoundListener;
class qsSoundWave;
struct qsSoundEngineParams;

// Constructed and started by the frame's start-up, which deletes it again when Startup fails so that the
// program runs silent; every user tests the program-wide pointer first. Sounds are created from the database's
// entries by name and addressed by handles; volumes are percentages. Main thread only.
class qsSoundEngine
{
public:
    static constexpr uint32_t MEM_CATEGORY = 33;

    qsSoundEngine();
    ~qsSoundEngine();
    qsSoundEngine(const qsSoundEngine&) = delete;
    qsSoundEngine& operator=(const qsSoundEngine&) = delete;

    // The program's engine, or null.
    static qsSoundEngine* Get();

    bool Startup(const qsSoundEngineParams& params);
    void Shutdown();
    bool LoadDatabase(const qkString& path);
    int32_t LoadSound(const qkString& name, int32_t priority);
    int32_t PlaySound(const qkString& name);
    bool IsValid(int32_t handle) const;
    qsSoundWave* GetSound(int32_t handle) const;
    bool ReleaseSound(int32_t handle);
    void SetMasterVolume(uint8_t percent);
    void SetInterfaceVolume(uint8_t percent);
    void SetInGameVolume(uint8_t percent);
    void SetMusicVolume(uint8_t percent);
    uint8_t GetMasterVolume() const { return m_MasterVolume; }
    // Moves the listener, updates every sound, lets the runtime's time go on by the frame and reports what the
    // runtime and its threads had to say.
    void Update(float seconds);

    bool IsStarted() const { return m_Started != 0; }
    qsSoundListener* GetListener() const { return m_Listener; }
    qsSoundDatabase* GetDatabase() const { return m_Database; }
    pfSoundDriver* GetDriver() const { return m_Driver.get(); }

private:
    void ReportRuntimeMessages();

    uint8_t m_Started = 0;
    std::unique_ptr<pfSoundDriver> m_Driver;
    qsSoundDatabase* m_Database = nullptr;
    qsSoundListener* m_Listener = nullptr;
    uint8_t m_Preference = 0;
    uint8_t m_MasterVolume = 100;
};
