// qsSoundDatabase: loading the entries, creating, evicting, updating and freeing the sounds of the table.
#include "qsSoundDatabase.h"

#include "qkINI.h"
#include "qkMem.h"
#include "qsSoundDatabaseElement.h"
#include "qsSoundEngine.h"
#include "qsSoundListener.h"
#include "qsSoundStream.h"
#include "qsSoundWaveSample.h"

#include <cmath>

namespace {

// Turns entry names into sounds: the sections of a definition file become entries keyed by
// upper-cased name, and a sound made from an entry takes a slot and is reached through a handle
// that joins a serial and the slot. CreateSound finds the entry, makes room and builds the wave;
// Update advances the sounds, frees those that report their end and refreshes the priority and
// distance volume of the 3-D ones. Sounds use entries owned here, so ReleaseAll frees the sounds
// before the entries. The serial is shared by every database in the program.
uint32_t s_Serial = 0;

// The unsigned cast keeps the mask right for negative handles: 0x00030007 gives slot 7, and -1
// gives 0xFFFF, which is NO_SLOT.
uint32_t SlotOf(int32_t handle)
{
    return uint32_t(handle) & 0xFFFFu;
}

} // namespace

uint32_t qsSoundDatabase::GetSerial()
{
    return s_Serial;
}

// The remainder keeps the serial within 0 to 65534, the range CreateSound counts in; 65535 becomes
// 0.
void qsSoundDatabase::SetSerial(uint32_t serial)
{
    s_Serial = serial % 65535u;
}

qsSoundDatabase::qsSoundDatabase() : m_Entries(100)
{
    // Zero cannot mark a free stream slot, because serial 0 with slot 0 makes the valid handle 0.
    for (int32_t& slot : m_StreamSlots)
        slot = -1;
}

qsSoundDatabase::~qsSoundDatabase()
{
    ReleaseAll();
}

bool qsSoundDatabase::Load(const qkString& path, qsSoundListener* listener)
{
    m_Listener = listener;
    // The old sounds and entries go before the file is read, so a failed load leaves an empty
    // database with the new listener already set.
    ReleaseAll();
    m_LiveCount = 0;
    qkINI file;
    if (!file.Load(path, true, true))
        return false;
    AddSections(file);
    return true;
}

bool qsSoundDatabase::AddSections(qkINI& file)
{
    if (m_LiveCount < 0)
        m_LiveCount = 0;
    for (uint32_t i = 0; i < file.GetSectionCount(); ++i)
    {
        const qkString& name = file.GetSectionName(i);
        if (!name.IsEmpty() && name.c_str()[0] != '#')
            AddEntry(file, name);
    }
    // Includes come after the file's own sections, so an include's section replaces one of the
    // same name here.
    for (uint32_t i = 0; i < file.GetIncludeCount(); ++i)
        if (qkINI* include = file.GetInclude(i))
            AddSections(*include);
    return true;
}

bool qsSoundDatabase::AddEntry(qkINI& file, const qkString& section)
{
    qsSoundDatabaseElement* entry = qkNEW(qsSoundEngine::MEM_CATEGORY, qsSoundDatabaseElement, this);
    if (entry == nullptr)
        return true;
    entry->ReadFromINI(file, section);
    if (entry->IsRefused())
    {
        qkDELETE(entry);
        return true;
    }
    qkString key = section;
    key.MakeUpper();
    auto* node = m_Entries.FindOrInsert(key);
    if (node == nullptr)
    {
        qkDELETE(entry);
        return true;
    }
    if (node->m_Value != nullptr)
    {
        // The earlier entry stays valid for its sounds; it goes with the others at ReleaseAll.
        m_Replaced.push_back(node->m_Value);
    }
    node->m_Value = entry;
    return true;
}

qsSoundDatabaseElement* qsSoundDatabase::Find(const qkString& name)
{
    m_Scratch = name;
    m_Scratch.MakeUpper();
    if (m_Scratch.IsEmpty())
        return nullptr;
    auto* node = m_Entries.Find(m_Scratch);
    return node != nullptr ? node->m_Value : nullptr;
}

