// sgSwitch: a node holding alternative subtrees, its choices, of which at most one is its son at a time.
#pragma once

#include "qkVector.h"
#include "sgNode.h"

#include <cstdint>

class qkString;
class sgActionCallback;
class sgActionDeformers;
class sgActionFindName;
class sgActionNameMap;

// Only the shown choice is in the switch's son list, so every ordinary pass sees only it; the other choices
// are owned by the switch and in no son list. The passes that must reach every choice (collecting by type,
// deformers, the name map, the search by name) have switch callbacks of their own.
class sgSwitch : public sgNode
{
public:
    sgSwitch() = default;
    // Destroys every choice, shown or not.
    ~sgSwitch() override;

    int32_t GetType() const override { return Type_Switch; }
    bool IsType(int32_t type) const override { return type == Type_Switch || sgNode::IsType(type); }
    const char* GetClassName() const override { return "sgSwitch"; }

    // The node leaves its father and joins the choices, not shown.
    void AddChoice(sgNode* node);
    uint32_t GetNbChoices() const { return static_cast<uint32_t>(m_Choices.size()); }
    // i below the count.
    sgNode* GetChoice(uint32_t i) const { return m_Choices[i]; }
    sgNode* GetCurrentChoice() const { return m_Shown; }
    int32_t GetCurrentIndex() const { return m_Current; }
    // Shows choice i (-1: none) as the switch's last son; the index already shown changes nothing. An index
    // outside -1 .. count - 1 is refused (false).
    bool Select(int32_t i);

    // Collecting by type: the switch itself when it is of the wanted type, then every choice's subtree with the
    // same action (the walk then also enters the shown choice as a son, which is so visited twice).
    static bool ActionCollect(sgNode* node, intptr_t type, intptr_t list, sgActionCallback& action);
    // The deformer and name-map actions walk every choice's subtree.
    static bool ActionTraverseAllDeformers(sgNode* node, sgActionDeformers& action);
    static bool ActionTraverseAllNames(sgNode* node, sgActionNameMap& action);
    // Search by name: the switch itself, else each choice node itself (not below it).
    static bool ActionFind(sgNode* node, const qkString& name, sgActionFindName& action);

private:
    int32_t m_Current = -1;
    qkVector<sgNode*> m_Choices;
    sgNode* m_Shown = nullptr;
};
