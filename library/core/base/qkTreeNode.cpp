// qkTreeNode: the node base of the generic tree.
#include "qkTreeNode.h"

qkTreeNode::~qkTreeNode()
{
    ClearChildren();
}

bool qkTreeNode::IsTreeNode() const
{
    return true;
}

void qkTreeNode::ClearChildren()
{
    m_Children.clear();
}