// The priority argument counts in making room and is not passed on to the wave. An unknown name,
// looked up first so that it evicts nothing, or a table that cannot give way returns -1. A wave
// that fails to build still yields a handle, for which GetSound gives null.
int32_t qsSoundDatabase::CreateSound(const qkString& name, int32_t priority)
{
    qsSoundDatabaseElement* entry = Find(name);
    if (entry == nullptr)
        return -1;
    if (priority == -1)
        priority = entry->GetSettings().m_Priority;
    if (!MakeRoom(priority))
        return -1;
    // Serial 1 with slot 5 gives the handle 1 * 65536 + 5 = 65541; after 65534 the serial goes
    // back to 0.
    s_Serial = (s_Serial + 1) % 65535u;
    uint32_t index = NO_SLOT;
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
        if (m_Sounds[i] == nullptr)
        {
            index = uint32_t(i);
            break;
        }
    // Computed unsigned: a serial from 32768 on passes the sign bit. The serial never reaches 65535, so no
    // handle is -1.
    const int32_t handle = int32_t(s_Serial * 65536u + index);
    if (index != NO_SLOT)
    {
        if (qsSoundWave* sound = CreateWave(handle, entry))
        {
            sound->SetHandle(handle);
            m_Sounds[index] = sound;
            ++m_LiveCount;
            if (sound->Is3D())
                sound->SetDistances(sound->GetSettings().m_MinDistance, sound->GetSettings().m_MaxDistance);
        }
    }
    return handle;
}

bool qsSoundDatabase::MakeRoom(int32_t priority)
{
    if (m_LiveCount < SLOT_COUNT)
        return true;
    int32_t lowest = -1;
    int32_t lowestPriority = 0;
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
    {
        if (m_Sounds[i] == nullptr)
            continue;
        const int32_t p = m_Sounds[i]->GetPriority();
        // Sounds of priority 101 or more are passed over, so they are not evicted. Among equals
        // the lowest slot is kept.
        if (p < 101 && (lowest < 0 || p < lowestPriority))
        {
            lowest = i;
            lowestPriority = p;
        }
    }
    // The newcomer must be strictly higher: against a lowest priority of 20, a new 20 is turned
    // away and a 21 takes the slot.
    if (lowest < 0 || !(lowestPriority < priority))
        return false;
    FreeSound(m_Sounds[lowest]->GetHandle());
    return true;
}

qsSoundWave* qsSoundDatabase::CreateWave(int32_t handle, qsSoundDatabaseElement* entry)
{
    const qsSoundSettings& settings = entry->GetSettings();
    qsSoundWave* sound = nullptr;
    int32_t streamSlot = -1;
    if (settings.m_Is3D != 0)
    {
        if (settings.m_Streaming != 0)
            return nullptr; // 3-D streams do not exist
        sound = qkNEW(qsSoundEngine::MEM_CATEGORY, qsSoundWave3D);
    }
    else if (settings.m_Streaming != 0)
    {
        streamSlot = FindFreeStreamSlot();
        if (streamSlot < 0)
            return nullptr;
        sound = qkNEW(qsSoundEngine::MEM_CATEGORY, qsSoundStream);
    }
    else
        sound = qkNEW(qsSoundEngine::MEM_CATEGORY, qsSoundWave2D);
    if (sound == nullptr)
        return nullptr;
    if (!sound->Init(entry))
    {
        sound->Release();
        qkDELETE(sound);
        return nullptr;
    }
    sound->Prepare();
    if (settings.m_Is3D != 0)
        sound->SetCategoryVolume(m_InGameVolume);
    else if (settings.m_Streaming != 0)
    {
        // The stream slot is claimed after Init has succeeded, so a failed stream leaves it free.
        // FreeSound finds it again by this handle.
        m_StreamSlots[streamSlot] = handle;
        sound->SetCategoryVolume(m_MusicVolume);
    }
    else
        sound->SetCategoryVolume(m_InterfaceVolume);
    return sound;
}

int32_t qsSoundDatabase::FindFreeStreamSlot() const
{
    for (int32_t i = 0; i < STREAM_SLOT_COUNT; ++i)
        if (m_StreamSlots[i] == -1)
            return i;
    return -1;
}

