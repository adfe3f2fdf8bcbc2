// sgSwitch: choosing the shown choice, and the callbacks that reach every choice.
#include "sgSwitch.h"

#include "qkMem.h"
#include "sgActionCallback.h"
#include "sgActionContext.h"
#include "sgActionDeformers.h"
#include "sgActionFindName.h"
#include "sgActionNameMap.h"

sgSwitch::~sgSwitch()
{
    // A shown choice leaves the son list as it is destroyed; the others are in none. A father taking its subtree
    // apart has already taken the switch's sons (the shown choice among them) into its own work list, and
    // destroys the shown choice itself.
    bool shownIsSon = false;
    for (uint32_t i = 0; i < GetNbSons(); ++i)
        shownIsSon = shownIsSon || GetSon(i) == m_Shown;
    qkVector<sgNode*> choices;
    choices.swap(m_Choices);
    for (sgNode* choice : choices)
        if (choice != m_Shown || shownIsSon)
            qkDELETE(choice);
    m_Shown = nullptr;
    m_Current = -1;
}

void sgSwitch::AddChoice(sgNode* node)
{
    if (node == nullptr)
        return;
    if (node == m_Shown)
    {
        // The shown choice that is added again stays one choice.
        return;
    }
    node->SetFather(nullptr);
    m_Choices.push_back(node);
}

bool sgSwitch::Select(int32_t i)
{
    if (i < -1 || i >= static_cast<int32_t>(m_Choices.size()))
        return false;
    if (i == m_Current)
        return true;
    // The choice leaves the son list and forgets the switch, so that nothing reads it as a son any more.
    if (m_Shown != nullptr)
    {
        m_Shown->SetFather(nullptr);
        m_Shown = nullptr;
    }
    m_Current = i;
    if (i >= 0)
    {
        m_Shown = m_Choices[static_cast<uint32_t>(i)];
        m_Shown->SetFather(this);
    }
    return true;
}

namespace {

template <class Action> bool TraverseChoices(sgNode* node, Action& action)
{
    const sgSwitch& choices = *static_cast<const sgSwitch*>(node);
    for (uint32_t i = 0; i < choices.GetNbChoices(); ++i)
        sgActionContext::Traverse(action, choices.GetChoice(i));
    return true;
}

} // namespace

bool sgSwitch::ActionCollect(sgNode* node, intptr_t type, intptr_t list, sgActionCallback& action)
{
    sgActionCallback::CollectByType(node, type, list, action);
    return TraverseChoices(node, action);
}

bool sgSwitch::ActionTraverseAllDeformers(sgNode* node, sgActionDeformers& action)
{
    return TraverseChoices(node, action);
}

bool sgSwitch::ActionTraverseAllNames(sgNode* node, sgActionNameMap& action)
{
    sgActionNameMap::EnterName(node, action);
    return TraverseChoices(node, action);
}

bool sgSwitch::ActionFind(sgNode* node, const qkString& name, sgActionFindName& action)
{
    if (!sgActionFindName::MatchName(node, name, action))
        return false;
    const sgSwitch& choices = *static_cast<const sgSwitch*>(node);
    for (uint32_t i = 0; i < choices.GetNbChoices(); ++i)
        sgActionFindName::MatchName(choices.GetChoice(i), name, action);
    return true;
}
