// entPosingHooks: what placement asks of the interface, the input bindings, the carpets and the network.
#pragma once

#include "P2f.h"
#include "qkHook.h"
#include "qkVector.h"

#include <cstdint>

class entBase;
class entPosingCommand;
class proPrototype;
struct P3f;

// The construction panel, the panel manager, the input module, the yes/no box, the carpets, the camera, the
// graphics options and the command stream are built above the entities; each fills its entries here when it
// starts and empties them at its shutdown. An empty entry is reported once and gives its default, so that
// placement runs headless (tests, tools) with nothing of the interface.
struct entPosingHooks
{
    static constexpr const char* TABLE = "entPosingHooks";

    // The construction panel: its forced prototype (the first city hall) pending, clearing it, its refresh
    // of the availability, the placement-ended notice, its one-frame request flag, its housing hint widget
    // and housing flag, a localised key shown in "WID_BUILDING_IN_CONSTRUCTION_TEXT".
    qkHook<bool()> m_HasForcedPrototype{TABLE, "HasForcedPrototype", false};
    qkHook<void()> m_ClearForcedPrototype{TABLE, "ClearForcedPrototype"};
    qkHook<void()> m_UpdateAvailability{TABLE, "UpdateAvailability"};
    qkHook<void()> m_PlacementEnded{TABLE, "PlacementEnded"};
    qkHook<void()> m_ClearOneFrameRequest{TABLE, "ClearOneFrameRequest"};
    qkHook<void(bool)> m_ShowHousingHint{TABLE, "ShowHousingHint"};
    qkHook<void(bool)> m_SetHousingFlag{TABLE, "SetHousingFlag"};
    qkHook<void(const char*)> m_ShowConstructionText{TABLE, "ShowConstructionText"};
    // The panel manager: closing the open side panel, showing the main interface, the toggle button
    // "BUT_NP_TOGGLEMAININTERFACE" shown and enabled, the in-game interface refresh.
    qkHook<void()> m_CloseSidePanel{TABLE, "CloseSidePanel"};
    qkHook<void()> m_ShowMainInterface{TABLE, "ShowMainInterface"};
    qkHook<void()> m_ShowToggleMainInterface{TABLE, "ShowToggleMainInterface"};
    qkHook<void()> m_RefreshInGameInterface{TABLE, "RefreshInGameInterface"};
    // The localised text of a key (the widget manager's text table); the empty text when missing.
    qkHook<const char16_t*(const char*)> m_GetText{TABLE, "GetText", u""};
    // The ground under a screen point (the current camera's ray); false when the ray hits no terrain.
    qkHook<bool(int32_t x, int32_t y, P3f& out)> m_PickScreenPoint{TABLE, "PickScreenPoint", false};
    // The screen point of a world point (the view and projection of the current camera).
    qkHook<bool(const P3f& world, int32_t& x, int32_t& y)> m_ProjectToScreen{TABLE, "ProjectToScreen", false};
    // The shadow map is recomputed on the next frame.
    qkHook<void()> m_InvalidateShadows{TABLE, "InvalidateShadows"};
    // The media-report request object: the first city hall's report, a new entity, the housing-block flag.
    qkHook<void(const char*)> m_FileMediaReport{TABLE, "FileMediaReport"};
    qkHook<void(entBase*)> m_MediaReportNewEntity{TABLE, "MediaReportNewEntity"};
    qkHook<void()> m_MediaReportHousingBlock{TABLE, "MediaReportHousingBlock"};
    // The simulation's function scheduler is told that a prototype was placed.
    qkHook<void(proPrototype*)> m_PrototypePlaced{TABLE, "PrototypePlaced"};
    // The ground carpets: a carpet from a polygon (2-D points, count, height, motif; a handle, null: none),
    // attaching it to an entity, a footprint's corners (clears the automatic carpets under a new building),
    // the drawing flag, whether a motif is known.
    qkHook<void*(const float* xy, uint32_t count, float height, const char* motif)> m_CreateCarpet{
        TABLE, "CreateCarpet", nullptr};
    qkHook<void(void* carpet, entBase*)> m_AttachCarpet{TABLE, "AttachCarpet"};
    qkHook<void(const float* xy4)> m_ClearCarpetsUnder{TABLE, "ClearCarpetsUnder"};
    qkHook<void(bool)> m_SetCarpetDrawing{TABLE, "SetCarpetDrawing"};
    // Whether a carpet within the margin of a footprint (four corners) overlaps it.
    qkHook<bool(const float* xy4, float margin)> m_CarpetsOverlap{TABLE, "CarpetsOverlap", false};
    // A player's second account: an income booked to a category (district sales).
    qkHook<void(int32_t player, int32_t category, float amount)> m_AddToIncome{TABLE, "AddToIncome"};
    // The floating cost shown at a point.
    qkHook<void(const P3f&, float)> m_ShowFloatingCost{TABLE, "ShowFloatingCost"};
    // The forest module re-places the trees of a cell range after the heights changed.
    qkHook<void(int32_t, int32_t, int32_t, int32_t)> m_ForestRegionChanged{TABLE, "ForestRegionChanged"};
    // The terrain brush stops; the map manager's overlay marks are cleared; the building colouring's display
    // flag 1 goes off; the terrain shader refreshes.
    qkHook<void()> m_StopBrush{TABLE, "StopBrush"};
    qkHook<void()> m_ClearMapMarks{TABLE, "ClearMapMarks"};
    qkHook<void()> m_ResetBuildingColouring{TABLE, "ResetBuildingColouring"};
    qkHook<void()> m_RefreshTerrainShader{TABLE, "RefreshTerrainShader"};
    // The ground carpets' serial identifiers, which the placement command carries: a carpet's identifier (0
    // none) and the carpet of an identifier (null none).
    qkHook<uint32_t(void* carpet)> m_GetCarpetId{TABLE, "GetCarpetId", 0u};
    qkHook<void*(uint32_t id)> m_FindCarpet{TABLE, "FindCarpet", nullptr};
    // The carpet manager's enclosed-area finder: the outline of the area bounded by roads around a point and
    // its neighbour id; false when the point is in no such area.
    qkHook<bool(float x, float y, qkVector<P2f>& outline, int32_t& neighbour)> m_FindEnclosedArea{
        TABLE, "FindEnclosedArea", false};
};

// The program's one table.
entPosingHooks& entGetPosingHooks();
