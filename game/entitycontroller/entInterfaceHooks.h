// entInterfaceHooks: what the entities ask of the selection, the information display and the terrain.
#pragma once

#include "qkHook.h"
#include "qkVector.h"

#include <cstdint>

class entBase;
class proPrototype;
class sgNode;
class srdMeshSegment;
struct P3f;
struct entPosingCarpet;

// The unit controller (selection and information display), the game-mode interface and the terrain are built
// above the entities; each fills its entries here when it starts and empties them at its shutdown. An empty
// entry is reported once and gives its default.
struct entInterfaceHooks
{
    static constexpr const char* TABLE = "entInterfaceHooks";

    // The selection: whether the entity is the selected one; forgetting it (its pointer target and the
    // selection itself); selecting an entity.
    qkHook<bool(const entBase*)> m_IsSelected{TABLE, "IsSelected", false};
    qkHook<void(entBase*)> m_Unselect{TABLE, "Unselect"};
    qkHook<void(entBase*)> m_Select{TABLE, "Select"};
    // The selected entity (null: none), for the street scenes and the placement preview's influence ring.
    qkHook<entBase*()> m_GetSelectedEntity{TABLE, "GetSelectedEntity", nullptr};
    // The information display: a model shown over an entity (a label handle, null when none), its removal,
    // the re-stacking of an entity's labels, a floating value with its colour bytes (blue, green, red, alpha)
    // and forgetting an entity.
    qkHook<void*(entBase*, const char*)> m_AttachGraphicOverEntity{TABLE, "AttachGraphicOverEntity", nullptr};
    qkHook<void(void*)> m_RemoveLabel3D{TABLE, "RemoveLabel3D"};
    qkHook<void(entBase*)> m_PlaceLabels{TABLE, "PlaceLabels"};
    qkHook<void(entBase*, float, uint32_t)> m_AddFloatingValue{TABLE, "AddFloatingValue"};
    // A floating value at a point of the world ("%.0f", nothing for 0) in its colour bytes.
    qkHook<void(const P3f& point, float value, uint32_t colour)> m_AddFloatingValueAt{TABLE, "AddFloatingValueAt"};
    qkHook<void(entBase*)> m_ForgetEntity{TABLE, "ForgetEntity"};
    // The information display makes an entity its subject, clearing the one before, and its subject (null: none).
    qkHook<void(entBase*)> m_ShowInfo{TABLE, "ShowInfo"};
    qkHook<const entBase*()> m_GetInfoSubject{TABLE, "GetInfoSubject", nullptr};
    // Placement starts placing a prototype in a mode, free of charge or not.
    qkHook<void(proPrototype*, int32_t mode, bool free)> m_StartPosing{TABLE, "StartPosing"};
    // The construction panel recomputes which of its items are available.
    qkHook<void()> m_RefreshConstructionPanel{TABLE, "RefreshConstructionPanel"};
    // The flag of the in-game screen that offers the repair of a destroyed entity.
    qkHook<bool()> m_IsRepairOfferedWhenDestroyed{TABLE, "IsRepairOfferedWhenDestroyed", false};
    // The terrain: its height at a point and its reference level (the low ground that a sight reaches).
    qkHook<float(float, float)> m_GetTerrainHeight{TABLE, "GetTerrainHeight", 0.0f};
    qkHook<float()> m_GetTerrainReferenceLevel{TABLE, "GetTerrainReferenceLevel", 0.0f};
    // The road manager: the segment nearest to a point, with the point on it and the distance measure (null:
    // none), and its re-evaluation of the roads around a building that goes.
    qkHook<srdMeshSegment*(const P3f& from, P3f& point, float& distance)> m_FindNearestRoadSegment{
        TABLE, "FindNearestRoadSegment", nullptr};
    qkHook<void(entBase*)> m_ReevaluateRoadsAround{TABLE, "ReevaluateRoadsAround"};
    // The fire particle manager: a flame emitter placed on a building with an intensity (null: none), its
    // intensity, and its return; the burnt state of a graphic object's materials.
    qkHook<void*(entBase*, float intensity)> m_TakeFireEmitter{TABLE, "TakeFireEmitter", nullptr};
    qkHook<void(void* emitter, float intensity)> m_SetFireIntensity{TABLE, "SetFireIntensity"};
    qkHook<void(void* emitter)> m_GiveBackFireEmitter{TABLE, "GiveBackFireEmitter"};
    qkHook<void(sgNode* graphic, bool burnt)> m_SetBurntMaterials{TABLE, "SetBurntMaterials"};
    // The fire module cools a building down after its fire stopped; the saynetes, the building colours and
    // the media reports are told of a new fire.
    qkHook<void(entBase*)> m_CoolDown{TABLE, "CoolDown"};
    qkHook<void(entBase*)> m_OnFireStarted{TABLE, "OnFireStarted"};
    // The ground carpet of a building's footprint (a handle, null: none) and its release; the terrain's marks
    // under a footprint rectangle (corners, value).
    qkHook<void*(entBase*, const P3f* corners, float height)> m_CreateGroundCarpet{TABLE, "CreateGroundCarpet",
                                                                                   nullptr};
    qkHook<void(void* carpet)> m_ReleaseGroundCarpet{TABLE, "ReleaseGroundCarpet"};
    // Whether the carpet is one that a building laid under its own footprint (not a field it was placed on).
    qkHook<bool(const void* carpet)> m_IsBuildingCarpet{TABLE, "IsBuildingCarpet", true};
    qkHook<void(const P3f* corners, uint8_t value)> m_MarkTerrain{TABLE, "MarkTerrain"};
    // The game-mode interface's town panel is told that the city hall's look changed (its refresh flag cleared).
    qkHook<void()> m_ClearTownPanelRefresh{TABLE, "ClearTownPanelRefresh"};
    // The ground carpets whose area meets the rectangle (min x, min y, max x, max y), appended as the placement
    // tests see them; the game-mode interface's selected building prototype, and the game's unrestricted flag.
    qkHook<void(float, float, float, float, qkVector<entPosingCarpet>& out)> m_GetCarpetsInRect{TABLE,
                                                                                                "GetCarpetsInRect"};
    qkHook<bool()> m_HasSelectedBuildingPrototype{TABLE, "HasSelectedBuildingPrototype", false};
    qkHook<bool()> m_IsGameUnrestricted{TABLE, "IsGameUnrestricted", false};
    // The game-mode interface's selection panels forget an entity the manager removes from the world.
    qkHook<void(entBase*)> m_ForgetRemovedEntity{TABLE, "ForgetRemovedEntity"};
};

// The program's one table.
entInterfaceHooks& entGetInterfaceHooks();
