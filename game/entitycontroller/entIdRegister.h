// entIdRegister: the game-wide identifiers of entities and citizens, their registers and their saved counters.
#pragma once

#include "ClassRegisterByID.h"

#include <cstdint>

class entBase;
class qkStreamIO;
class simCitoyen;
class srdRoadMesh;

// Hands out the guids that name entities and citizens in saved situations and game commands, and turns a guid
// back into its object. Identifiers 1 to 1000 are never handed out; 0 means none. The registers are not saved:
// they are rebuilt while the entities and citizens read their identifiers, and the counters come back from the
// saved block. One instance, made by the entity manager.
class entIdRegister
{
public:
    // The first identifier handed out after a reset is FIRST_COUNTER + 1.
    static constexpr uint32_t FIRST_COUNTER = 1000;
    static constexpr uint32_t VERSION = 1;

    entIdRegister();
    ~entIdRegister();
    entIdRegister(const entIdRegister&) = delete;
    entIdRegister& operator=(const entIdRegister&) = delete;

    // The instance made by the entity manager, or null.
    static entIdRegister* Get();

    // Gives the entity the next identifier and registers it, unless it has one already.
    void AssignEntityId(entBase* entity);
    entBase* FindEntity(uint32_t id) const { return m_Entities.FindByID(id); }
    // The entity's identifier no longer yields it; the entity keeps its identifier.
    void UnregisterEntity(entBase* entity);
    // Writing: the entity's guid. Reading: a guid, registered when not 0 (a guid already taken keeps its first
    // entity), and stored in the entity. False when the stream did not move the four bytes.
    bool SerializeEntityId(qkStreamIO& stream, entBase* entity);

    // The same for citizens, whose identifier lives in the citizen record (passed beside it).
    void AssignCitizenId(simCitoyen* citizen, uint32_t& citizenId);
    simCitoyen* FindCitizen(uint32_t id) const { return m_Citizens.FindByID(id); }
    void UnregisterCitizen(simCitoyen* citizen, uint32_t citizenId);
    // Registers the citizen under the guid it holds; a guid already taken keeps its first citizen.
    void RegisterCitizen(simCitoyen* citizen, uint32_t citizenId);
    bool SerializeCitizenId(qkStreamIO& stream, simCitoyen* citizen, uint32_t& citizenId);

    // Counters back to 1000 and every register emptied.
    void Reset();
    // The block of the entity controller's situation file. After a load each counter is the larger of the
    // saved one and the highest identifier registered by then, so that no identifier is handed out twice.
    bool Serialize(qkStreamIO& stream);
    // Each counter becomes at least the highest identifier registered (the end of a load).
    void RaiseCountersToRegistered();

    uint32_t GetEntityCounter() const { return m_EntityCounter; }
    uint32_t GetSpareCounter() const { return m_SpareCounter; }
    uint32_t GetCitizenCounter() const { return m_CitizenCounter; }
    const ClassRegisterByID<entBase>& GetEntityRegister() const { return m_Entities; }

private:
    uint32_t m_EntityCounter = FIRST_COUNTER;
    uint32_t m_SpareCounter = FIRST_COUNTER;
    uint32_t m_CitizenCounter = FIRST_COUNTER;
    ClassRegisterByID<entBase> m_Entities;
    ClassRegisterByID<srdRoadMesh> m_Spare;
    ClassRegisterByID<simCitoyen> m_Citizens;
};
