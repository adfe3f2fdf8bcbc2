// simScoringObj_BuildingCategory: the kind of building that a building-category objective counts.
#pragma once

#include "simScoringEnums.h"
#include "simScoringObjectiveParam.h"

#include <cstdint>

struct simScoringEntity;

// The parameter of Building_Category: the kind counted and the number of such buildings in the city (not saved).
class simScoringObj_BuildingCategory : public simScoringObjectiveParam
{
public:
    bool Serialize(qkStreamIO& stream) override;
    simScoringObjectiveParam* Clone() const override;
    qpIterator GetPropertySet() override;
    qpVariable* FindVariable(const char* path) override;
    static qpPropertySet<simScoringObj_BuildingCategory>* GetPropertyTable();

    // Whether the entity is of the kind.
    bool Matches(const simScoringEntity& entity) const;
    // When the entity matches, adds 1 to the count (added) or takes 1 away, never below 0; whether it matched.
    bool CountEntity(const simScoringEntity& entity, bool added);

    E_SCO_BuildingCategory m_Type = E_SCO_BuildingCategory_House_T1;
    int32_t m_Count = 0;
};
