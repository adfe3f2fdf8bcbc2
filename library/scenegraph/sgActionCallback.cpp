// sgActionCallback: the dispatch with the user arguments, and collecting nodes by type.
#include "sgActionCallback.h"

#include "sgNode.h"

bool sgActionCallback::Action(sgNode* node)
{
    if (Callback callback = GetTypeCallback(node->GetType()))
        return callback(node, m_User1, m_User2, *this);
    return true;
}

bool sgActionCallback::CollectByType(sgNode* node, intptr_t user1, intptr_t user2, sgActionCallback&)
{
    if (intptr_t(node->GetType()) == user1 && user2 != 0)
        reinterpret_cast<NodeList*>(user2)->push_back(node);
    return true;
}
