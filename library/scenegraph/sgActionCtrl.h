// sgActionCtrl: the action set of a graph engine, its default callbacks and the type inheritance it declares.
#pragma once

#include "sgActionActor.h"
#include "sgActionBoneNames.h"
#include "sgActionCallback.h"
#include "sgActionClearLightset.h"
#include "sgActionContext.h"
#include "sgActionCulling.h"
#include "sgActionDebugDraw.h"
#include "sgActionDeformers.h"
#include "sgActionDepthSort.h"
#include "sgActionFindName.h"
#include "sgActionLightset.h"
#include "sgActionLod.h"
#include "sgActionModifier.h"
#include "sgActionNameMap.h"
#include "sgActionPicking.h"
#include "sgActionRender.h"
#include "sgActionSpare.h"
#include "sgActionVisitAll.h"

#include <cstdint>

// The actions a graph engine runs (deformers, culling, depth sort, modifiers, actors, render, debug draw, the
// per-type callback, search by name, name map, light sets and their clearing, picking, time, levels of detail
// and bone names), the spare and visit-all actions left to callers, and the program's event action, all sized
// for the same count of node kinds. The set registers its default
// callbacks, then declares the base type inheritance, which copies them to the derived types; the program that owns the
// graph registers its own callbacks afterwards and declares its own types' bases (a declaration copies what is
// registered at that moment).
class sgActionCtrl
{
public:
    explicit sgActionCtrl(uint32_t kindCount);
    virtual ~sgActionCtrl() = default;
    sgActionCtrl(const sgActionCtrl&) = delete;
    sgActionCtrl& operator=(const sgActionCtrl&) = delete;

    sgActionDeformers& GetDeformers() { return m_Deformers; }
    sgActionModifier& GetModifier() { return m_Modifier; }
    sgActionActor& GetActorAction() { return m_Actor; }
    sgActionRender& GetRender() { return m_Render; }
    sgActionDebugDraw& GetDebugDraw() { return m_DebugDraw; }
    sgActionNameMap& GetNameMap() { return m_NameMap; }
    sgActionLightset& GetLightset() { return m_Lightset; }
    sgActionClearLightset& GetClearLightset() { return m_ClearLightset; }
    sgActionPicking& GetPicking() { return m_Picking; }
    sgActionLod& GetLod() { return m_Lod; }
    sgActionBoneNames& GetBoneNames() { return m_BoneNames; }
    // The actions of the interface, in member order (the culling and depth-sort actions among them once they
    // are priority actions), which InheritCallback declares on.
    const qkVector<sgIAction*>& GetActions() const { return m_List; }
    sgActionCulling& GetCulling() { return m_Culling; }
    sgActionDepthSort& GetDepthSort() { return m_DepthSort; }
    sgActionTimeCallback& GetTimeAction() { return m_Time; }
    sgActionContext& GetEventAction() { return m_Event; }
    sgActionVisitAll& GetVisitAllAction() { return m_VisitAll; }
    sgActionCallback& GetCallbackAction() { return m_Callback; }
    sgActionFindName& GetFindNameAction() { return m_FindName; }
    sgActionSpare& GetSpareAction() { return m_Spare; }
    uint32_t GetKindCount() const { return m_Kinds; }
    // Copies the base type's callback to the type, where it has none, in every action.
    void InheritCallback(int32_t kind, int32_t parent);

    // The callbacks the set gives the node types of the scene graph itself.
    virtual void RegisterDefaultCallbacks();
    // The bases of the scene graph's own node types, declared on every action in this order.
    virtual void DeclareTypeInheritance();

    // The base type pairs (type, base) the set declares, in order.
    // The node-kind libraries above the scene graph add the default callbacks of their kinds to every action set
    // through a registrar, called by RegisterDefaultCallbacks after the set's own (each function once).
    using Registrar = void (*)(sgActionCtrl& actions);
    static void AddDefaultRegistrar(Registrar registrar);

    static constexpr int32_t s_TypeBases[][2] = {{2, 1},  {4, 1},   {5, 4},   {9, 4},  {22, 4},  {18, 4},
                                                 {11, 4}, {12, 11}, {13, 11}, {6, 1},  {10, 1},  {7, 1},
                                                 {14, 1}, {15, 14}, {16, 14}, {20, 1}, {21, 20}, {24, 1}};

private:
    qkVector<sgIAction*> m_List;
    sgActionDeformers m_Deformers;
    sgActionCulling m_Culling;
    sgActionSpare m_Spare;
    sgActionDepthSort m_DepthSort;
    sgActionModifier m_Modifier;
    sgActionActor m_Actor;
    sgActionVisitAll m_VisitAll;
    sgActionRender m_Render;
    sgActionDebugDraw m_DebugDraw;
    sgActionCallback m_Callback;
    sgActionFindName m_FindName;
    sgActionNameMap m_NameMap;
    sgActionLightset m_Lightset;
    sgActionClearLightset m_ClearLightset;
    sgActionPicking m_Picking;
    sgActionTimeCallback m_Time;
    sgActionLod m_Lod;
    sgActionBoneNames m_BoneNames;
    sgActionContext m_Event;
    uint32_t m_Kinds;
};
