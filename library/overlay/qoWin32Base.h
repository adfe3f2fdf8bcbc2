// qoWin32Base: the base of the window objects, a node of the window manager's object tree.
#pragma once

#include "qkTreeNode.h"

// A node of the window manager's object tree with its list of attached objects (the node's children). Its
// query (IsTreeNode) answers true; Destroy and the destructor empty the list without deleting the attached
// objects, which the tree owns.
class qoWin32Base : public qkTreeNode
{
public:
    qoWin32Base() = default;
    ~qoWin32Base() override;
    virtual void Destroy();
};
