// simTransmitter: the service emitter of a prototype: impacts per service kind, radii, upkeep and town-wide values.
#pragma once

#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "qpIteratorMaster.h"

#include <cstdint>

class qkINI;
class qkStreamIO;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// What a building of one prototype gives the city: for each service kind (the map layer of the same id), how strongly
// it raises or lowers that layer around itself and over the whole town, and how this grows with its occupants. The
// prototype owns one, reads it from its design file and carries it through the prototype cache; the simulation only
// reads it.
class simTransmitter : public qpIteratorMaster
{
public:
    enum : uint32_t
    {
        KindCount = 17,
        RecordVersion = 2,
    };
    // The groups of per-kind values, each an array of KindCount slots.
    enum Group : uint32_t
    {
        GroupImpact,
        GroupImpactByWorker,
        GroupImpactRangeMin,
        GroupImpactRangeMinByWorker,
        GroupImpactRangeMax,
        GroupAllTownFactor,
        GroupAllTownAdd,
        GroupCount,
    };

    simTransmitter();
    simTransmitter(const simTransmitter&) = delete;
    simTransmitter& operator=(const simTransmitter&) = delete;

    // The property-object operations: an iterator over the class's properties bound to this transmitter, the variable
    // of a path bound to it (null when the class has no such path), and its iterator master.
    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    // The class's 75 properties, made once and registered with the property manager.
    static qpPropertySet<simTransmitter>* GetPropertyTable();

    // Reading a transmitter from the sections of a design INI file is obsolete: a file that gives one of the
    // emitter's values (a key named as one of its properties, in any section of the file or of the files it
    // includes) is reported as obsolete data; nothing is read and the result is true. A design that gives none
    // has nothing obsolete in it and is not reported.
    bool LoadIni(qkINI& ini);
    // Reads or writes the record of version 2 (versions 0 and 1 are read too); false when the record ends early, is
    // newer, or holds a count above 17, so that the cache is refused and rebuilt.
    bool Serialize(qkStreamIO& stream);

    // The per-kind values; a kind outside 0 to 16 reads 0 and stores nothing.
    float GetValue(Group group, uint32_t kind) const;
    // Stores the value; Impact, ImpactByWorker and AllTownAdd other than 0, and AllTownFactor other than 1, mark the
    // kind as emitted. The mark is never cleared.
    void SetValue(Group group, uint32_t kind, float value);
    template <Group G, uint32_t K> float Get() const { return GetValue(G, K); }
    template <Group G, uint32_t K> void Set(float value) { SetValue(G, K, value); }

    bool GetEmits(uint32_t kind) const { return kind < KindCount && m_Emits[kind] != 0; }
    // True when the building really transmits the kind: Impact, ImpactByWorker or AllTownAdd above 0.01, or
    // AllTownFactor above 1.01.
    bool IsTransmitting(uint32_t kind) const;
    // Transmits any of the kinds 3, 0, 5, 4, 1, 6, 15, 16.
    bool IsService() const;
    // The same without kind 4 (luxury).
    bool IsPublicService() const;
    // The name of a kind that has properties ("Education", "Land", "Novelty", "Health", "Luxury", "Safety",
    // "Procurement", "CalmingCulture", "FireProtect"), the prefix of its properties; null for any other kind.
    static const char* GetKindName(uint32_t kind);

    float m_StandingSizeEffect = 0.0f;
    uint8_t m_Type = 1;
    float m_UpkeepCost = 0.0f;
    float m_UpkeepCostByWorker = 0.0f;
    float m_ImpactByWorker[KindCount];
    float m_ImpactRangeMinByWorker[KindCount];
    float m_AllTownAdd[KindCount];
    float m_AllTownFactor[KindCount];
    float m_Impact[KindCount];
    float m_ImpactRangeMin[KindCount];
    float m_ImpactRangeMax[KindCount];
    uint8_t m_Emits[KindCount];
    int32_t m_SafetySquadNumber = 0;
    float m_RoadBonusImpact = 0.0f;
    float m_RoadBonusImpactRangeMin = 0.0f;
    float m_RoadBonusImpactRangeMax = 0.0f;
    int32_t m_Technology = 0;
    qkVString m_TechnoConditionBuilding;
    qkVector<uint32_t> m_TechnoConditionBuildingNb;
    qkVector<uint32_t> m_TechnoConditionBuildingLevel;

private:
    float* Array(Group group);
    const float* Array(Group group) const;
};
