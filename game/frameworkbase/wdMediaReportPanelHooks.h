// wdMediaReportPanelHooks: the calls the overlay's media report panel makes into the media report manager.
#pragma once

#include "qkHook.h"
#include "qkString.h"
#include "qkUniString.h"
#include "qkVector.h"

#include <cstdint>

// What the panel shows of the report on show: its localised title and text, the title colour of its kind (bytes
// in memory blue, green, red, alpha), its film's name (the kind's video name with its words) and the place it
// tells of.
struct wdMediaReportInfo
{
    int32_t m_Key = 0;
    qkUniString m_Title;
    qkUniString m_Text;
    uint32_t m_TitleColour = 0xFF000000u;
    qkString m_VideoName;
    float m_Place[3] = {0.0f, 0.0f, 0.0f};
};

// Filled by the media report manager at Ignite and emptied at its Shutdown; every default is the answer of a
// world without reports (none shown, nothing listed, nothing changed).
struct wdMediaReportPanelHooks
{
    static constexpr const char* TABLE = "wdMediaReportPanelHooks";

    // The report on show; false when there is none.
    qkHook<bool(wdMediaReportInfo& report)> m_GetCurrent{TABLE, "GetCurrent", false};
    // The new-report flag, cleared when read; and set again by a launch.
    qkHook<bool()> m_TakeNewReport{TABLE, "TakeNewReport", false};
    qkHook<void()> m_SetNewReport{TABLE, "SetNewReport"};
    // Whether the recent or saved lists changed since the last call (the flag is cleared when read).
    qkHook<bool()> m_TakeListsChanged{TABLE, "TakeListsChanged", false};
    // The recent (archive false) or saved reports: their titles and keys.
    qkHook<void(bool archive, qkVector<qkUniString>& titles, qkVector<int32_t>& keys)> m_ListReports{TABLE,
                                                                                                     "ListReports"};
    // The report on show is closed (its film stopped first while it plays).
    qkHook<void()> m_CloseCurrent{TABLE, "CloseCurrent"};
    // A listed report shown again, archived, or taken out of the archive.
    qkHook<void(bool archive, int32_t key)> m_Replay{TABLE, "Replay"};
    qkHook<void(int32_t key)> m_Archive{TABLE, "Archive"};
    qkHook<void(int32_t key)> m_Delete{TABLE, "Delete"};
    // The time the report on show was seen (game time in milliseconds).
    qkHook<void(int64_t time)> m_SetShownTime{TABLE, "SetShownTime"};
    // The simulation map shown over the ground, hidden for a snapshot (its name; false when none is shown) and
    // shown again by its name.
    qkHook<bool(qkString& name)> m_HideShownMap{TABLE, "HideShownMap", false};
    qkHook<void(const qkString& name)> m_ShowMap{TABLE, "ShowMap"};
};

// The program's one table; made on its first use.
wdMediaReportPanelHooks& wdGetMediaReportPanelHooks();
