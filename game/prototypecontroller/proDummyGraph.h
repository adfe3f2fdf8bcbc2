// proDummyGraph: the scene-graph group that keeps the dummies of one prototype's model.
#pragma once

#include "sgNode.h"

class sgActionContext;
class sgIAction;

// A group node with no fields of its own whose sons are copies of the dummy nodes of one prototype's model, at
// most one son per dummy name. Its prototype makes it on first request and destroys it with itself; the
// sector graphics fill it and walk it.
class proDummyGraph : public sgNode
{
public:
    proDummyGraph() = default;

    const char* GetClassName() const override { return "proDummyGraph"; }

    // Takes the node over. A node whose name (without regard to case; two empty names are equal) is already
    // the name of a son is deleted, and the graph keeps its son. A node that is already a son of the graph
    // changes nothing and stays alive.
    void AddDummy(sgNode* node);
    // The group's local matrix becomes the node's world matrix (the product of its own and its fathers' local
    // matrices).
    void SetMatrixFrom(const sgNode& node);
    // Runs an action over the group, the group as the walk's root: a per-type action within its current run
    // (false once the run is stopped), or an action of the interface in a walk of its own.
    bool RunAction(sgActionContext& action);
    void RunAction(sgIAction& action);
};
