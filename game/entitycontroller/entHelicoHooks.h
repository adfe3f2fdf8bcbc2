// entHelicoHooks: what the helicopters ask of the street scenes and the gang lords.
#pragma once

#include "qkHook.h"

#include <cstdint>

class entBase;
struct P3f;

// The saynete building manager and the gang-lord module are built with the citizens and the media buildings; their
// subsystem fills these entries when it starts and empties them at its shutdown. An empty entry is reported once
// and gives its default: no scene, no gang lord.
struct entHelicoHooks
{
    static constexpr const char* TABLE = "entHelicoHooks";

    // Street scenes at a building: whether one can play there, the police scene (with its SWAT flag) or a scene by
    // name, each giving the scene's id (-1: none), and stopping a scene by id.
    qkHook<bool(entBase* building)> m_CanPlayStreetScene{TABLE, "CanPlayStreetScene", false};
    qkHook<int32_t(entBase* building, bool swat)> m_StartPoliceScene{TABLE, "StartPoliceScene", -1};
    qkHook<int32_t(entBase* building, const char* name)> m_StartNamedScene{TABLE, "StartNamedScene", -1};
    qkHook<void(int32_t scene)> m_StopStreetScene{TABLE, "StopStreetScene"};
    // The gang lords: the nearest one to a point whose squared distance in x and y is below the bound (null:
    // none), and the record of an intervention on one at the step clock's time.
    qkHook<entBase*(const P3f& point, float squaredRange)> m_FindNearestGangLord{TABLE, "FindNearestGangLord", nullptr};
    qkHook<void(entBase* gangLord, int64_t now)> m_RecordGangLordIntervention{TABLE, "RecordGangLordIntervention"};
};

// The program's one table.
entHelicoHooks& entGetHelicoHooks();
