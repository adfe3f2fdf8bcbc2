// sgActionLod: the dispatch with the reference position.
#include "sgActionLod.h"

#include "sgNode.h"

bool sgActionLod::Action(sgNode* node)
{
    if (Callback callback = GetTypeCallback(node->GetType()))
        return callback(node, m_Position, m_SquaredFactor, *this);
    return true;
}
