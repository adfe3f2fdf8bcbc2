// entWorldEdit: a building's helicopter ordered by the player who owns the building.
#include "entWorldEdit.h"

#include "entHelicoModule.h"
#include "entSimulationHooks.h"
#include "qkReportError.h"
#include "wdMessageCodes.h"

bool entWorldEdit::OrderHelicopter(int32_t player, uint32_t building, int32_t order, uint32_t target)
{
    const entSimulationHooks& sim = entGetSimulationHooks();
    const char* why = nullptr;
    if (player < 0 || (sim.m_PlayerExists.IsFilled() && !sim.m_PlayerExists(player)))
        why = "unknown player";
    else if (order < HELICOPTER_AUTOMATIC || order > HELICOPTER_GOTO)
        why = "no such order";
    // The module's edits change nothing unless the player owns the building and it has a helicopter (and, for a
    // flight, the target is a house).
    else if (order == HELICOPTER_GOTO ? !entHelicoModule::OrderHelicoGoto(player, building, target)
                                      : !entHelicoModule::SetHelicoMode(player, building, order))
        why = "no helicopter of the player's building, or no house to fly to";
    if (why == nullptr)
        return true;
    qkREPORT(wdMSG_INFO, "entWorldEdit::OrderHelicopter refused for player %d: %s", player, why);
    return false;
}
