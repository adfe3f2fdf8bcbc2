// simConstructionConditions: the construction conditions of a building prototype, as the technology tree reads them.
#pragma once

#include "qkString.h"

#include <cstdint>

// A prototype's design keys "ConstructionCondition/...": a population, a presence or share of each culture, money,
// a monthly income and numbers of two other buildings; each value that does not ask anything is negative (or 0 for
// the culture shares and the building counts).
struct simConstructionConditions
{
    qkString m_Name;
    int32_t m_NbCitizen = -1;
    int32_t m_Percent[6] = {-1, -1, -1, -1, -1, -1};
    int32_t m_Money = -1;
    int32_t m_MonthIncome = -1;
    qkString m_Building1;
    int32_t m_NbBuilding1 = -1;
    qkString m_Building2;
    int32_t m_NbBuilding2 = -1;
};
