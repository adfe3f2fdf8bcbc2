// genModuleSound: the ambient emitters of the entities: adding and removing them, their schedule, order and places.
#include "genModuleSound.h"

#include "entBase.h"
#include "proPrototype.h"
#include "qsSound3DParams.h"
#include "qsSoundDatabase.h"
#include "qsSoundDatabaseElement.h"
#include "qsSoundEngine.h"
#include "qsSoundWave.h"

#include <algorithm>

namespace {

// An entry without a 3-D maximum distance (the key's default) takes the module's default ranges.
constexpr float s_NoDistance = 1000000000.0f;

} // namespace

// For the first slot the answer tells AddEntityEmitters whether to go on to the second: true when
// an emitter was added or there was nothing to draw, false when there is no database or a name is
// not in it. The caller must have checked m_Engine.
bool genModuleSound::AddEmitter(const entBase* entity, const qkString& keyName, uint32_t category, uint32_t silenceMin,
                                uint32_t silenceMax, bool second)
{
    qsSoundDatabase* database = m_Engine->GetDatabase();
    if (database == nullptr)
        return false;
    genSoundEmitter emitter;
    qsSoundDatabaseElement* entry = nullptr;
    // A key name wins over a category. Such an emitter gets no category here, so it keeps its name
    // for good, and it alone takes the entry's loop flag.
    if (!keyName.IsEmpty() && !second)
    {
        entry = database->Find(keyName);
        if (entry == nullptr)
            return false;
        emitter.m_Name = keyName;
        emitter.m_Loop = entry->GetSettings().m_Loop;
    }
    else if (category >= 1 && category <= 999)
    {
        const qkString* name = GetRandomName(int32_t(category));
        if (name == nullptr || name->IsEmpty())
            return !second;
        entry = database->Find(*name);
        if (entry == nullptr)
            return false;
        emitter.m_Name = *name;
        emitter.m_Category = int32_t(category);
    }
    else
        return !second;
    const qsSoundSettings& settings = entry->GetSettings();
    emitter.m_Priority = std::max(settings.m_Priority, 0);
    emitter.m_MinDistance = settings.m_MinDistance;
    emitter.m_MaxDistance = settings.m_MaxDistance;
    // Entry distances are multiplied by 100 to match entity positions, which PlaceEmitter scales
    // back by 0.01. A distance of 210 becomes 21000, squared 441000000, so ranges can be compared
    // without a square root.
    const float range = settings.m_MaxDistance * 100.0f;
    emitter.m_RangeSquared = range * range;
    // The limit is applied before the cast, so a large unsigned silence cannot turn negative:
    // 3000000000 becomes 2147483647.
    emitter.m_SilenceMin = int32_t(std::min<uint32_t>(silenceMin, 0x7FFFFFFFu));
    emitter.m_SilenceMax = int32_t(std::min<uint32_t>(silenceMax, 0x7FFFFFFFu));
    emitter.m_Source = entity;
    // The exact comparison works because a float holds 1000000000 exactly. The defaults replace
    // only the distances given to the engine; m_RangeSquared keeps the value computed from the
    // entry.
    if (settings.m_MaxDistance == s_NoDistance)
    {
        emitter.m_MinDistance = m_DefaultMinRange;
        emitter.m_MaxDistance = m_DefaultMaxRange;
    }
    m_Emitters.push_back(emitter);
    // The index can keep iterators because a std::list leaves them valid when other nodes are
    // added, erased or spliced.
    m_EmittersByEntity[entity].push_back(std::prev(m_Emitters.end()));
    return true;
}

void genModuleSound::AddEntityEmitters(const entBase* entity)
{
    if (m_Engine == nullptr || entity == nullptr || entity->GetPrototype() == nullptr)
        return;
    const proPrototype& prototype = *entity->GetPrototype();
    // Only the first slot is tested: a prototype with nothing but a second category gets no
    // emitters.
    if (prototype.m_EmitSoundKeyName.IsEmpty() && prototype.m_EmitSoundCategoryId == 0)
        return;
    // Removing the old emitters first means that adding an entity twice does not double its
    // sounds.
    RemoveEntityEmitters(entity);
    // The first slot: a name it does not find ends everything; no random name goes on with the second slot.
    if (!AddEmitter(entity, prototype.m_EmitSoundKeyName, prototype.m_EmitSoundCategoryId,
                    prototype.m_IntervalSilenceMin, prototype.m_IntervalSilenceMax, false))
        return;
    // The second slot takes a category only.
    AddEmitter(entity, qkString(), prototype.m_EmitSoundCategoryIdSup, prototype.m_IntervalSilenceMinSup,
               prototype.m_IntervalSilenceMaxSup, true);
}

