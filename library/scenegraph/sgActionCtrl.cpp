// sgActionCtrl: making the action set, its default callbacks and the declared type bases.
#include "sgActionCtrl.h"

#include "sgNode.h"

sgActionCtrl::sgActionCtrl(uint32_t kindCount)
    : m_Culling(kindCount), m_DepthSort(kindCount), m_Time(kindCount), m_Event(kindCount), m_VisitAll(kindCount),
      m_Callback(kindCount), m_FindName(kindCount), m_Spare(kindCount), m_Kinds(kindCount)
{
    // A derived set adds its own in its constructor, after these.
    sgActionCtrl::RegisterDefaultCallbacks();
    sgActionCtrl::DeclareTypeInheritance();
}

void sgActionCtrl::InheritCallback(int32_t kind, int32_t parent)
{
    m_Culling.InheritCallback(kind, parent);
    m_DepthSort.InheritCallback(kind, parent);
    m_Time.InheritCallback(kind, parent);
    m_Event.InheritCallback(kind, parent);
    m_VisitAll.InheritCallback(kind, parent);
    m_Callback.InheritCallback(kind, parent);
    m_FindName.InheritCallback(kind, parent);
    m_Spare.InheritCallback(kind, parent);
}

void sgActionCtrl::RegisterDefaultCallbacks()
{
    m_Callback.SetTypeCallback(sgNode::Type_Node, &sgActionCallback::CollectByType);
    m_FindName.SetTypeCallback(sgNode::Type_Node, &sgActionFindName::MatchName);
}

void sgActionCtrl::DeclareTypeInheritance()
{
    for (const auto& pair : s_TypeBases)
        InheritCallback(pair[0], pair[1]);
}
