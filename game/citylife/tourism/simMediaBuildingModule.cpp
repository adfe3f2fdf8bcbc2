// simMediaBuildingModule: the media buildings (slot 12 of the simulation controller).
#include "simMediaBuildingModule.h"

#include "cSimParameters.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCity.h"
#include "simCulture.h"
#include "simMediaReportRequest.h"
#include "simProfileScope.h"
#include "simStateHash.h"
#include "simTourismHooks.h"

#include <cstdio>

namespace {

// Keeps up to three media buildings for each of six cultures by swapping housing entities for
// media-building prototypes and back. UpdateMediaBuildings drives it: it drops slots whose entity
// is gone, lets ComputeTarget turn citizen counts into a wanted number, then calls
// CreateMediaBuilding or RevertMediaBuilding until the slots match. The slot table is the only
// state that is saved and hashed, and an entity identifier of 0 marks a slot as empty. The
// entities themselves are reached only through the citizen and tourism hook tables, so a slot
// holds an identifier and never a pointer.
simMediaBuildingModule* s_MediaBuildingModule = nullptr;

bool MediaBuildingField(qkStreamIO& stream, void* value, uint32_t size)
{
    return stream.Serialize(value, size, 1) == 1;
}

// The greater of the best satisfaction of the house's residents of the culture and the house's own attraction
// for it.
float BestSatisfaction(entBase* house, int32_t culture)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    // The house's own attraction is the starting value, so a house without residents of the
    // culture can still be picked.
    float best = hooks.m_GetHomeAttractiveness(house, culture);
    if (const qkVector<simCitoyen*>* residents = hooks.m_GetResidents(house))
        for (const simCitoyen* resident : *residents)
            if (resident != nullptr && resident->GetCulture() == culture && resident->GetSatisfaction() > best)
                best = resident->GetSatisfaction();
    return best;
}

} // namespace

simMediaBuildingModule::simMediaBuildingModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_MediaBuildingModule = this;
}

simMediaBuildingModule::~simMediaBuildingModule()
{
    // Only the published instance withdraws itself; destroying an older one leaves a newer one
    // reachable.
    if (s_MediaBuildingModule == this)
        s_MediaBuildingModule = nullptr;
}

simMediaBuildingModule* simMediaBuildingModule::Get()
{
    return s_MediaBuildingModule;
}

bool simMediaBuildingModule::Ignite(const char* name)
{
    const bool ok = wdModuleBase::Ignite(name);
    EmptySlots();
    EnsureRegistered();
    return ok;
}

void simMediaBuildingModule::Reset()
{
    EmptySlots();
}

void simMediaBuildingModule::Process()
{
    EnsureRegistered();
}

// Registers at most once per city. The city may not exist yet at Ignite, so Process,
// UpdateMediaBuildings and Serialize call this again.
void simMediaBuildingModule::EnsureRegistered()
{
    if (simCity* city = simCity::Get(); city != nullptr && !city->GetStateHashParts().IsRegistered(STATE_HASH_ID))
        city->RegisterStateHashPart(STATE_HASH_ID, &HashPart);
}

void simMediaBuildingModule::EmptySlots()
{
    for (auto& culture : m_Slots)
        for (Slot& slot : culture)
            slot = Slot();
}

uint32_t simMediaBuildingModule::CountFilledSlots() const
{
    uint32_t count = 0;
    for (int32_t c = 0; c < CULTURES; ++c)
        count += CountFilledSlots(c);
    return count;
}

// Goes by the stored identifiers alone: a slot whose entity has vanished still counts until the
// next UpdateMediaBuildings empties it.
uint32_t simMediaBuildingModule::CountFilledSlots(int32_t culture) const
{
    if (culture < 0 || culture >= CULTURES)
        return 0;
    uint32_t count = 0;
    for (const Slot& slot : m_Slots[culture])
        count += slot.m_EntityId != 0 ? 1u : 0u;
    return count;
}