// Stops the sound and destroys the list node, but leaves m_EmittersByEntity alone, since
// RemoveEntityEmitters is walking one of its vectors at that moment. The caller must drop the
// iterator from the index.
void genModuleSound::EraseEmitter(EmitterList::iterator it)
{
    StopSound(it->m_Handle);
    it->m_Source = nullptr;
    m_Emitters.erase(it);
}

void genModuleSound::RemoveEntityEmitters(const entBase* entity)
{
    // However the entity has changed (a prototype taken away included), none of its emitters outlives it.
    auto found = m_EmittersByEntity.find(entity);
    if (found == m_EmittersByEntity.end())
        return;
    for (EmitterList::iterator it : found->second)
        EraseEmitter(it);
    // The vector now holds only iterators to erased nodes, so it has to go before anything looks
    // the entity up again.
    m_EmittersByEntity.erase(found);
}

void genModuleSound::RemoveFlaggedEmitters()
{
    for (auto it = m_Emitters.begin(); it != m_Emitters.end();)
    {
        auto next = std::next(it);
        if (it->m_Remove != 0)
        {
            // The index is cleaned first, while the iterator is valid and m_Source still names the
            // entity; EraseEmitter ends both.
            auto found = m_EmittersByEntity.find(it->m_Source);
            if (found != m_EmittersByEntity.end())
            {
                std::erase(found->second, it);
                if (found->second.empty())
                    m_EmittersByEntity.erase(found);
            }
            EraseEmitter(it);
        }
        it = next;
    }
}

// The list and the index are emptied together, as the index holds iterators into the list. The
// sounds are left to StopAll, with no stop per emitter.
void genModuleSound::RemoveAllEmitters()
{
    StopAll();
    for (genSoundEmitter& emitter : m_Emitters)
        emitter.m_Source = nullptr;
    m_Emitters.clear();
    m_EmittersByEntity.clear();
}

int32_t genModuleSound::Release3DSounds()
{
    RemoveAllEmitters();
    qsSoundDatabase* database = m_Engine != nullptr ? m_Engine->GetDatabase() : nullptr;
    if (database == nullptr)
        return 0;
    int32_t freed = 0;
    for (int32_t i = 0; i < qsSoundDatabase::SLOT_COUNT; ++i)
        if (qsSoundWave* sound = database->GetSlot(i); sound != nullptr && sound->Is3D())
        {
            sound->Stop();
            // The handle is taken from the wave itself, so this also reaches sounds that no
            // emitter knows of.
            m_Engine->ReleaseSound(sound->GetHandle());
            ++freed;
        }
    return freed;
}

// Sets m_Due from the emitter's silences. An m_NextStart of 0 means that no start is planned;
// otherwise it is the real time in milliseconds at which the silence ends. It reads m_InRange and
// m_JustEntered, so UpdateRange must have run first.
void genModuleSound::UpdateDue(genSoundEmitter& emitter)
{
    if (emitter.m_Loop != 0 || (emitter.m_SilenceMin == 0 && emitter.m_SilenceMax == 0))
    {
        emitter.m_Due = 1;
        return;
    }
    const bool playing = IsSoundPlaying(emitter.m_Handle);
    // An emitter that comes into range begins with a silence instead of sounding at once. The
    // clock is held at 0 or more because a negative time would become a huge unsigned one.
    if (emitter.m_JustEntered != 0 && !playing)
    {
        emitter.ScheduleNextTime(uint64_t(std::max<int64_t>(RealTime(), 0)), Random());
        emitter.m_Due = 0;
        return;
    }
    if (emitter.m_NextStart != 0)
    {
        if (uint64_t(std::max<int64_t>(RealTime(), 0)) < emitter.m_NextStart)
        {
            emitter.m_Due = 0;
            return;
        }
        // The silence is over: the plan is cleared, the old sound stopped and, for a category, a
        // new name drawn. If the draw gives nothing, the previous name stays.
        emitter.m_NextStart = 0;
        StopSound(emitter.m_Handle);
        if (emitter.m_Category != 0)
            if (const qkString* name = GetRandomName(emitter.m_Category); name != nullptr && !name->IsEmpty())
                emitter.m_Name = *name;
        emitter.m_Due = 1;
        return;
    }
    // With no start planned, the emitter is due as long as its sound plays. When it has ended, or
    // was due last frame but found no place, a new silence is scheduled while it is in range.
    emitter.m_Due = playing ? 1 : 0;
    if (!playing && emitter.m_InRange != 0)
        emitter.ScheduleNextTime(uint64_t(std::max<int64_t>(RealTime(), 0)), Random());
}

