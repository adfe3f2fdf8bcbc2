// CustomizeMeshes: the walk over the meshes of a customization part's graphic.
#pragma once

#include "qkVector.h"
#include "sgMesh.h"
#include "sgNode.h"

// Every mesh of the subtree, its root included; a work list rather than recursion.
template <class F> void CustomizeForEachMesh(sgNode* root, F&& visit)
{
    if (root == nullptr)
        return;
    qkVector<sgNode*> work;
    work.push_back(root);
    while (!work.empty())
    {
        sgNode* node = work.back();
        work.pop_back();
        if (node->IsType(sgNode::Type_Mesh))
            visit(*static_cast<sgMesh*>(node));
        for (uint32_t i = 0; i < node->GetNbSons(); ++i)
            work.push_back(node->GetSon(i));
    }
}
