// qsSoundDatabase: the sound entries of the sound definition file and the table of the 200 sounds that exist.
#pragma once

#include "qkString.h"
#include "qkStringHashTable.h"

#include <cstdint>
#include <vector>

class qkINI;
class qsSoundDatabaseElement;
class qsSoundListener;
class qsSoundWave;

// Owned by the engine. Entries are found by upper-cased name; sounds are addressed by handles whose low half is
// their slot. A full table gives way to a new sound of higher priority; at most 32 sounds are streams. The
// update frees ended sounds and works out the 3-D sounds' priorities and distance volumes itself.
class qsSoundDatabase
{
public:
    static constexpr int32_t SLOT_COUNT = 200;
    static constexpr int32_t STREAM_SLOT_COUNT = 32;
    static constexpr uint32_t NO_SLOT = 0xFFFF;

    qsSoundDatabase();
    ~qsSoundDatabase();
    qsSoundDatabase(const qsSoundDatabase&) = delete;
    qsSoundDatabase& operator=(const qsSoundDatabase&) = delete;

    bool Load(const qkString& path, qsSoundListener* listener);
    bool AddSections(qkINI& file);
    bool AddEntry(qkINI& file, const qkString& section);
    qsSoundDatabaseElement* Find(const qkString& name);
    int32_t CreateSound(const qkString& name, int32_t priority);
    int32_t CreateStreamFromFile(const qkString& fileName);
    qsSoundWave* GetSound(int32_t handle) const;
    bool PlaySound(int32_t handle);
    void FreeSound(int32_t handle);
    void Update(float seconds);
    void ReleaseAll();

    bool MakeRoom(int32_t priority);
    qsSoundWave* CreateWave(int32_t handle, qsSoundDatabaseElement* entry);
    int32_t FindFreeStreamSlot() const;
    void ApplyDistanceVolume(qsSoundWave& sound);

    int32_t GetLiveCount() const { return m_LiveCount; }
    int32_t GetStreamHandle(int32_t slot) const { return m_StreamSlots[slot]; }
    qsSoundWave* GetSlot(int32_t slot) const { return m_Sounds[slot]; }
    uint32_t GetEntryCount() const { return m_Entries.Size(); }
    uint8_t m_InterfaceVolume = 100;
    uint8_t m_InGameVolume = 100;
    uint8_t m_MusicVolume = 100;

    // The program-wide serial number of the handles (tests set it to see it wrap).
    static uint32_t GetSerial();
    static void SetSerial(uint32_t serial);

private:
    void FreeEntries();

    qsSoundWave* m_Sounds[SLOT_COUNT] = {};
    qkStringHashTable<qsSoundDatabaseElement*> m_Entries;
    // Entries that a later section of the same name replaced in the name table: kept for the sounds that use them.
    std::vector<qsSoundDatabaseElement*> m_Replaced;
    int32_t m_LiveCount = -1;
    qkString m_Scratch;
    int32_t m_StreamSlots[STREAM_SLOT_COUNT];
    qsSoundListener* m_Listener = nullptr;
};
