// simCityLandscapeParam: one set of landscape attractiveness values, and the city's per-map override of three sets.
#pragma once

#include "qpIteratorMaster.h"

class qkStreamIO;
class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// One set of landscape values ("TOPOGRAPHY/Env", "Leisure", "Health" of the parameters): a base value, a bonus on
// hills between two heights and a bonus near the sea, then the working values the layer computation keeps.
class simCityLandscapeParam : public qpIteratorMaster
{
public:
    virtual qpIterator GetPropertySet();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<simCityLandscapeParam>* GetPropertyTable();

    void Set(float base, float hillValue, float hillZmin, float hillZmax, float seaValue, float seaDistMax);
    // The six values as another set holds them; the working values are not copied.
    void CopyValues(const simCityLandscapeParam& other);
    // The set's tagged block (version 0): the six values. Reading resets the working values after the first;
    // a block cut short or damaged changes nothing and gives false.
    bool Serialize(qkStreamIO& stream);

    float m_BaseValue = 0.0f;
    float m_BonusHillValue = 0.0f;
    float m_BonusHillZmin = 0.0f;
    float m_BonusHillZmax = 0.0f;
    float m_BonusSeaValue = 0.0f;
    float m_BonusSeaDistMax = 0.0f;
    float m_Working[6] = {};
};

// The city's per-map override: while OverrideDefault is set its three sets stand for the parameters' own.
class EnvBonusSpecificToLevel : public qpIteratorMaster
{
public:
    virtual qpIterator GetPropertySet();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<EnvBonusSpecificToLevel>* GetPropertyTable();

    // The tagged block (version 0): OverrideDefault as a byte, then the three sets. A damaged block gives false.
    bool Serialize(qkStreamIO& stream);

    bool m_OverrideDefault = false;
    simCityLandscapeParam m_Env;
    simCityLandscapeParam m_Leisure;
    simCityLandscapeParam m_Health;
};
