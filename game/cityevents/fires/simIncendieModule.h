// simIncendieModule: the fire module (slot 13 of the simulation controller).
#pragma once

#include "P3f.h"
#include "qkVector.h"
#include "simPeriodCounter.h"
#include "wdModuleBase.h"

#include <cstdint>

class entBase;
class simCity;
class simStateHash;
struct simFireEntity;

// Decides where fires break out (houses in open conflict, a building chosen by its fire risk, buildings heated by a
// burning neighbour downwind), lets burnt-out buildings sink into the ground and become ruins sized by their
// footprint, removes old ruins and counts burnt-out buildings over the game year for the scoring. The burning
// itself belongs to the building. Everything that changes the city runs in the simulation step on the step clock
// (Step, UpdateFires through the scheduler), alike on every machine. The one instance is published while it lives.
class simIncendieModule : public wdModuleBase
{
public:
    static constexpr uint32_t VERSION = 5;
    static constexpr uint32_t COLLAPSE_VERSION = 0;
    // The state hash part of the fires.
    static constexpr uint32_t HASH_PART = 70;
    static constexpr int64_t STEP_PERIOD = 2000;
    static constexpr int64_t COLLAPSE_TIME = 3000;
    static constexpr int32_t FIRE_PROTECTION_LAYER = 16;
    static constexpr uint32_t COUNTER_PERIODS = 12;

    // A burnt-out (or brought-down) building sinking into the ground.
    struct Collapse
    {
        P3f m_Position;
        entBase* m_Building = nullptr;
        uint32_t m_Guid = 0;
    };

    explicit simIncendieModule(wdControllerBase* controller);
    ~simIncendieModule() override;

    // The published instance, or null.
    static simIncendieModule* Get();

    bool Ignite(const char* name) override;
    bool Shutdown() override;
    void Reset() override;
    bool Serialize(qkStreamIO& stream) override;
    bool m_bLinkSituation() override;
    const char* GetName() override { return "simIncendieModule"; }

    // The two-second step at the step clock's time now: fire looks, burnt-out buildings onto the collapse list
    // (each counted once, when it first goes there), old ruins removed; then every step the sinking, the ruins
    // that replace finished collapses, and the year's count for the scoring.
    void Step(int64_t now);
    // The periodic fire update of the scheduler ("Compute_StartFirePropagation"): houses in open conflict catch
    // fire, then the random ignition, then the spread downwind.
    void UpdateFires();
    // The building's collapse record (made, with its collapse start at now, when it has none); -1 for null.
    int32_t AddCollapsing(entBase* building);
    void RemoveCollapsing(entBase* building);
    int32_t FindCollapsing(const entBase* building) const;
    // Every entity with heat that is not burning and has no burning neighbour loses its heat.
    void CoolDown();

    // The neighbours of an entity of the list: the other entities whose squared 3-D distance is below the
    // spread radius squared, in list order (indices into the list).
    static void FindNeighbours(const qkVector<simFireEntity>& entities, uint32_t index, float radiusSquared,
                               qkVector<uint32_t>& out);
    // Whether an entity may catch a new fire: a building with a prototype, not burning, without a firemen
    // helicopter, neither fire-exempt nor a ruin.
    static bool IsCandidate(const simFireEntity& entity);

    // The module's part of the city's state hash.
    void AddToHash(simStateHash& hash) const;

    // The wind-direction display of the debug menu.
    bool IsWindDirectionShown() const { return m_ShowWindDirection; }
    void SetWindDirectionShown(bool shown) { m_ShowWindDirection = shown; }

    // The map factor of the fires, by address for the parameters' property.
    float* GetFireMapFactor() { return &m_FireMapFactor; }
    int32_t GetAccumulator() const { return m_Accumulator; }
    void SetAccumulator(int32_t value) { m_Accumulator = value; }
    int64_t GetLastStep() const { return m_LastStep; }
    uint32_t GetRandomSeed() const { return m_RandomSeed; }
    void SetRandomSeed(uint32_t seed) { m_RandomSeed = seed; }
    const qkVector<Collapse>& GetCollapses() const { return m_Collapses; }
    simPeriodCounter& GetFireCounter() { return m_FireCounter; }
    // The wind arrow's six vertices (two triangles), drawn when the debug display is on.
    static const P3f* GetWindArrow();
    // The arrow as the display draws it at the world origin: each vertex scaled by the wind's strength, turned by
    // atan2(wind y, wind x), then scaled by half the terrain's extent on each horizontal axis and 20000 upwards;
    // false, with nothing made, without wind (no weather, a strength of 0 or not finite).
    static bool GetWindArrowPoints(qkVector<P3f>& points);
    // The wind arrow in red through the engine's debug shapes, while the debug display is on.
    void Render() override;

private:
    // The step clock's time: the city's, or without a city the time of the last step.
    int64_t Now() const;
    void EnsureHashPart();
    void IgniteConflicts(const qkVector<entBase*>& list, const qkVector<simFireEntity>& entities);
    void IgniteRandom(const qkVector<entBase*>& list, qkVector<simFireEntity>& entities);
    void Spread(const qkVector<entBase*>& list, qkVector<simFireEntity>& entities);

    float m_FireMapFactor = 1.0f;
    int32_t m_Accumulator = 0;
    int64_t m_LastStep = 0;
    uint32_t m_RandomSeed = 0;
    qkVector<Collapse> m_Collapses;
    simPeriodCounter m_FireCounter{COUNTER_PERIODS};
    bool m_ShowWindDirection = false;
    simCity* m_HashedCity = nullptr;
    int64_t m_StepNow = 0;
};
