// CDataBuilderHooks: the calls the editor's start makes into its data builder.
#pragma once

#include "qkHook.h"

// The editor's start fills this table with the data builder's dialog and its batch pass before it reads the
// command line; empty (a program without the editor's start), the command line's requests are only told.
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
