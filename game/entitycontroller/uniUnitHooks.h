// uniUnitHooks: what the placement preview, the selection and the information display ask of the interface.
#pragma once

#include "qkHook.h"

#include <cstdint>

class entBase;
class sgNode;
class srdMeshSegment;
struct P3f;

// The game-mode panels, the building colouring, the traffic, the citizens, the sound, the end screen, the
// scene-graph pick and the city's player records are built above the entities, or reach them only through a
// table; each fills its entries here when it starts and empties them at its shutdown. An empty entry is
// reported once and gives its default, so that the unit controller runs headless with nothing of the interface.
struct uniUnitHooks
{
    static constexpr const char* TABLE = "uniUnitHooks";

    // The construction panel's demolition button is down; the game-mode interface's free-play flag.
    qkHook<bool()> m_IsDemolitionMode{TABLE, "IsDemolitionMode", false};
    qkHook<bool()> m_IsFreePlay{TABLE, "IsFreePlay", false};
    // The selection manager of the panels shows the entity's panel (none: closes them); the in-game screen
    // closes its other panels; the budget panel clears its two display flags; the panel manager closes its
    // population and selection panels; the selection manager shows a road segment, or closes every selection
    // panel; the citizen-history panel is hidden and disabled.
    qkHook<void(entBase*)> m_ShowSelection{TABLE, "ShowSelection"};
    qkHook<void()> m_CloseOtherPanels{TABLE, "CloseOtherPanels"};
    qkHook<void()> m_ClearBudgetFlags{TABLE, "ClearBudgetFlags"};
    qkHook<void()> m_ClosePopulationAndSelectionPanels{TABLE, "ClosePopulationAndSelectionPanels"};
    qkHook<void(srdMeshSegment*)> m_ShowRoadSelection{TABLE, "ShowRoadSelection"};
    qkHook<void()> m_CloseSelectionPanels{TABLE, "CloseSelectionPanels"};
    qkHook<void()> m_HideCitizenHistory{TABLE, "HideCitizenHistory"};
    // The building-colouring overlay: its enable bytes (0 and 1), and its colouring of the buildings by a
    // service kind while a prototype of that kind is placed.
    qkHook<bool(int32_t index)> m_GetBuildingColouringEnable{TABLE, "GetBuildingColouringEnable", false};
    qkHook<void(int32_t index, bool on)> m_SetBuildingColouringEnable{TABLE, "SetBuildingColouringEnable"};
    qkHook<void(int32_t kind)> m_ColourBuildingsByKind{TABLE, "ColourBuildingsByKind"};
    // The map manager marks the layer of a service kind for display (the selection's layer of interest); the
    // mark is display state, so a selection changes nothing the simulation computes or saves.
    qkHook<void(int32_t kind)> m_MarkLayerForDisplay{TABLE, "MarkLayerForDisplay"};
    // The traffic: a car or pedestrian under a screen point (its object and value), following one, the
    // followed object (-1: none); the citizen followed by the camera is released; the citizen cursor steps.
    qkHook<bool(int32_t x, int32_t y, int32_t& object, float& value)> m_PickTraffic{TABLE, "PickTraffic", false};
    qkHook<void(int32_t object, float value)> m_FollowTraffic{TABLE, "FollowTraffic"};
    qkHook<void(int32_t object)> m_SetFollowedTrafficObject{TABLE, "SetFollowedTrafficObject"};
    qkHook<void()> m_ReleaseFollowedCitizen{TABLE, "ReleaseFollowedCitizen"};
    qkHook<void(int32_t step)> m_MoveCitizenCursor{TABLE, "MoveCitizenCursor"};
    // The sound module plays a sound category of the interface.
    qkHook<void(uint32_t category)> m_PlaySoundCategory{TABLE, "PlaySoundCategory"};
    // The end screen is told the result (2 victory, -1 defeat) with its text; the game state is set.
    qkHook<void(int32_t code, const char* text)> m_EndGame{TABLE, "EndGame"};
    qkHook<void(int32_t state)> m_SetGameState{TABLE, "SetGameState"};
    // The street decoration manager makes the named decoration set the active one ("winter", "none"); a name
    // that no set has switches the active set off.
    qkHook<void(const char* name)> m_SetActiveDecorationSet{TABLE, "SetActiveDecorationSet"};
    // The sector graph module's pick along a ray (origin, direction): the node hit, or none.
    qkHook<sgNode*(const P3f& origin, const P3f& direction)> m_PickSceneNode{TABLE, "PickSceneNode", nullptr};
    // The key (a virtual key code) went down in this frame: down in the keyboard's current state, up in its
    // previous one.
    qkHook<bool(int32_t key)> m_WasKeyPressed{TABLE, "WasKeyPressed", false};
    // A player's colour (packed, alpha in the top byte); the city lists the prototype's lower-cased name among
    // the protected ones; the entity is a service building; the city's SIM/SpeedValue.
    qkHook<uint32_t(int32_t player)> m_GetPlayerColour{TABLE, "GetPlayerColour", 0xFFFFFFFFu};
    qkHook<bool(const char* name)> m_IsProtectedPrototype{TABLE, "IsProtectedPrototype", false};
    qkHook<bool(const entBase*)> m_IsServiceBuilding{TABLE, "IsServiceBuilding", false};
    qkHook<float()> m_GetSpeedValue{TABLE, "GetSpeedValue", 1.0f};
    // A sphere lies in the view volume of the graphics options' current camera.
    qkHook<bool(const P3f& centre, float radius)> m_IsInViewVolume{TABLE, "IsInViewVolume", true};
    // The selection manager shows the carpet manager's selected ground carpet, one no building laid.
    qkHook<void()> m_ShowCarpetSelection{TABLE, "ShowCarpetSelection"};
};

// The program's one table.
uniUnitHooks& uniGetUnitHooks();
