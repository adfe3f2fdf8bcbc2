// genFuncScriptEntity: the natives of the script functions that find single entities by their identifier.
#pragma once

#include "qscTypes.h"

class entBase;

// The entity whose identifier a script passes as an f32 (truncated); null when none has it. An identifier that
// is not a whole number an f32 holds exactly (NaN, negative, 2^24 or more) is reported and finds nothing.
entBase* genFindScriptEntity(float id, const char* function);

// IsEntityExist(id): 1 when an entity has the identifier, else 0.
void genIsEntityExistNative(qscStackEntry* P);

// DestroyEntity(id): the entity is destroyed for the scenario's player (its cost taken from that player's money
// and counted in the budget, shown at the entity when that player is this machine's), run at once in the step;
// nothing when no entity has the identifier, or when that player does not own it.
void genDestroyEntityNative(qscStackEntry* P);
