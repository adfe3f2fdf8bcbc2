// simGangLordModule: the gang lords (slot 14 of the simulation controller).
#pragma once

#include "qkVector.h"
#include "wdModuleBase.h"

#include <cstdint>
#include <limits>

class entBase;
class simCity;
class simStateHash;

// Creates street gang lords ("GangLord1") in LowLife housing when many LowLife citizens are jobless, lets each
// attack the most expensive building it reaches along the roads from time to time (a street scene, then a fire)
// and remembers when a gang-lord building was hit. Its creation and attacks run through the simulation functions
// "Compute_GangLordCreation" and "Compute_GangLordAction"; its Process ends attacks. Every time is the city's step
// clock. The one instance is published through a global pointer while it lives.
class simGangLordModule : public wdModuleBase
{
public:
    static constexpr uint32_t RECORD_VERSION = 1;
    static constexpr uint32_t STATE_HASH_ID = 62;
    static constexpr uint32_t STEP_STATE_ID = 62;
    // No destruction yet: far enough in the past that the creation delay has always run out.
    static constexpr int64_t NO_DESTRUCTION = std::numeric_limits<int64_t>::min() / 2;

    enum : int32_t
    {
        STATE_IDLE = 0,
        STATE_ATTACKING = 2,
    };

    struct Record
    {
        entBase* m_GangLord = nullptr;
        entBase* m_Target = nullptr;
        int32_t m_State = STATE_IDLE;
        // Creation, then the start of the last attack or the end of the last one.
        int64_t m_Time = 0;
    };

    explicit simGangLordModule(wdControllerBase* controller);
    ~simGangLordModule() override;

    // The published instance, or null.
    static simGangLordModule* Get();

    bool Ignite(const char* name) override;
    void Reset() override;
    // Ends the first attack whose time is over: its target is set on fire.
    void Process() override;
    bool Serialize(qkStreamIO& stream) override;
    bool m_bLinkSituation() override;
    const char* GetName() override { return "simGangLordModule"; }

    void TryCreateGangLord();
    void CreateGangLord();
    void TryAttack();
    // The building a gang lord attacks: within the attack distance along the roads, not a city hall, not
    // involved in a record, of the greatest construction cost above 0 (the first on ties); null when none.
    entBase* FindTarget(entBase* gangLord) const;
    void NoteDestruction();
    bool IsInvolved(const entBase* entity) const;
    entBase* FindNearestGangLord(float x, float y, float squaredRadius) const;
    void OnEntityRemoved(const entBase* entity);

    const qkVector<Record>& GetRecords() const { return m_Records; }
    qkVector<Record>& GetRecords() { return m_Records; }
    int64_t GetLastDestruction() const { return m_LastDestruction; }
    void SetLastDestruction(int64_t time) { m_LastDestruction = time; }

    void AddToHash(simStateHash& hash) const;
    static void HashPart(const simCity& city, simStateHash& hash);
    static bool SaveStep(simCity& city, qkStreamIO& out);
    static bool LoadStep(simCity& city, qkStreamIO& in);
    static void StepAbsent(simCity& city);

    // A duration of city parameters given in years, in milliseconds of the step clock.
    static int64_t YearsToMilliseconds(float years);

private:
    void EnsureRegistered();

    int64_t m_LastDestruction = NO_DESTRUCTION;
    qkVector<Record> m_Records;
    // Set by a load: the records' references hold identifiers until the link phase.
    bool m_Unlinked = false;
    // In a network game the step clock of the last pass: the attacks end once a step there (see Process).
    int64_t m_LastSessionPass = INT64_MIN;
};
