// entHelicoModule: the entity controller's module of the helicopters: their kinds, dispatch and records.
#pragma once

#include "qkVector.h"
#include "simHelicoTable.h"
#include "simPeriodCounter.h"
#include "wdModuleBase.h"

#include <cstdint>

class entBase;
class entHelicoInst;
class entHelicoType;
class simCity;
class simStateHash;

// Owns every helicopter of the city and its six kinds. Every 3000 ms of the step clock it sends the idle automatic
// helicopters to work: police, SWAT and media helicopters to housing in conflict, SWAT helicopters to gang lords,
// firemen to burning buildings; a helicopter not sent flies home. It counts police and firemen interventions over
// the game year for the scoring. All of it runs in the simulation step, alike on every machine. The one instance
// is published while it lives; the city parameters reach its kinds through it.
class entHelicoModule : public wdModuleBase
{
public:
    static constexpr uint32_t VERSION = 4;
    static constexpr int64_t DISPATCH_PERIOD = 3000;
    static constexpr uint32_t COUNTER_PERIODS = 12;
    // The state hash part of the helicopters.
    static constexpr uint32_t HASH_PART = 71;

    explicit entHelicoModule(wdControllerBase* controller);
    ~entHelicoModule() override;

    static entHelicoModule* Get();

    bool Shutdown() override;
    void Reset() override;
    bool Serialize(qkStreamIO& stream) override;
    bool m_bPostLinkSituation() override;
    const char* GetName() override { return "entHelicoModule"; }

    // A helicopter of that kind for the building, appended; null for a kind outside 0 to 5 or no building.
    entHelicoInst* AddHelico(int32_t kind, entBase* home);
    // Deletes the instance; one that is not the module's is ignored.
    void RemoveHelico(entHelicoInst* instance);
    void UnhighlightAll();
    bool HasMediaHelicoOver(const entBase* entity) const;
    void RecallFrom(entBase* entity);
    bool IsTargetTaken(int32_t kind, const entBase* entity, const entHelicoInst* except) const;
    void ForgetTarget(const entBase* entity);

    // One simulation step at the step clock's time now: every helicopter's order, the dispatch every 3000 ms,
    // the intervention counts.
    void Step(int64_t now);
    void Dispatch();

    // The selection panel's edits, one function each with every parameter given, as the command stream will run
    // them on every machine: false, changing nothing, unless the player owns the building and it has a helicopter.
    // A mode button (stay at base also sends the helicopter home when it is away); the order to go to a house.
    static bool SetHelicoMode(int32_t player, uint32_t homeGuid, int32_t mode);
    static bool OrderHelicoGoto(int32_t player, uint32_t homeGuid, uint32_t targetGuid);

    void AddToHash(simStateHash& hash) const;

    entHelicoType* GetType(int32_t kind) const;
    const qkVector<entHelicoInst*>& GetInstances() const { return m_Instances; }
    int64_t GetLastDispatch() const { return m_LastDispatch; }
    void SetLastDispatch(int64_t time) { m_LastDispatch = time; }
    float GetUnitScale() const { return m_UnitScale; }
    simPeriodCounter& GetPoliceInterventions() { return m_PoliceInterventions; }
    simPeriodCounter& GetFiremenInterventions() { return m_FiremenInterventions; }

private:
    void EnsureHashPart();
    void DeleteInstances();

    int64_t m_LastDispatch = 0;
    uint32_t m_Reserved = 0;
    entHelicoType* m_Types[6] = {};
    qkVector<entHelicoInst*> m_Instances;
    float m_UnitScale = 3.0f;
    [[maybe_unused]] int32_t m_CameraType = -1;
    simPeriodCounter m_PoliceInterventions{COUNTER_PERIODS};
    simPeriodCounter m_FiremenInterventions{COUNTER_PERIODS};
    simHelicoTable m_Settings;
    int64_t m_Now = 0;
    simCity* m_HashedCity = nullptr;
};
