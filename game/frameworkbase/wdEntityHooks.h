// wdEntityHooks: the calls the framework makes into the entity controller.
#pragma once

#include "qkHook.h"

// The entity controller fills this table at Ignite and empties it at Shutdown: its steps at the end of a
// load and its placement object's highlight in the frame.
struct wdEntityHooks
{
    static constexpr const char* TABLE = "wdEntityHooks";

    qkHook<void()> m_ConvertOldEntities{TABLE, "ConvertOldEntities"}; // for situations of version 7 or less
    qkHook<void()> m_EntitiesPostLoad{TABLE, "EntitiesPostLoad"};     // the entity manager's post-load pass
    qkHook<void()> m_UpdatePlacementHighlight{TABLE, "UpdatePlacementHighlight"};
};

// The program's one table.
wdEntityHooks& wdGetEntityHooks();
