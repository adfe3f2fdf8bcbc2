// simBuilding: the simulation data of a building prototype's body: water levels, erosion, invasion and watcher values.
#pragma once

#include "qpIteratorMaster.h"
#include "qpPoint.h"

#include <cstdint>

class qkINI;
class qkIniEditable;
class qkStreamIO;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// The water levels at which a building degrades and falls into ruin, its flood resistance, its erosion while active
// and inactive, its invasion values and its watcher data, plus a type byte. A prototype holds at most one; the
// receptor variant (simBuildingReceptor) of an INI design file adds its surface.
class simBuilding : public qpIteratorMaster
{
public:
    enum : uint32_t
    {
        RecordSize = 112,
    };

    simBuilding() = default;
    simBuilding(const simBuilding&) = delete;
    simBuilding& operator=(const simBuilding&) = delete;

    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    // Reads the keys of the sections "SIM" and "INVASION"; a missing key gives its design default (water levels 100,
    // 200 and 300, watch direction and angle 1.57). MoveCost keeps the low 8 bits of its integer. True.
    virtual bool LoadIni(qkINI& ini);
    // Writes the same keys in the same order; a key already holding its value is left alone.
    virtual bool WriteIni(qkIniEditable& ini);
    static qpPropertySet<simBuilding>* GetPropertyTable();

    // The 112-byte record, without the receptor's surface; false when it ends early.
    bool Serialize(qkStreamIO& stream);

    uint8_t m_Type = 0;
    float m_WaterLevelDegradation1 = 50.0f;
    float m_WaterLevelDegradation2 = 100.0f;
    float m_WaterLevelRuine = 200.0f;
    float m_FloodResistance = 0.0f;
    float m_ErosionWhenActif = 0.0f;
    float m_ErosionWhenInactif = 0.0f;
    uint8_t m_MoveCost = 0;
    float m_PlunderingValue = 0.0f;
    float m_AttackValue = 0.0f;
    float m_AttackRangeMax = 0.0f;
    float m_AttackRangeMin = 0.0f;
    bool m_Watcher = false;
    float m_WatchRangeMax = 0.0f;
    float m_WatchRangeMin = 0.0f;
    qpP3f m_WatchPosition;
    float m_WatchDirection = 0.0f;
    float m_WatchAngle = 0.0f;
};

// The building of a receptor read from an INI design file: the building values and the key "Surface" of "SIM".
class simBuildingReceptor : public simBuilding
{
public:
    simBuildingReceptor() = default;

    qpIterator GetIterator() override;
    qpVariable* FindVariable(const char* path) override;
    qpIteratorMaster* GetIteratorMaster() override { return this; }
    bool LoadIni(qkINI& ini) override;
    bool WriteIni(qkIniEditable& ini) override;
    static qpPropertySet<simBuildingReceptor>* GetPropertyTable();

    float m_Surface = 0.0f;
};