uint32_t simMediaBuildingModule::ComputeTarget(uint32_t n, uint32_t m, uint32_t t, uint32_t f1, uint32_t f2, float h)
{
    // The products are taken in 64 bits because a factor times the threshold can exceed 32 bits.
    const uint64_t big = uint64_t(f2) * t, mid = uint64_t(f1) * t;
    // The comparisons are strict: with T = 100, exactly 100 citizens give 0 and 101 give 1.
    const uint32_t raw = n > big ? 3u : (n > mid ? 2u : (n > t ? 1u : 0u));
    // Growth and standing still use the plain thresholds; only a coming loss goes on to the scaled
    // ones.
    if (raw >= m)
        return raw;
    const double hn = double(h);
    const double x = double(n);
    // With T = 100, F1 = 2, F2 = 3 and H = 0.8, a culture with two buildings and 190 citizens has
    // a raw target of 1, but 190 is above 160, so it keeps both. At 150 citizens it is below 160
    // and above 80, so it drops to one. The gap stops buildings from flipping back and forth
    // around a threshold.
    return x > hn * double(f2) * double(t) ? 3u
                                           : (x > hn * double(f1) * double(t) ? 2u : (x > hn * double(t) ? 1u : 0u));
}

void simMediaBuildingModule::UpdateMediaBuildings()
{
    EnsureRegistered();
    simCitizenHooks& hooks = simGetCitizenHooks();
    uint32_t citizens[CULTURES];
    // A negative count is raised to 0 first, since the cast to unsigned would turn it into a huge
    // population.
    for (int32_t c = 0; c < CULTURES; ++c)
        citizens[c] = uint32_t(std::max(0, simCountCitizensOfCulture(c)));
    uint32_t counted[CULTURES] = {};
    for (int32_t c = 0; c < CULTURES; ++c)
        for (Slot& slot : m_Slots[c])
        {
            if (slot.m_EntityId == 0)
                continue;
            // Vanished entities are dropped before the targets are computed, so a destroyed media
            // building counts as missing and can be replaced in this same run. This happens even
            // when there are no parameters.
            if (hooks.m_FindEntityById(uint32_t(slot.m_EntityId)) != nullptr)
                ++counted[c];
            else
                slot = Slot();
        }
    const cSimParameters* p = cSimParameters::Get();
    if (p == nullptr)
        return;
    for (int32_t c = 0; c < CULTURES; ++c)
    {
        const uint32_t m = counted[c];
        const uint32_t target = ComputeTarget(
            citizens[c], m, p->m_CultureNbCitizenThresholdDominate, p->m_CultureNbCitizenThresholdDominateFactor1,
            p->m_CultureNbCitizenThresholdDominateFactor2, p->m_CultureNbCitizenThresholdDominateHysteresys);
        // At most one of the two loops runs. A failed creation returns an empty slot, so the slot
        // stays free and is tried again on the next pass or the next run.
        for (uint32_t k = m; k < target; ++k)
            for (Slot& slot : m_Slots[c])
                if (slot.m_EntityId == 0)
                {
                    slot = CreateMediaBuilding(c);
                    break;
                }
        // Removal goes from the highest slot down, while creation fills the lowest free one.
        for (uint32_t k = target; k < m; ++k)
            for (int32_t s = SLOTS - 1; s >= 0; --s)
                if (m_Slots[c][s].m_EntityId != 0)
                {
                    RevertMediaBuilding(m_Slots[c][s]);
                    m_Slots[c][s] = Slot();
                    break;
                }
    }
}

