// entIdRegister: the game-wide identifiers of entities and citizens, their registers and their saved counters.
#include "entIdRegister.h"

#include "entBase.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

#include <algorithm>

namespace {
// Numbers entities and citizens from one counter per kind and keeps, per kind, a register that
// leads from a number to its object. A new object takes its number from the counter and a loaded
// one from the stream, and both end up in the same register, which is why the counters are raised
// to the highest registered number after a load. The first instance built is the one that Get
// returns, until it is destroyed.
entIdRegister* g_entIdRegister = nullptr;

} // namespace

entIdRegister::entIdRegister()
{
    if (g_entIdRegister == nullptr)
        g_entIdRegister = this;
}

entIdRegister::~entIdRegister()
{
    if (g_entIdRegister == this)
        g_entIdRegister = nullptr;
}

entIdRegister* entIdRegister::Get()
{
    return g_entIdRegister;
}

// With the counter at 1004 and the guids 1005 and 1006 registered, the loop stops at 1007. A
// counter that wraps to 0 is stepped over, since 0 means no identifier.
void entIdRegister::AssignEntityId(entBase* entity)
{
    if (entity == nullptr || entity->GetGuid() != 0)
        return;
    // A counter restored from an older save may lag behind a guid read since; skip what is taken.
    do
        ++m_EntityCounter;
    while (m_EntityCounter == 0 || m_Entities.FindByID(m_EntityCounter) != nullptr);
    entity->SetGuid(m_EntityCounter);
    m_Entities.Register(m_EntityCounter, entity);
}

void entIdRegister::UnregisterEntity(entBase* entity)
{
    // The guid must still yield this very entity: one that read a guid already taken must not
    // remove the entry of the entity that holds it.
    if (entity != nullptr && entity->GetGuid() != 0 && m_Entities.FindByID(entity->GetGuid()) == entity)
        m_Entities.Unregister(entity->GetGuid());
}

bool entIdRegister::SerializeEntityId(qkStreamIO& stream, entBase* entity)
{
    // The stream works on a copy, so a failed read leaves the entity's guid as it was.
    uint32_t id = entity->GetGuid();
    if (stream.Serialize32(&id) != 1)
        return false;
    if (stream.GetMode() == qkSTREAM_MODE_READ)
    {
        if (id != 0)
            m_Entities.Register(id, entity);
        entity->SetGuid(id);
    }
    return true;
}

void entIdRegister::AssignCitizenId(simCitoyen* citizen, uint32_t& citizenId)
{
    if (citizen == nullptr || citizenId != 0)
        return;
    do
        ++m_CitizenCounter;
    while (m_CitizenCounter == 0 || m_Citizens.FindByID(m_CitizenCounter) != nullptr);
    citizenId = m_CitizenCounter;
    m_Citizens.Register(citizenId, citizen);
}

void entIdRegister::UnregisterCitizen(simCitoyen* citizen, uint32_t citizenId)
{
    if (citizen != nullptr && citizenId != 0 && m_Citizens.FindByID(citizenId) == citizen)
        m_Citizens.Unregister(citizenId);
}

void entIdRegister::RegisterCitizen(simCitoyen* citizen, uint32_t citizenId)
{
    if (citizen != nullptr && citizenId != 0 && m_Citizens.FindByID(citizenId) == nullptr)
        m_Citizens.Register(citizenId, citizen);
}

bool entIdRegister::SerializeCitizenId(qkStreamIO& stream, simCitoyen* citizen, uint32_t& citizenId)
{
    uint32_t id = citizenId;
    if (stream.Serialize32(&id) != 1)
        return false;
    if (stream.GetMode() == qkSTREAM_MODE_READ)
    {
        if (id != 0)
            m_Citizens.Register(id, citizen);
        citizenId = id;
    }
    return true;
}

// Objects are not touched and keep their identifiers, so the entity manager calls this after it
// has deleted the entities.
void entIdRegister::Reset()
{
    m_EntityCounter = FIRST_COUNTER;
    m_Entities.Clear();
    m_SpareCounter = FIRST_COUNTER;
    m_Spare.Clear();
    m_CitizenCounter = FIRST_COUNTER;
    m_Citizens.Clear();
}

bool entIdRegister::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, VERSION);
    const uint32_t version = tag.GetVersion();
    if (version > VERSION)
        return false;
    bool ok = true;
    // The members change only once every counter has been read; a block that breaks off leaves
    // them as they were.
    uint32_t citizen = m_CitizenCounter, spare = m_SpareCounter, entity = m_EntityCounter;
    // A version 0 block holds no citizen counter, so the current one stands in for it.
    if (version == 1)
        ok = stream.Serialize32(&citizen) == 1;
    ok = ok && stream.Serialize32(&spare) == 1 && stream.Serialize32(&entity) == 1;
    if (!ok)
    {
        stream.SetDataError();
        return false;
    }
    if (reading)
    {
        m_CitizenCounter = citizen;
        m_SpareCounter = spare;
        m_EntityCounter = entity;
        RaiseCountersToRegistered();
    }
    return true;
}

void entIdRegister::RaiseCountersToRegistered()
{
    // A saved counter of 1200 with 1350 registered becomes 1350, and the next identifier is then
    // 1351.
    m_CitizenCounter = std::max(m_CitizenCounter, m_Citizens.GetHighestID());
    m_SpareCounter = std::max(m_SpareCounter, m_Spare.GetHighestID());
    m_EntityCounter = std::max(m_EntityCounter, m_Entities.GetHighestID());
}
