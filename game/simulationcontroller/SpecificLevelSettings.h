// SpecificLevelSettings: the city's settings that belong to one map, published for the parameters editor.
#pragma once

#include "qpIteratorMaster.h"

class qpIterator;
class qpVariable;
template <class T> class qpPropertySet;

// The map's own tuning beside the topography overrides: "SPECIFICLEVEL/TourismMapAttraction", the factor of the
// tourists' attraction to the map. The value stays the city's own member (saved in the city's block); this object
// publishes it through a getter and a setter, so the editor's property grid and the city read the same float.
class SpecificLevelSettings : public qpIteratorMaster
{
public:
    // Bound to the float that holds the value; 1 when read or written unbound.
    explicit SpecificLevelSettings(float* tourismMapAttraction = nullptr) : m_TourismMapAttraction(tourismMapAttraction)
    {
    }
    SpecificLevelSettings(const SpecificLevelSettings&) = delete;
    SpecificLevelSettings& operator=(const SpecificLevelSettings&) = delete;

    virtual qpIterator GetPropertySet();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    // The class's property table (built on first use and owned by the property manager).
    static qpPropertySet<SpecificLevelSettings>* GetPropertyTable();

    float GetTourismMapAttraction() const { return m_TourismMapAttraction != nullptr ? *m_TourismMapAttraction : 1.0f; }
    void SetTourismMapAttraction(float value)
    {
        if (m_TourismMapAttraction != nullptr)
            *m_TourismMapAttraction = value;
    }

private:
    float* m_TourismMapAttraction;
};
