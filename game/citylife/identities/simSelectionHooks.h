// simSelectionHooks: what the followed citizen asks of the interface and the roads, which are not linked to it.
#pragma once

#include "qkHook.h"

#include <cstdint>

class simCitizenIdentity;
class srdMeshSegment;

// Filled by the subsystem named beside each entry at its start and emptied when it stops; every default is the
// answer of a game without that interface.
struct simSelectionHooks
{
    static constexpr const char* TABLE = "simSelectionHooks";

    // The citizen panel: shows an identity and opens, or closes.
    qkHook<void(simCitizenIdentity* identity)> m_OpenCitizenPanel{TABLE, "OpenCitizenPanel"};
    qkHook<void()> m_CloseCitizenPanel{TABLE, "CloseCitizenPanel"};
    // The identity the citizen panel shows (null for none): the one its bookmark buttons add and remove.
    qkHook<simCitizenIdentity*()> m_GetCitizenPanelIdentity{TABLE, "GetCitizenPanelIdentity", nullptr};
    // The bookmark overlay: whether its list is visible, the identity of its pressed bookmark (null for none), and
    // its buttons back to their normal state.
    qkHook<bool()> m_IsBookmarkListVisible{TABLE, "IsBookmarkListVisible", false};
    qkHook<simCitizenIdentity*()> m_GetPressedBookmark{TABLE, "GetPressedBookmark", nullptr};
    qkHook<void()> m_ResetBookmarkButtons{TABLE, "ResetBookmarkButtons"};
    // The citizen history view: the identity it shows (null for none), whether its widget is visible, hiding it.
    qkHook<simCitizenIdentity*()> m_GetHistoryIdentity{TABLE, "GetHistoryIdentity", nullptr};
    qkHook<bool()> m_IsHistoryVisible{TABLE, "IsHistoryVisible", false};
    qkHook<void()> m_HideHistory{TABLE, "HideHistory"};
    // The entity selection is cleared.
    qkHook<void()> m_ClearEntitySelection{TABLE, "ClearEntitySelection"};
    // The roads: the distance along a segment's centre line of a point's projection, and the line's length;
    // false for a segment without centre line.
    qkHook<bool(srdMeshSegment* segment, float x, float y, float& distance, float& length)> m_ProjectOnCentreLine{
        TABLE, "ProjectOnCentreLine", false};
};

// The program's one table.
simSelectionHooks& simGetSelectionHooks();
