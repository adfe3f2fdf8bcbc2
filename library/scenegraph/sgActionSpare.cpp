// sgActionSpare: the plain per-type dispatch.
#include "sgActionSpare.h"

#include "sgNode.h"

bool sgActionSpare::Action(sgNode* node)
{
    if (Callback callback = GetTypeCallback(node->GetType()))
        return callback(node, *this);
    return true;
}