void genModuleSound::ScheduleEmitters(const P3f& listener)
{
    for (genSoundEmitter& emitter : m_Emitters)
    {
        emitter.UpdateRange(listener);
        UpdateDue(emitter);
        emitter.m_MayPlay = 0;
        if (emitter.m_Category == 0)
            emitter.m_MayPlay = 1;
        else if (emitter.m_InRange != 0 && emitter.m_Due != 0)
        {
            // Places are given in list order. With a limit of 2, the third due emitter of a
            // category in range gets none this frame. The counts are only added to here, so they
            // must be cleared before each pass. Emitters without a category are not limited.
            int32_t& count = m_CategoryCounts[emitter.m_Category];
            if (count < m_MaxSimultaneousSameSounds)
            {
                emitter.m_MayPlay = 1;
                ++count;
            }
        }
    }
}

void genModuleSound::SortEmitters()
{
    // Only the emitters that may sound this frame take part in the order: they go first, by priority, then those
    // that have just entered range, then the nearer (a stable sort keeps list order among equals); the others
    // follow in their order. Ten thousand emitters of a city sort as the two hundred around the listener.
    m_Eligible.clear();
    for (auto it = m_Emitters.begin(); it != m_Emitters.end(); ++it)
        if (it->IsEligible())
            m_Eligible.push_back(it);
    std::stable_sort(m_Eligible.begin(), m_Eligible.end(), [](EmitterList::iterator a, EmitterList::iterator b) {
        if (a->m_Priority != b->m_Priority)
            return a->m_Priority > b->m_Priority;
        if (a->m_JustEntered != b->m_JustEntered)
            return a->m_JustEntered != 0;
        return a->m_DistanceSquared < b->m_DistanceSquared;
    });
    // Splicing moves the nodes, not the emitters: the entity index stays valid.
    auto place = m_Emitters.begin();
    // For the list A B C D and the order C, A: C is spliced before A, giving C A B D, with place
    // still at A. Then A is already at place, so place must step to B, or the next emitter would
    // land before A.
    for (EmitterList::iterator it : m_Eligible)
    {
        if (it == place)
            ++place;
        else
            m_Emitters.splice(place, m_Emitters, it);
    }
}

// Relies on SortEmitters having put the eligible emitters first, so that the first eight met are
// the best eight. Of ten, the ninth and tenth are stopped if they were playing.
void genModuleSound::StartStopEmitters()
{
    int32_t placed = 0;
    for (genSoundEmitter& emitter : m_Emitters)
    {
        if (emitter.IsEligible() && placed < MAX_PLACED_EMITTERS)
        {
            PlaceEmitter(emitter);
            ++placed;
        }
        else if (IsSoundPlaying(emitter.m_Handle))
            StopSound(emitter.m_Handle);
    }
}

void genModuleSound::PlaceEmitter(genSoundEmitter& emitter)
{
    const float x = emitter.m_Position.x * 0.01f, y = emitter.m_Position.y * 0.01f, z = emitter.m_Position.z * 0.01f;
    // A sound that still exists is used again. One that has ended is rewound, and it is moved
    // before Play so that it does not start at its old place. The parameters are read first so
    // that only the position changes.
    if (IsSoundValid(emitter.m_Handle))
    {
        qsSoundWave* sound = m_Engine->GetSound(emitter.m_Handle);
        const bool playing = sound->IsPlaying();
        if (!playing)
            sound->SetPosition(0);
        qsSound3DParams params;
        sound->Get3DParams(params);
        params.m_Position[0] = x;
        params.m_Position[1] = y;
        params.m_Position[2] = z;
        sound->Set3DParams(params);
        if (!playing)
            sound->Play();
        return;
    }
    emitter.m_Handle = m_Engine->PlaySound(emitter.m_Name);
    // A sound the engine could not start gives null here, and a 2-D one keeps its handle but takes
    // no position. The distances come from the emitter, not the entry, so that the module's
    // default ranges take effect.
    if (qsSoundWave* sound = m_Engine->GetSound(emitter.m_Handle); sound != nullptr && sound->Is3D())
    {
        qsSound3DParams params;
        params.m_Position[0] = x;
        params.m_Position[1] = y;
        params.m_Position[2] = z;
        params.m_MinDistance = emitter.m_MinDistance;
        params.m_MaxDistance = emitter.m_MaxDistance;
        sound->Set3DParams(params);
    }
}
