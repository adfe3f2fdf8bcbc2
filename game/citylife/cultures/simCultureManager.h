// simCultureManager: the six cultures of the city, their arrival clocks and immigration streams, and the culture
// queries of the simulation.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>

class proPrototype;
class qkINI;
class qkStreamIO;
class simCultureInfo;
class simCultureState;

// The culture index runs from 0 to 5 in this order.
enum simCultureIndex : int32_t
{
    simCULTURE_SUITS,
    simCULTURE_PREPPY,
    simCULTURE_ALLAM,
    simCULTURE_LOWLIFE,
    simCULTURE_FRINGE,
    simCULTURE_BOBOS,
    simCULTURE_COUNT,
};

// Whether the index names one of the cultures.
inline bool simIsCulture(int32_t culture)
{
    return culture >= 0 && culture < simCULTURE_COUNT;
}

// One of the two culture-less immigration streams: every period seconds it brings in a citizen of its target.
struct simImmigrationStream
{
    static constexpr float NO_RATE = 1000000.0f;
    float elapsed = 0.0f;
    float period = NO_RATE;
    simCultureState* target = nullptr;
};

// The culture figures of the population panel, as FillCulturePanel computes them.
struct simCulturePanel
{
    int32_t m_Counts[simCULTURE_COUNT] = {};
    int32_t m_Displayed[simCULTURE_COUNT] = {};
    int32_t m_Shares[simCULTURE_COUNT] = {};
    int32_t m_SecondsLeft[simCULTURE_COUNT] = {};
    float m_Satisfaction[simCULTURE_COUNT] = {};
    int32_t m_Sum = 0;
};

// Created by the simulation controller before its modules, it reads cultures.ini, creates the culture states and
// runs immigration: every culture has its own arrival clock, counted in whole seconds of simulated time, and two
// streams bring in citizens of the culture the city's state chooses. Its block (the streams) travels in the
// situation entry "simCultureManager.situation.auto"; the clocks travel in the city's step-state entry.
class simCultureManager
{
public:
    static constexpr const char* FILE = "cultures.ini";
    // The step-state record of the clocks: the bytes "CULT", and its version.
    static constexpr uint32_t STEP_STATE_ID = 0x544C5543u;
    static constexpr uint32_t STEP_STATE_VERSION = 1;
    static constexpr uint32_t STEP_STATE_SIZE = 4 + 4 + simCULTURE_COUNT * 12 + 8;
    // The seconds counted in one tick at most (a step of a sound game stays far below).
    static constexpr int32_t MAX_SECONDS_PER_TICK = 3600;

    simCultureManager();
    ~simCultureManager();
    simCultureManager(const simCultureManager&) = delete;
    simCultureManager& operator=(const simCultureManager&) = delete;

    // The published instance, or null.
    static simCultureManager* Get();

    // The names "eCulture_SUITS" to "eCulture_BOBOS" of the culture index; null outside 0 to 5.
    static const char* GetCultureName(int32_t culture);
    // The section names "SUITS" to "BOBOS".
    static const char* GetSectionName(int32_t culture);

    // The colour of a culture (packed ARGB) that the road views and markers paint with; white outside 0 to 5.
    static uint32_t GetCultureColour(int32_t culture);
    static void SetCultureColour(int32_t culture, uint32_t colour);

    // Reads cultures.ini through the virtual file table; false, with a report, when it is missing or does not
    // define the six cultures: the manager then keeps no culture and the city runs no step.
    bool LoadCultures();
    bool LoadCultures(qkINI& ini, const char* fileName);
    void CreateStates();
    // One simulation tick of that many milliseconds.
    void Process(float elapsedMilliseconds);
    // The immigration streams at their start, as for a situation without the culture block.
    void ResetStreams();
    // The culture block: a tagged section of version 0 with the two streams.
    bool Serialize(qkStreamIO& stream);
    // The clocks' step-state record; Load changes nothing on a record of the wrong size, version or values.
    void SaveStepState(qkStreamIO& stream) const;
    bool LoadStepState(qkStreamIO& stream, uint32_t length);

