// genFuncScriptProperties: the natives of the script functions that read and write entity and player properties.
#pragma once

#include "qscTypes.h"

class qpVariable;

// GetPropertyEntityS32/F32(path, id) give the s32 or f32 variable at the property path of the entity with that
// identifier (found as genFindScriptEntity finds it), 0 when there is no entity, no variable or one of the other
// type; SetPropertyEntityS32/F32(path, id, value) store the value through the variable's setter, which applies
// its restrictions. GetPropertyPlayerS32/F32(path, player) and SetPropertyPlayerS32/F32(path, player, value) do
// the same on the player of that index (from 0); an index outside the list reads 0 and writes nothing. An f32
// that is NaN or infinite is refused (reported, nothing stored).
void genGetPropertyEntityS32Native(qscStackEntry* P);
void genGetPropertyEntityF32Native(qscStackEntry* P);
void genSetPropertyEntityS32Native(qscStackEntry* P);
void genSetPropertyEntityF32Native(qscStackEntry* P);
void genGetPropertyPlayerS32Native(qscStackEntry* P);
void genGetPropertyPlayerF32Native(qscStackEntry* P);
void genSetPropertyPlayerS32Native(qscStackEntry* P);
void genSetPropertyPlayerF32Native(qscStackEntry* P);

// The value of a variable of that exact type (s32 or f32), or 0; whether a store of that type was made.
int32_t genReadPropertyS32(qpVariable* variable);
float genReadPropertyF32(qpVariable* variable);
bool genWritePropertyS32(qpVariable* variable, int32_t value);
bool genWritePropertyF32(qpVariable* variable, float value);
