// wdControllerKind: the ten controllers of the game world, in the order the world creates them.
#pragma once

// The kinds of the game world's controllers; each program's composition puts a maker for each kind it has.
enum wdControllerKind
{
    wdCTRL_GENERAL,
    wdCTRL_ENTITY,
    wdCTRL_OVERLAY_WIDGET,
    wdCTRL_TERRAIN,
    wdCTRL_SECTOR,
    wdCTRL_ENVIRONMENT,
    wdCTRL_GAME_MODE,
    wdCTRL_PROTOTYPE,
    wdCTRL_UNIT,
    wdCTRL_SIMULATION,
    wdCTRL_COUNT,
};
