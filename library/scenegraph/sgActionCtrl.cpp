// sgActionCtrl: making the action set, its default callbacks and the declared type bases.
#include "sgActionCtrl.h"

#include "qkReportError.h"
#include "sgLod.h"
#include "sgNode.h"
#include "sgSwitch.h"

namespace {

constexpr uint32_t s_MaxRegistrars = 8;
sgActionCtrl::Registrar s_Registrars[s_MaxRegistrars] = {};
uint32_t s_RegistrarCount = 0;

} // namespace

void sgActionCtrl::AddDefaultRegistrar(Registrar registrar)
{
    if (registrar == nullptr)
        return;
    for (uint32_t i = 0; i < s_RegistrarCount; ++i)
        if (s_Registrars[i] == registrar)
            return;
    if (s_RegistrarCount == s_MaxRegistrars)
    {
        qkREPORT(qkERR_FAILED, "sgActionCtrl: no room for another registrar of default callbacks");
        return;
    }
    s_Registrars[s_RegistrarCount++] = registrar;
}

sgActionCtrl::sgActionCtrl(uint32_t kindCount)
    : m_Deformers(kindCount), m_Culling(kindCount), m_Spare(kindCount), m_DepthSort(kindCount), m_Modifier(kindCount),
      m_Actor(kindCount), m_VisitAll(kindCount), m_Render(kindCount), m_DebugDraw(kindCount), m_Callback(kindCount),
      m_FindName(kindCount), m_NameMap(kindCount), m_Lightset(kindCount), m_ClearLightset(kindCount),
      m_Picking(kindCount), m_Time(kindCount), m_Lod(kindCount), m_BoneNames(kindCount), m_Event(kindCount),
      m_Kinds(kindCount)
{
    // The actions of the interface in member order.
    m_List = {&m_Deformers, &m_Culling,       &m_Spare,     &m_DepthSort, &m_Modifier, &m_Actor,
              &m_VisitAll,  &m_Render,        &m_DebugDraw, &m_Callback,  &m_FindName, &m_NameMap,
              &m_Lightset,  &m_ClearLightset, &m_Picking,   &m_Lod,       &m_BoneNames};
    // A derived set adds its own in its constructor, after these.
    sgActionCtrl::RegisterDefaultCallbacks();
    sgActionCtrl::DeclareTypeInheritance();
}

void sgActionCtrl::InheritCallback(int32_t kind, int32_t parent)
{
    for (sgIAction* action : m_List)
        action->InheritCallback(kind, parent);
    // The time and event actions walk through the program's own context.
    m_Time.InheritCallback(kind, parent);
    m_Event.InheritCallback(kind, parent);
}

void sgActionCtrl::RegisterDefaultCallbacks()
{
    m_Callback.SetTypeCallback(sgNode::Type_Node, &sgActionCallback::CollectByType);
    m_FindName.SetTypeCallback(sgNode::Type_Node, &sgActionFindName::MatchName);
    m_NameMap.SetTypeCallback(sgNode::Type_Node, &sgActionNameMap::EnterName);
    m_Render.SetTypeCallback(sgNode::Type_Graphic, &sgActionRender::DrawVisible);
    m_BoneNames.RegisterTypeCallback(sgNode::Type_Graphic, &sgActionBoneNames::CollectGraphic);
    m_BoneNames.RegisterTypeCallback(sgNode::Type_Actor, &sgActionBoneNames::PassActor);
    // The passes that must reach every choice of a switch, not only the shown one; the level-of-detail nodes
    // inherit them.
    m_Callback.SetTypeCallback(sgNode::Type_Switch, &sgSwitch::ActionCollect);
    m_Deformers.SetTypeCallback(sgNode::Type_Switch, &sgSwitch::ActionTraverseAllDeformers);
    m_NameMap.SetTypeCallback(sgNode::Type_Switch, &sgSwitch::ActionTraverseAllNames);
    m_FindName.SetTypeCallback(sgNode::Type_Switch, &sgSwitch::ActionFind);
    m_Lod.SetTypeCallback(sgNode::Type_Lod, &sgLod::ActionSelectLevel);
    for (uint32_t i = 0; i < s_RegistrarCount; ++i)
        s_Registrars[i](*this);
}

void sgActionCtrl::DeclareTypeInheritance()
{
    for (const auto& pair : s_TypeBases)
        InheritCallback(pair[0], pair[1]);
}
