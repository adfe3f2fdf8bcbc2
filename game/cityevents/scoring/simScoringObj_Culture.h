// simScoringObj_Culture: the cultures whose population shares a culture objective adds up.
#pragma once

#include "simScoringObjectiveParam.h"

#include <cstdint>

// The parameter of Culture_Max and Culture_Min: one flag per culture, Suit to Bobo.
class simScoringObj_Culture : public simScoringObjectiveParam
{
public:
    bool Serialize(qkStreamIO& stream) override;
    simScoringObjectiveParam* Clone() const override;
    qpIterator GetPropertySet() override;
    qpVariable* FindVariable(const char* path) override;
    static qpPropertySet<simScoringObj_Culture>* GetPropertyTable();

    // The number of cultures whose flag is set.
    int32_t GetSelectedCount() const;
    // The sum of the shares of the flagged cultures.
    int32_t SumShares(const int32_t (&shares)[6]) const;

    bool m_Suit = false;
    bool m_Preppy = false;
    bool m_AllAm = false;
    bool m_LowLife = false;
    bool m_Fringe = false;
    bool m_Bobo = false;
};
