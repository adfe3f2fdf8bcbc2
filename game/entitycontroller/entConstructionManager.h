// entConstructionManager: the owner of every construction site, decay record, conversion and reconstruction.
#pragma once

#include "entDamageRecord.h"
#include "entScaffoldingSet.h"
#include "qkVector.h"

#include <cstdint>

class entBase;
class entConstruction;
class proPrototype;
class qkStreamIO;

// Owns the sites (the demolitions apart from the constructions and level changes), advances them with the
// simulation's time, draws them and their gauges, keeps the decay records of closed buildings and the
// conversion and reconstruction lists, and saves all of it inside "entController.situation". The time is the
// simulation's step clock: ProcessStepClock advances everything by what the step clock advanced since it was
// last seen, so that a site ends at the same step on every machine, whatever the frames. One instance,
// published while it lives.
class entConstructionManager
{
public:
    static constexpr uint32_t BLOCK_VERSION = 0;
    static constexpr const char* GAUGE_TEXTURE = "buildings_jauge.tga";
    // The scaffolding's texture tile length and storey height.
    static constexpr float SCAFFOLDING_TILE = 500.0f;
    static constexpr float SCAFFOLDING_STOREY = 1000.0f;

    entConstructionManager();
    ~entConstructionManager();
    entConstructionManager(const entConstructionManager&) = delete;
    entConstructionManager& operator=(const entConstructionManager&) = delete;

    static entConstructionManager* Get();

    // After the prototypes are loaded: the gauge texture and the four "BUILDING_STATE%d" prototypes.
    void LoadResources();
    void AddSite(entConstruction* site);
    // Also drops the owner's decay record and queues its other sites.
    void AddDemolition(entConstruction* site);
    // Queues a site for deletion at the end of the current Process (once).
    void RemoveSite(entConstruction* site);
    // Drops the entity's decay record and queues every site of the entity.
    void RemoveEntity(entBase* entity);
    // The decay record of a closed building; a period of 0 or less makes none.
    void AddDamageRecord(entBase* entity);
    void AddConversion(entBase* entity);
    void RemoveConversion(entBase* entity);
    void AddReconstruction(entBase* entity);
    // The entity is being deleted: its sites are deleted now and it leaves every list.
    void ForgetEntity(entBase* entity);

    // Advances by the step clock's progress since the last call (nothing when it did not advance); the first
    // call after a creation, a clear or a link only takes the clock.
    void ProcessStepClock(uint64_t stepMilliseconds);
    // The step time the sites last advanced to, and whether one was seen: the city's step state keeps them, so
    // that a reloaded game's sites advance as the saved game's would.
    bool GetStepClock(uint64_t& time) const
    {
        time = m_LastStepTime;
        return m_StepTimeKnown;
    }
    void SetStepClock(bool known, uint64_t time)
    {
        m_StepTimeKnown = known;
        m_LastStepTime = time;
    }
    // One step of that many seconds: the sites, the decay records, the queue, the conversions. The time counts
    // in whole milliseconds.
    void Process(float seconds);
    void ProcessMilliseconds(uint64_t milliseconds);
    void Render();
    // After a load: the owners and entities of the saved references; a site or record whose owner no longer
    // resolves is dropped.
    void Link();
    bool Serialize(qkStreamIO& stream);
    void Clear();

    void SetInstant(bool instant) { m_Instant = instant; }
    bool IsInstant() const { return m_Instant; }
    void SetGaugesVisible(bool visible) { m_GaugesVisible = visible; }
    bool AreGaugesVisible() const { return m_GaugesVisible; }
    const qkVector<entConstruction*>& GetSites() const { return m_Sites; }
    const qkVector<entConstruction*>& GetDemolitions() const { return m_Demolitions; }
    const qkVector<entDamageRecord*>& GetDamageRecords() const { return m_DamageRecords; }
    const qkVector<entBase*>& GetConversions() const { return m_Conversions; }
    const qkVector<entBase*>& GetReconstructions() const { return m_Reconstructions; }
    proPrototype* GetBuildingStatePrototype(uint32_t index) const
    {
        return index < 4 ? m_StatePrototypes[index] : nullptr;
    }
    bool HasGaugeTexture() const { return m_GaugeTexture; }
    entScaffoldingSet& GetScaffolding() { return m_Scaffolding; }
    // The gauges the last Render drew: the entity's conversion or reconstruction percent and its colour class
    // (0 from 67 percent on, 1 below 34, 2 between).
    struct Gauge
    {
        entBase* m_Entity = nullptr;
        int32_t m_Percent = 0;
        uint32_t m_Colour = 0;
    };
    const qkVector<Gauge>& GetDrawnGauges() const { return m_DrawnGauges; }

private:
    void DeleteSite(entConstruction* site);
    void RemoveDamageRecord(entBase* entity);
    bool SerializeSites(qkStreamIO& stream, qkVector<entConstruction*>& list, int32_t kind);

    qkVector<entConstruction*> m_Demolitions;
    qkVector<entConstruction*> m_Sites;
    bool m_GaugeTexture = false;
    qkVector<entConstruction*> m_RemovalQueue;
    bool m_Instant = false;
    proPrototype* m_StatePrototypes[4] = {nullptr, nullptr, nullptr, nullptr};
    qkVector<entDamageRecord*> m_DamageRecords;
    qkVector<entBase*> m_Conversions;
    qkVector<entBase*> m_Reconstructions;
    bool m_GaugesVisible = true;
    entScaffoldingSet m_Scaffolding;
    qkVector<Gauge> m_DrawnGauges;
    uint64_t m_LastStepTime = 0;
    bool m_StepTimeKnown = false;
};
