// sgIAction: the interfaces of scene-graph actions: one node handled at a time, and the priority actions.
#pragma once

#include <cstdint>

class sgNode;

// An action is applied to each node of a subtree, depth first; Action answers whether the walk goes below the
// node. InheritCallback copies the callback of the base type to the type when the type has none.
class sgIAction
{
public:
    virtual bool Action(sgNode* node) = 0;
    virtual void InheritCallback(int32_t type, int32_t baseType) = 0;
    virtual ~sgIAction() = default;
};

// The base of the ordinary per-type actions.
class sgIActionType : public sgIAction
{
};

// The base of the action that descends into every node whatever its callback answers.
class sgIActionVisitAll : public sgIAction
{
};

// An action that also writes a priority for each node (the culling and depth-sort actions), which the priority
// list evaluates. Its plain Action must not be used: it reports the wrong overload and answers true.
class sgIActionPriority : public sgIAction
{
public:
    bool Action(sgNode* node) override;
    virtual bool Action(float& priority, sgNode* node) = 0;
};
