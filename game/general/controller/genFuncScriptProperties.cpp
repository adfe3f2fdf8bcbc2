// genFuncScriptProperties: the script functions that read and write entity and player properties by path.
#include "genFuncScriptProperties.h"

#include "entBase.h"
#include "genFuncScriptArgs.h"
#include "genFuncScriptEntity.h"
#include "qkReportError.h"
#include "qpTypedVariable.h"
#include "qpValueTypes.h"
#include "simPlayer.h"
#include "simPlayerManager.h"

#include <cmath>

namespace {

// The type tag is compared first and the cast second, and a null variable or a failure of either
// gives null, so callers may pass a failed lookup straight in. Nothing is converted: an f32
// variable asked for as s32 gives null, not a rounded number.
template <typename T> qpTypedVariable<T>* Typed(qpVariable* variable, uint32_t type)
{
    return variable != nullptr && variable->GetType() == type ? dynamic_cast<qpTypedVariable<T>*>(variable) : nullptr;
}

// The script's arguments lie downwards from P[-2] in written order: the path at P[-2], the
// identifier at P[-3] (an f32) and a setter's value at P[-4].
qpVariable* EntityVariable(qscStackEntry* P, const char* function)
{
    entBase* entity = genFindScriptEntity(genArgFloat(P, -3), function);
    return entity != nullptr ? entity->FindVariable(genArgString(P, -2).c_str()) : nullptr;
}

qpVariable* PlayerVariable(qscStackEntry* P)
{
    const simPlayerManager* players = simPlayerManager::Get();
    const int32_t index = genArgInt(P, -3);
    // The sign is tested before the cast, since -1 as a uint32_t would ask for player 4294967295.
    simPlayer* player = players != nullptr && index >= 0 ? players->GetPlayer(uint32_t(index)) : nullptr;
    return player != nullptr ? player->FindVariable(genArgString(P, -2).c_str()) : nullptr;
}

// A value a script stores must be a number: NaN and the infinities are told and refused.
bool IsStorable(float value, const char* function)
{
    if (std::isfinite(value))
        return true;
    qkREPORT(qkERR_WARNING, "%s: the value %g is not a finite number; nothing is stored", function, double(value));
    return false;
}

} // namespace

// A stored 0 and a failed lookup look the same to the caller.
int32_t genReadPropertyS32(qpVariable* variable)
{
    qpTypedVariable<int32_t>* typed = Typed<int32_t>(variable, qpTYPE_S32);
    const int32_t* value = typed != nullptr ? typed->GetValuePtr() : nullptr;
    return value != nullptr ? *value : 0;
}

float genReadPropertyF32(qpVariable* variable)
{
    qpTypedVariable<float>* typed = Typed<float>(variable, qpTYPE_F32);
    const float* value = typed != nullptr ? typed->GetValuePtr() : nullptr;
    return value != nullptr ? *value : 0.0f;
}

// False covers a null variable, one of another type and a value that the variable's own setter
// turns down; the script natives below drop this result.
bool genWritePropertyS32(qpVariable* variable, int32_t value)
{
    qpTypedVariable<int32_t>* typed = Typed<int32_t>(variable, qpTYPE_S32);
    return typed != nullptr && typed->SetValue(&value);
}

bool genWritePropertyF32(qpVariable* variable, float value)
{
    qpTypedVariable<float>* typed = Typed<float>(variable, qpTYPE_F32);
    return typed != nullptr && typed->SetValue(&value);
}

void genGetPropertyEntityS32Native(qscStackEntry* P)
{
    genSetResultS32(P, genReadPropertyS32(EntityVariable(P, "GetPropertyEntityS32")));
}

void genGetPropertyEntityF32Native(qscStackEntry* P)
{
    genSetResultF32(P, genReadPropertyF32(EntityVariable(P, "GetPropertyEntityF32")));
}

void genSetPropertyEntityS32Native(qscStackEntry* P)
{
    genWritePropertyS32(EntityVariable(P, "SetPropertyEntityS32"), genArgInt(P, -4));
}

void genSetPropertyEntityF32Native(qscStackEntry* P)
{
    // The value is checked before the entity is looked up, so a refused number costs no search and
    // gives one report, its own.
    const float value = genArgFloat(P, -4);
    if (IsStorable(value, "SetPropertyEntityF32"))
        genWritePropertyF32(EntityVariable(P, "SetPropertyEntityF32"), value);
}

void genGetPropertyPlayerS32Native(qscStackEntry* P)
{
    genSetResultS32(P, genReadPropertyS32(PlayerVariable(P)));
}

void genGetPropertyPlayerF32Native(qscStackEntry* P)
{
    genSetResultF32(P, genReadPropertyF32(PlayerVariable(P)));
}

void genSetPropertyPlayerS32Native(qscStackEntry* P)
{
    // The index is at P[-3] and the value at P[-4], as the registered argument list "qkString s32
    // s32" lays them out.
    genWritePropertyS32(PlayerVariable(P), genArgInt(P, -4));
}

void genSetPropertyPlayerF32Native(qscStackEntry* P)
{
    const float value = genArgFloat(P, -4);
    if (IsStorable(value, "SetPropertyPlayerF32"))
        genWritePropertyF32(PlayerVariable(P), value);
}
