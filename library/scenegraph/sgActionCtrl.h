// sgActionCtrl: the action set of a graph engine: its culling, depth-sort, time, event and visit-all actions.
#pragma once

#include "sgActionContext.h"
#include "sgActionCulling.h"
#include "sgActionDepthSort.h"
#include "sgActionVisitAll.h"

#include <cstdint>

// The actions a graph engine draws with (culling and depth sort) and the further actions the program registers
// callbacks on (the time action, the event action and the visit-all action), all sized for the same count of node
// kinds; their callback tables are filled by the program that owns the graph (the sectors register theirs, then
// declare the inheritance, which copies what is registered).
class sgActionCtrl
{
public:
    explicit sgActionCtrl(uint32_t kindCount)
        : m_Culling(kindCount), m_DepthSort(kindCount), m_Time(kindCount), m_Event(kindCount), m_VisitAll(kindCount),
          m_Kinds(kindCount)
    {
    }

    sgActionCulling& GetCulling() { return m_Culling; }
    sgActionDepthSort& GetDepthSort() { return m_DepthSort; }
    sgActionTimeCallback& GetTimeAction() { return m_Time; }
    sgActionContext& GetEventAction() { return m_Event; }
    sgActionVisitAll& GetVisitAllAction() { return m_VisitAll; }
    uint32_t GetKindCount() const { return m_Kinds; }
    // Copies the base type's callback to the type, where it has none, in every action.
    void InheritCallback(int32_t kind, int32_t parent)
    {
        m_Culling.InheritCallback(kind, parent);
        m_DepthSort.InheritCallback(kind, parent);
        m_Time.InheritCallback(kind, parent);
        m_Event.InheritCallback(kind, parent);
        m_VisitAll.InheritCallback(kind, parent);
    }

private:
    sgActionCulling m_Culling;
    sgActionDepthSort m_DepthSort;
    sgActionTimeCallback m_Time;
    sgActionContext m_Event;
    sgActionVisitAll m_VisitAll;
    uint32_t m_Kinds;
};
