// simScoringObj_BuildingPrototype: the prototype whose buildings a building-prototype objective counts.
#pragma once

#include "qkString.h"
#include "simScoringObjectiveParam.h"

#include <cstdint>

struct simScoringEntity;

// The parameter of Building_Prototype: the prototype's name and the number of its buildings (not saved).
class simScoringObj_BuildingPrototype : public simScoringObjectiveParam
{
public:
    bool Serialize(qkStreamIO& stream) override;
    simScoringObjectiveParam* Clone() const override;
    qpIterator GetPropertySet() override;
    qpVariable* FindVariable(const char* path) override;
    static qpPropertySet<simScoringObj_BuildingPrototype>* GetPropertyTable();

    // Both names empty, or both non-empty and equal without regard to case.
    bool Matches(const simScoringEntity& entity) const;
    // When the entity matches, adds 1 to the count (added) or takes 1 away, never below 0; whether it matched.
    bool CountEntity(const simScoringEntity& entity, bool added);

    qkString m_Prototype;
    int32_t m_Count = 0;
};
