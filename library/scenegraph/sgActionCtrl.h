// sgActionCtrl: the action set of a graph engine: its culling and depth-sort actions.
#pragma once

#include "sgActionContext.h"
#include "sgActionCulling.h"
#include "sgActionDepthSort.h"

#include <cstdint>

// The actions a graph engine draws with (culling and depth sort) and the two further actions the program
// registers callbacks on (the time action and the event action), all sized for the same count of node kinds; their
// callback tables are filled by the program that owns the graph (the sectors register theirs).
class sgActionCtrl
{
public:
    explicit sgActionCtrl(uint32_t kindCount)
        : m_Culling(kindCount), m_DepthSort(kindCount), m_Time(kindCount), m_Event(kindCount), m_Kinds(kindCount)
    {
    }

    sgActionCulling& GetCulling() { return m_Culling; }
    sgActionDepthSort& GetDepthSort() { return m_DepthSort; }
    sgActionTimeCallback& GetTimeAction() { return m_Time; }
    sgActionContext& GetEventAction() { return m_Event; }
    uint32_t GetKindCount() const { return m_Kinds; }
    // Makes the parent kind answer for the kind in both actions.
    void InheritCallback(int32_t kind, int32_t parent)
    {
        m_Culling.InheritCallback(kind, parent);
        m_DepthSort.InheritCallback(kind, parent);
        m_Time.InheritCallback(kind, parent);
        m_Event.InheritCallback(kind, parent);
    }

private:
    sgActionCulling m_Culling;
    sgActionDepthSort m_DepthSort;
    sgActionTimeCallback m_Time;
    sgActionContext m_Event;
    uint32_t m_Kinds;
};
