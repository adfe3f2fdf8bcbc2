// genFuncScriptEntity: the script functions that find single entities by their identifier.
#include "genFuncScriptEntity.h"

#include "appGameCommandsManager.h"
#include "entBase.h"
#include "entGameCommandPayloads.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "genFuncScriptArgs.h"
#include "qkReportError.h"
#include "simScenarioE3.h"

#include <cmath>

entBase* genFindScriptEntity(float id, const char* function)
{
    // Above 2^24 an f32 no longer holds every whole number: the identifier read could be a neighbour's.
    constexpr float LIMIT = 16777216.0f;
    if (!(id >= 0.0f && id < LIMIT))
    {
        qkREPORT(qkERR_WARNING, "%s: the entity identifier %g is out of the range an f32 holds exactly", function,
                 double(id));
        return nullptr;
    }
    const entManager* entities = entManager::Get();
    const entIdRegister* ids = entities != nullptr ? entities->GetIdRegister() : nullptr;
    return ids != nullptr ? ids->FindEntity(uint32_t(std::trunc(id))) : nullptr;
}

void genIsEntityExistNative(qscStackEntry* P)
{
    genSetResultS32(P, genFindScriptEntity(genArgFloat(P, -2), "IsEntityExist") != nullptr ? 1 : 0);
}

void genDestroyEntityNative(qscStackEntry* P)
{
    entBase* entity = genFindScriptEntity(genArgFloat(P, -2), "DestroyEntity");
    appGameCommandsManager* commands = appGameCommandsManager::Get();
    const int32_t player = simScenarioE3::GetScenarioPlayerIndex();
    if (entity == nullptr || commands == nullptr || player < 0)
        return;
    // Run here, inside the step, on every machine alike: not sent as a command of its own.
    commands->DestroyEntityNow(entCommandWords::MakeDestroy(player, entity->GetGuid(), entity->GetDestructionCost()));
}
