// simDemography: the demography of the city: births, deaths, immigration starts, cultural conflicts and demands.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "qpIteratorMaster.h"

#include <cstdint>

class qkStreamIO;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// The demography of the city, the first object the city makes: the parameters of births, deaths and immigration,
// of the conflicts between cultures and of the demands that grow with the town, which the city parameters
// aggregate under "DEMOGRAPHY"; the two timers that pace births and deaths; and the per-culture record of which
// immigrations have started. A birth makes a citizen of a culture chosen at a random dwelling immigrate. The one
// instance is published through a global pointer while it lives.
class simDemography : public qpIteratorMaster
{
public:
    // The step-state record of the timers, the periods and the seed: the bytes "DEMO", and its version.
    static constexpr uint32_t STEP_STATE_ID = 0x4F4D4544u;
    static constexpr uint32_t STEP_STATE_VERSION = 1;
    static constexpr uint32_t STEP_STATE_SIZE = 4 + 5 * 4;

    simDemography();
    ~simDemography() override;
    simDemography(const simDemography&) = delete;
    simDemography& operator=(const simDemography&) = delete;

    virtual qpIterator GetPropertySet();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<simDemography>* GetPropertyTable();

    // The published instance, or null.
    static simDemography* Get();

    // One simulation step of that many milliseconds: the birth and death timers (only the host of a network
    // game runs it).
    void Update(float elapsedMilliseconds);
    // A birth: the culture chosen at a random dwelling immigrates; -1 when the town has no dwelling.
    int32_t Birth();
    // The culture a birth chooses from the education at the dwelling and the culture layers there.
    int32_t ChooseBirthCulture(float education, float allAm, float fringe, float bobos, float suits) const;
    // The conflict impact of a relation code (-2, -1, 0, 1, any other: rich friend) at v percent.
    float GetConflictImpact(int32_t relation, float percent) const;
    // The two countdowns of the in-game screen ("%0.0f" of the seconds left to a birth and to a death tick).
    void ShowCountdowns(qkString& birth, qkString& death) const;

    // The flags' block: a tagged section of version 0 with the six flags; false when a read found it damaged.
    bool Serialize(qkStreamIO& stream) { return SerializeFlags(stream, m_ImmigrationStarted); }
    // The same block over any six flags (the citizen manager's block without a city has its own).
    static bool SerializeFlags(qkStreamIO& stream, bool (&started)[6]);
    void SaveStepState(qkStreamIO& stream) const;
    bool LoadStepState(qkStreamIO& stream, uint32_t length);

    // Fields, in order.
    float BirthRate = 0.0f;
    float MortalityRate = 0.0f;
    float GrowthRate = 0.0f;
    float CurrentGrowthRate = 0.0f;
    float BirthTimer = 0.0f;
    float MortalityTimer = 0.0f;
    float TimerBirthMax = 0.0f;
    float TimerMortalityMax = 0.0f;
    float BasicEducation = 0.0f;
    float AdvancedEducation = 0.0f;
    float CoefTimer = 0.0f;
    float HalfLifeInYearForDelayedImpact = 0.0f;
    qkVector<float> GrowthRateList;
    uint32_t Seed = 0;
    // Threshold, impact low, impact high of the strong enemy, weak enemy, same, rich friend and poor friend.
    float m_Conflict[5][3] = {};
    bool m_ImmigrationStarted[6] = {};
    float ImmigRatePreppy = 0.0f;
    float ImmigRateSuits = 0.0f;
    float ImmigRateBobos = 0.0f;
    float ImmigRatePoor = 0.0f;
    float ImmigRateIncoloreWorker = 0.0f;
    float ImmigRateIncoloreHouse = 0.0f;
    // In the order Preppy, Suits, Bobos, AllAm, Fringe, LowLife.
    float ExigenceTownSizeFactor[6] = {};

    // The start thresholds by culture (class-wide, reset by every construction), in culture order.
    static inline uint32_t s_ImmigrationStartThreshold[6] = {20, 20, 0, 0, 0, 20};
    // The same, as the citizen manager reads it.
    int32_t GetImmigrationStartThreshold(int32_t culture) const
    {
        return culture >= 0 && culture < 6 ? int32_t(s_ImmigrationStartThreshold[culture]) : 0;
    }
    // The accessors of the array-held properties.
    template <int R, int F> float GetConflict() const { return m_Conflict[R][F]; }
    template <int R, int F> void SetConflict(float value) { m_Conflict[R][F] = value; }
    template <int I> float GetExigence() const { return ExigenceTownSizeFactor[I]; }
    template <int I> void SetExigence(float value) { ExigenceTownSizeFactor[I] = value; }

    // How many births found a dwelling (the simulation's own count, for the checks).
    uint32_t m_Births = 0;
    // How many death ticks ran (each re-arms the mortality timer and removes nobody).
    uint32_t m_DeathTicks = 0;
};
