// simHousingMoves: the housing moves of one revaluation group: citizens move to better houses or leave the town.
#pragma once

#include "qkVector.h"

class entBase;

// The residents of the group's houses, least satisfied first, move to a sampled house whose attraction beats
// their satisfaction times the moving inertia; a culture over its population cap loses its residents below its
// mean satisfaction, and a resident left too long at or below its culture's stay threshold leaves.
void RevaluateHousingGroup(const qkVector<entBase*>& buildings);
