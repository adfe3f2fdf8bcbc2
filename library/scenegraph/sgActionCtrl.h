// sgActionCtrl: the action set of a graph engine, its default callbacks and the type inheritance it declares.
#pragma once

#include "sgActionCallback.h"
#include "sgActionContext.h"
#include "sgActionCulling.h"
#include "sgActionDepthSort.h"
#include "sgActionFindName.h"
#include "sgActionSpare.h"
#include "sgActionVisitAll.h"

#include <cstdint>

// The actions a graph engine draws with (culling and depth sort) and the further actions the program registers
// callbacks on (the time action, the event action, the visit-all action, the per-type callback action and the
// search by name and the spare action), all sized for the same count of node kinds. The set registers its default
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
    static constexpr int32_t s_TypeBases[][2] = {{2, 1},  {4, 1},   {5, 4},   {9, 4},  {22, 4},  {18, 4},
                                                 {11, 4}, {12, 11}, {13, 11}, {6, 1},  {10, 1},  {7, 1},
                                                 {14, 1}, {15, 14}, {16, 14}, {20, 1}, {21, 20}, {24, 1}};

private:
    sgActionCulling m_Culling;
    sgActionDepthSort m_DepthSort;
    sgActionTimeCallback m_Time;
    sgActionContext m_Event;
    sgActionVisitAll m_VisitAll;
    sgActionCallback m_Callback;
    sgActionFindName m_FindName;
    sgActionSpare m_Spare;
    uint32_t m_Kinds;
};
