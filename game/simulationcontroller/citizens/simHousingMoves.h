// simHousingMoves: the housing moves of one revaluation group: citizens move to better houses or leave the town.
#pragma once

#include "qkVector.h"

#include <cstdint>

class entBase;

// The housing walk's kept refusals since the process began: how many answers they gave in place of a house's
// good-candidate test, and, of those the check also tested, how many the test answered otherwise.
struct simHousingWalkCounts
{
    uint64_t m_Kept = 0;
    uint64_t m_Differ = 0;
};

// With the check on, every refusal the walk keeps is tested anyway and the test's answer is the one used: the
// walk is then the plain walk, and the counts tell whether the kept answers were its answers.
void simSetHousingWalkCheck(bool on);
simHousingWalkCounts simGetHousingWalkCounts();

// The residents of the group's houses, least satisfied first, move to a sampled house whose attraction beats
// their satisfaction times the moving inertia; a culture over its population cap loses its residents below its
// mean satisfaction, and a resident left too long at or below its culture's stay threshold leaves.
void RevaluateHousingGroup(const qkVector<entBase*>& buildings);