qsSoundWave* qsSoundDatabase::GetSound(int32_t handle) const
{
    const uint32_t index = SlotOf(handle);
    if (index >= uint32_t(SLOT_COUNT))
        return nullptr;
    qsSoundWave* sound = m_Sounds[index];
    // The whole handle is compared, not just the slot: once slot 5 is reused, the old handle 65541
    // differs from the new sound's and gives null.
    return sound != nullptr && sound->GetHandle() == handle ? sound : nullptr;
}

bool qsSoundDatabase::PlaySound(int32_t handle)
{
    qsSoundWave* sound = GetSound(handle);
    return sound != nullptr && sound->Play();
}

void qsSoundDatabase::FreeSound(int32_t handle)
{
    if (SlotOf(handle) == NO_SLOT)
        return;
    qsSoundWave* sound = GetSound(handle);
    if (sound == nullptr)
        return;
    if (sound->IsStreaming())
        for (int32_t& slot : m_StreamSlots)
            if (slot == handle)
            {
                slot = -1;
                break;
            }
    sound->Release();
    qkDELETE(sound);
    // The slot comes from the handle argument, since the sound itself is already deleted.
    m_Sounds[SlotOf(handle)] = nullptr;
    --m_LiveCount;
}

void qsSoundDatabase::Update(float seconds)
{
    float listener[3] = {0.0f, 0.0f, 0.0f};
    if (m_Listener != nullptr)
        m_Listener->GetPosition(listener[0], listener[1], listener[2]);
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
    {
        qsSoundWave* sound = m_Sounds[i];
        if (sound == nullptr)
            continue;
        if (sound->Update(seconds))
        {
            FreeSound(sound->GetHandle());
            continue;
        }
        if (sound->Is3D())
        {
            sound->UpdatePriority(listener);
            ApplyDistanceVolume(*sound);
        }
    }
}

// The volume is full up to the minimum, zero beyond the maximum and falls with the square in
// between: with minimum 1 and maximum 11, a distance of 6 gives e = 0.5 and a factor of 0.75.
// Equal minimum and maximum do not reach the division, since no distance then lies between them.
void qsSoundDatabase::ApplyDistanceVolume(qsSoundWave& sound)
{
    float minimum = 0.0f;
    float maximum = 0.0f;
    float position[3];
    float listener[3] = {0.0f, 0.0f, 0.0f};
    sound.GetDistances(minimum, maximum);
    sound.GetPosition3D(position[0], position[1], position[2]);
    if (m_Listener != nullptr)
        m_Listener->GetPosition(listener[0], listener[1], listener[2]);
    const float dx = listener[0] - position[0];
    const float dy = listener[1] - position[1];
    const float dz = listener[2] - position[2];
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    float factor = 1.0f;
    if (d > maximum)
        factor = 0.0f;
    else if (d > minimum)
    {
        const float e = (d - minimum) / (maximum - minimum);
        factor = 1.0f - e * e;
    }
    sound.SetDistanceVolume(factor);
}

void qsSoundDatabase::FreeEntries()
{
    for (auto& node : m_Entries)
        qkDELETE(node.m_Value);
    for (qsSoundDatabaseElement* entry : m_Replaced)
        qkDELETE(entry);
    m_Entries.Clear();
    m_Replaced.clear();
}

void qsSoundDatabase::ReleaseAll()
{
    for (int32_t i = 0; i < SLOT_COUNT; ++i)
        if (m_Sounds[i] != nullptr)
            FreeSound(m_Sounds[i]->GetHandle());
    FreeEntries();
}

int32_t qsSoundDatabase::CreateStreamFromFile(const qkString& fileName)
{
    // An entry already known by this name, from the definition file or an earlier call, is reused
    // with its own settings; a new one stays in the table until ReleaseAll.
    if (Find(fileName) == nullptr)
    {
        qsSoundDatabaseElement* entry = qkNEW(qsSoundEngine::MEM_CATEGORY, qsSoundDatabaseElement, this);
        if (entry == nullptr)
            return -1;
        entry->SetUpStream(fileName);
        qkString key = fileName;
        key.MakeUpper();
        auto* node = m_Entries.FindOrInsert(key);
        if (node == nullptr)
        {
            qkDELETE(entry);
            return -1;
        }
        node->m_Value = entry;
    }
    return CreateSound(fileName, -1);
}
