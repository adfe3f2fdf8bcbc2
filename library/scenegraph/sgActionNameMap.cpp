// sgActionNameMap: entering named nodes.
#include "sgActionNameMap.h"

// Gives a named node its map entry and answers true in every case, so no subtree is pruned.
bool sgActionNameMap::EnterName(sgNode* node, sgActionNameMap& action)
{
    if (action.m_Map != nullptr && node->HasName() && !node->GetName().IsEmpty())
        action.m_Map->FindOrInsert(node->GetName())->m_Value = node;
    return true;
}
