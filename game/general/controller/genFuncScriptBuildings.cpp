// genFuncScriptBuildings: the script functions of the forbidden prototypes, the blocked cells and the city hall.
#include "genFuncScriptBuildings.h"

#include "entCityHallModule.h"
#include "genFuncScriptArgs.h"
#include "genModuleScript.h"
#include "gmoInGameScreenModule.h"
#include "proPrototype.h"
#include "simArbreTechnoModule.h"
#include "simTerritoryModule.h"

namespace {

// These natives read their arguments from the script pile and pass them to the territory, script,
// interface, technology and city hall modules. Each module is looked up on every call, and a step
// whose module is absent is skipped without a report to the script.
void SetCellBlocked(qscStackEntry* P, bool blocked)
{
    if (simTerritoryModule* territory = simTerritoryModule::Get())
        territory->SetCellBlocked(genArgString(P, -2).c_str(), blocked);
}

} // namespace

void genAddForbiddenProtoNative(qscStackEntry* P)
{
    if (genModuleScript* script = genModuleScript::GetInstance())
        script->AddForbiddenPrototype(genArgString(P, -2));
}

void genBlockPosingCellNative(qscStackEntry* P)
{
    SetCellBlocked(P, true);
}

void genUnblockPosingCellNative(qscStackEntry* P)
{
    SetCellBlocked(P, false);
}

void genForceCityHallConstructionNative(qscStackEntry*)
{
    if (gmoInGameScreenModule* screen = gmoInGameScreenModule::Get())
        screen->HideMainInterface();
    if (qoWidget* toggle = genFindWidget("BUT_NP_TOGGLEMAININTERFACE"))
        toggle->SetVisible(false);
    const entCityHallModule* hall = entCityHallModule::Get();
    const proPrototype* prototype = hall != nullptr ? hall->GetCityHallPrototype() : nullptr;
    genModuleScript* script = genModuleScript::GetInstance();
    // The name is handed over only when both the prototype and the script module exist; the
    // interface is hidden and the unlocked technologies are cleared either way.
    if (prototype != nullptr && script != nullptr)
        script->SetPendingPrototypeName(prototype->GetName());
    if (simArbreTechnoModule* technology = simArbreTechnoModule::Get())
        technology->ClearUnlocked();
}

void genSetCityHallStateNative(qscStackEntry* P)
{
    // The last argument is reduced to 0 or 1, so 5 and -1 both pass 1; the other four go through
    // as given.
    if (entCityHallModule* hall = entCityHallModule::Get())
        hall->Build(genArgInt(P, -2), genArgInt(P, -3), genArgInt(P, -4), genArgInt(P, -5),
                    genArgInt(P, -6) != 0 ? 1 : 0);
}
