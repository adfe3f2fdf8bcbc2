// qscgNodeFinder: the node matcher of the scene-graph script functions and the pre-order search it drives.
#pragma once

#include "qkString.h"

#include <cstdint>

class sgNode;

// Matches a node by name (without regard to case) and, with the type flag set, by node type id too; keeps
// the node found.
class qscgNodeFinder
{
public:
    qscgNodeFinder(const qkString& name, bool typeFlag = false, int32_t type = 0)
        : m_TypeFlag(typeFlag), m_Type(type), m_Name(name)
    {
    }

    bool Matches(const sgNode& node) const;

    bool m_TypeFlag;
    int32_t m_Type;
    qkString m_Name;
    // Compared with the node's class name for the type id 3 with the type flag set.
    qkString m_SecondName;
    sgNode* m_Found = nullptr;
};

// Depth-first pre-order search from the node: the node itself first, then each son in son order; the first
// match ends the search and the finder keeps it. False when nothing matched.
bool qscgFindNode(qscgNodeFinder& finder, sgNode* node);