    // The simulation functions "Compute_CultureIncoloreWorker" and "Compute_CultureIncoloreHouse".
    void ChooseWorkerStreamCulture();
    void ChooseHouseStreamCulture();
    void CountFreeHousing();
    int32_t GetMostContentCulture() const;
    int32_t GetLeastContentCulture() const;
    // For each culture, the jobs every workplace offers it minus its working population; kept until the next
    // computation, which also finds the culture that the job surplus attracts (the largest positive balance,
    // -1 when none is positive).
    const int32_t (&ComputeJobBalance())[simCULTURE_COUNT];
    const int32_t (&GetJobBalance() const)[simCULTURE_COUNT] { return m_JobBalance; }
    int32_t GetJobAttractedCulture() const { return m_JobAttracted; }
    // Over every home with free places, each culture's largest housing attraction; the culture of the largest
    // positive one (-1 when none is positive), kept until the next call.
    int32_t GetHousingAttractedCulture();
    // The culture whose share of the local player's citizens, weighted by its purchasing power, is the largest
    // (the favoured one) or the smallest (the neglected one); -1 without citizens.
    int32_t GetFavouredCulture() const;
    int32_t GetNeglectedCulture() const;
    proPrototype* GetRandomNeutralPrototype(int32_t level) const;
    bool IsNeutralPrototype(const proPrototype* prototype) const;
    // Computes the culture figures of the local player's population panel and hands the population and the
    // shares to the scoring objectives.
    void FillCulturePanel(simCulturePanel& panel) const;
    // The shares of the panel from six counts (a share below 1 % is raised to 1 for Suits, Bobos and Preppy;
    // the largest share takes what is missing to 100).
    static void ComputeShares(const int32_t (&counts)[simCULTURE_COUNT], int32_t (&shares)[simCULTURE_COUNT]);

    bool AreCulturesLoaded() const { return m_CulturesLoaded; }
    bool AreStatesCreated() const { return m_StatesCreated; }
    // Whether the six cultures were read and their states made.
    bool IsReady() const { return m_CulturesLoaded && m_StatesCreated && states.size() == simCULTURE_COUNT; }
    // Whether the last reading of cultures.ini failed (missing, or fewer than six cultures): no step runs then.
    bool HasLoadFailed() const { return m_LoadFailed; }
    // How often the streams were reset.
    uint32_t GetStreamResets() const { return m_StreamResets; }
    simCultureInfo* GetInfo(int32_t culture) const;
    // The program's own citizen satisfaction as a formula handle binds it (the argument is unused).
    static float NativeSatisfaction(int32_t argument);
    // Whether the culture's citizen satisfaction runs the program's own formula (the code-pure switch set and
    // NativeSatisfaction bound): the result then never falls as the citizen's job value rises, all else equal.
    bool RunsNativeSatisfaction(int32_t culture) const;
    simCultureState* GetState(int32_t culture) const;
    // The culture of a state (-1 for none).
    int32_t IndexOf(const simCultureState* state) const;

    // Members, in order.
    qkString names[simCULTURE_COUNT];
    qkVector<simCultureInfo*> infos;
    qkVector<simCultureState*> states;
    // The debug display of the departures ("ShowCulture Debug").
    bool m_ShowDepartures = false;
    qkVector<proPrototype*> neutral[3];
    float secondClock = 0.0f;
    simImmigrationStream workerStream;
    simImmigrationStream houseStream;

private:
    int32_t WeightedShareCulture(bool largest) const;
    int32_t m_JobBalance[simCULTURE_COUNT] = {};
    int32_t m_JobAttracted = -1;
    int32_t m_HousingAttracted = -1;

    void DeleteCultures();
    static void RunStream(simImmigrationStream& stream, float seconds);

    bool m_CulturesLoaded = false;
    bool m_StatesCreated = false;
    bool m_LoadFailed = false;
    uint32_t m_StreamResets = 0;

    // The panel is filled every frame of play. Its counts and means come from every citizen: they are kept, with
    // what they were worked out of, and worked out again once a citizen, the player or its houses change.
    struct PanelFigures
    {
        bool m_Known = false;
        uint64_t m_Stamp = 0;
        const void* m_Player = nullptr;
        const void* m_Citizens = nullptr;
        size_t m_CitizenCount = 0;
        size_t m_HouseCount = 0;
        int32_t m_Counts[simCULTURE_COUNT] = {};
        float m_Means[simCULTURE_COUNT] = {};
    };
    mutable PanelFigures m_Panel;
};
