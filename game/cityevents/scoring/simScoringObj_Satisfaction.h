// simScoringObj_Satisfaction: the culture whose satisfaction a satisfaction objective measures.
#pragma once

#include "simScoringEnums.h"
#include "simScoringObjectiveParam.h"

// The parameter of Satisfaction_Max and Satisfaction_Min: a culture 0 to 5, or All for the whole city.
class simScoringObj_Satisfaction : public simScoringObjectiveParam
{
public:
    bool Serialize(qkStreamIO& stream) override;
    simScoringObjectiveParam* Clone() const override;
    qpIterator GetPropertySet() override;
    qpVariable* FindVariable(const char* path) override;
    static qpPropertySet<simScoringObj_Satisfaction>* GetPropertyTable();

    E_SCO_Culture m_Culture = E_SCO_Culture_Suit;
};
