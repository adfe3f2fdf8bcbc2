// CDataBuilderHooks: the calls the editor's start makes into its data builder.
#pragma once

#include "qkHook.h"

// The data builder (its dialog and its batch pass) fills this table when it is part of the editor; until then
// the command line's requests for it are only told.
struct CDataBuilderHooks
{
    static constexpr const char* TABLE = "CDataBuilderHooks";

    // The Data Builder dialog run modally: its result (1 when confirmed).
    qkHook<int()> m_RunDataBuilder{TABLE, "RunDataBuilder", 0};
    // The batch pass that lists the demo's unused files, run without showing the dialog.
    qkHook<void()> m_RunDemoUnusedPass{TABLE, "RunDemoUnusedPass"};
};

// The program's one table.
CDataBuilderHooks& GetDataBuilderHooks();
