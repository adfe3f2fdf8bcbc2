// sgActionFindName: the dispatch with the searched name, and the match of a node's name.
#include "sgActionFindName.h"

#include "qkCString.h"
#include "sgNode.h"

bool sgActionFindName::Action(sgNode* node)
{
    if (Callback callback = GetTypeCallback(node->GetType()))
        return callback(node, m_Name, *this);
    return true;
}

bool sgActionFindName::MatchName(sgNode* node, const qkString& name, sgActionFindName& action)
{
    // Both empty, or equal ignoring case (an empty text compares equal only to another).
    if (qkStrICmp(name.c_str(), node->GetName().c_str()) != 0)
        return true;
    action.SetResult(node);
    return false;
}
