// sgActionVisitAll: the dispatch that always goes on into the sons.
#include "sgActionVisitAll.h"

#include "sgNode.h"

bool sgActionVisitAll::Action(sgNode* node)
{
    if (Callback callback = GetTypeCallback(node->GetType()))
        callback(node, *this);
    return true;
}