// Picks a house, replaces it and returns the filled slot; storing it is left to the caller. Each
// failure returns an empty slot.
simMediaBuildingModule::Slot simMediaBuildingModule::CreateMediaBuilding(int32_t culture)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    simTourismHooks& tourism = simGetTourismHooks();
    const qkVector<entBase*>* housings = hooks.m_GetHousings();
    if (housings == nullptr || culture < 0 || culture >= CULTURES)
        return Slot();
    // The levels looked at in this order; the first that yields a housing wins.
    static const int32_t s_Levels[3] = {1, 0, 2};
    entBase* chosen = nullptr;
    int32_t level = 0;
    for (int32_t wanted : s_Levels)
    {
        // The best value starts afresh for each level, so houses compete only within one level: a
        // level 1 house at 5 wins over a level 0 house at 90. A house must be above 0 to be
        // chosen, and on a tie the earlier one in the list stays.
        float best = 0.0f;
        for (entBase* house : *housings)
        {
            if (hooks.m_GetHouseCulture(house) != culture || hooks.m_GetHouseLevel(house) != wanted)
                continue;
            const float value = BestSatisfaction(house, culture);
            if (value > best)
            {
                best = value;
                chosen = house;
            }
        }
        if (chosen != nullptr)
        {
            level = wanted;
            break;
        }
    }
    if (chosen == nullptr)
        return Slot();
    char name[32];
    // Level 0 housing borrows the level 1 prototype, and the culture number in the name starts at
    // 1: level 0 of culture 2 becomes "MediaBuilding1_3".
    std::snprintf(name, sizeof(name), "MediaBuilding%d_%d", level == 0 ? 1 : level, culture + 1);
    entBase* made = tourism.m_ReplaceEntity(chosen, name);
    const uint32_t id = made != nullptr ? hooks.m_GetEntityId(made) : 0u;
    if (id == 0)
        return Slot();
    if (simMediaReportRequest* requests = simMediaReportRequest::Get())
        requests->ReportMediaBuilding(made);
    if (entBase* cityHall = tourism.m_GetCityHall())
        tourism.m_SetRoofSceneFlag(cityHall, true);
    Slot slot;
    slot.m_EntityId = int32_t(id);
    // The house's real level is kept, not the one in the prototype name, so a level 0 house turns
    // back into "House0".
    slot.m_Level = level;
    slot.m_Culture = culture;
    return slot;
}

// Leaves the slot as it is; UpdateMediaBuildings empties it afterwards, whether or not the entity
// was still there.
void simMediaBuildingModule::RevertMediaBuilding(const Slot& slot)
{
    if (slot.m_EntityId == 0)
        return;
    entBase* entity = simGetCitizenHooks().m_FindEntityById(uint32_t(slot.m_EntityId));
    if (entity == nullptr)
        return;
    char name[32];
    std::snprintf(name, sizeof(name), "House%d", slot.m_Level);
    simGetTourismHooks().m_ReplaceEntity(entity, name);
}

bool simMediaBuildingModule::Serialize(qkStreamIO& stream)
{
    simProfileScope profile("MediaBuilding_load");
    EnsureRegistered();
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, RECORD_VERSION);
    bool ok = true;
    if (tag.GetVersion() == 0)
    {
        uint32_t cultures = CULTURES;
        ok = MediaBuildingField(stream, &cultures, 4);
        // Counts above six cultures or three slots are read and dropped; a count the bytes left cannot hold ends
        // the block.
        for (uint32_t c = 0; ok && c < cultures; ++c)
        {
            uint32_t slots = SLOTS;
            ok = MediaBuildingField(stream, &slots, 4);
            // The product is taken in 64 bits so that a huge count cannot wrap round and pass the
            // test.
            if (ok && reading && uint64_t(slots) * 20u > stream.GetRemaining())
                ok = false;
            for (uint32_t s = 0; ok && s < slots; ++s)
            {
                Slot dropped;
                Slot& slot = c < uint32_t(CULTURES) && s < uint32_t(SLOTS) ? m_Slots[c][s] : dropped;
                // The fields go through a copy that is stored only when the whole section
                // succeeded, so a slot is never left half read. Slots read before a failure keep
                // their new values.
                Slot value = slot;
                qkSerializeTag section(stream, 0);
                if (section.GetVersion() == 0)
                    ok = MediaBuildingField(stream, &value.m_EntityId, 4) &&
                         MediaBuildingField(stream, &value.m_Level, 4) &&
                         MediaBuildingField(stream, &value.m_Culture, 4);
                // The tag check stands first so that it runs even after a field has failed; the
                // return below does the same.
                ok = section.CheckSectionTag() && ok;
                if (ok)
                    slot = value;
            }
        }
    }
    return tag.CheckSectionTag() && ok;
}

// Empty slots are hashed too, so the same building in a different slot changes the sequence of
// values.
void simMediaBuildingModule::AddToHash(simStateHash& hash) const
{
    for (const auto& culture : m_Slots)
        for (const Slot& slot : culture)
        {
            hash.AddValue(slot.m_EntityId);
            hash.AddValue(slot.m_Level);
            hash.AddValue(slot.m_Culture);
        }
}

void simMediaBuildingModule::HashPart(const simCity&, simStateHash& hash)
{
    if (const simMediaBuildingModule* module = Get())
        module->AddToHash(hash);
}
