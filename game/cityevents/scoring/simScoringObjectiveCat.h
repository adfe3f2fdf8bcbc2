// simScoringObjectiveCat: one objective of a victory: a category of city figure, its target and its progress.
#pragma once

#include "qpIteratorMaster.h"
#include "simScoringEnums.h"

#include <cstdint>

class qkStreamIO;
class qpIterator;
class qpVariable;
class simScoringObjectiveParam;
class simScoringObj_BuildingCategory;
class simScoringObj_BuildingPrototype;
class simScoringObj_Culture;
class simScoringObj_Satisfaction;
template <class T> class qpPropertySet;

// Measures one figure against its target and turns it into a progress in percent, by the at-least rule or, for
// the categories of things to keep low, the at-most rule. An alternate objective is one of a set of
// alternatives of which the victory counts the best. It owns the parameter record its category needs.
class simScoringObjectiveCat : public qpIteratorMaster
{
public:
    explicit simScoringObjectiveCat(int32_t index = 0) : m_Index(index) {}
    simScoringObjectiveCat(const simScoringObjectiveCat& other);
    simScoringObjectiveCat& operator=(const simScoringObjectiveCat& other);
    ~simScoringObjectiveCat() override;

    virtual qpIterator GetPropertySet();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    static qpPropertySet<simScoringObjectiveCat>* GetPropertyTable();

    // Stores the figure and recomputes the progress.
    void SetCurrent(float value);
    // Stores the category; the parameter record is replaced by a new empty one of the category's class, or by
    // none for a category without parameter.
    void SetCategory(E_SCO_Category category);
    E_SCO_Category GetCategory() const { return m_Category; }
    // The displayed population of a citizen count, truncated to a whole number first (the count itself without
    // a city).
    static float DisplayPopulation(float citizens);
    // Whether the category takes the at-most rule.
    static bool IsAtMost(int32_t category);

    // The parameter record when the category is one of that class's, else null.
    simScoringObj_Culture* GetCulture();
    simScoringObj_BuildingCategory* GetBuildingCategory();
    simScoringObj_BuildingPrototype* GetBuildingPrototype();
    simScoringObj_Satisfaction* GetSatisfaction();
    simScoringObjectiveParam* GetParameter() const { return m_Parameter; }

    // The two numbers of the scoring panel and the unit code of the category (-1 for none).
    void GetDisplayValues(float& current, float& target) const;
    int32_t GetUnitCode() const;

    // The record of the current layout (version 1) and of the default pack's layout (version 1).
    bool Serialize(qkStreamIO& stream);
    bool SerializeDefault(qkStreamIO& stream);

    E_SCO_Category m_Category = E_SCO_Category_None;
    int32_t m_Index = 0;
    bool m_Alternate = false;
    float m_Value = 0.0f;
    float m_Progress = 0.0f;
    float m_Current = 0.0f;

private:
    // Replaces the parameter by a new empty one of the category's class (or none).
    void MakeParameter();

    simScoringObjectiveParam* m_Parameter = nullptr;
};
