// proDummyGraph: the scene-graph group of one prototype's dummies.
#include "proDummyGraph.h"

#include "qkMem.h"
#include "qmMatrix.h"
#include "sgActionContext.h"

void proDummyGraph::AddDummy(sgNode* node)
{
    // This test must precede the name search: a node that is already a son would match its own
    // name there and be deleted.
    if (node == nullptr || node->GetFather() == this)
        return;
    for (uint32_t i = 0; i < GetNbSons(); ++i)
        if (GetSon(i)->GetName() == node->GetName())
        {
            qkDELETE(node);
            return;
        }
    node->SetFather(this);
}

void proDummyGraph::SetMatrixFrom(const sgNode& node)
{
    qmMatrix world;
    world.Copy(node.GetLocalMatrix());
    // Each father's matrix is multiplied on the left, from the nearest up to the root. The result
    // goes into the local matrix, so it is the group's world matrix only while no father moves the
    // group.
    for (const sgNode* father = node.GetFather(); father != nullptr; father = father->GetFather())
        world.SetProduct(father->GetLocalMatrix(), world);
    SetLocalMatrix(world);
}

bool proDummyGraph::RunAction(sgActionContext& action)
{
    return action.Visit(this);
}

void proDummyGraph::RunAction(sgIAction& action)
{
    sgActionContext::Traverse(action, this);
}
