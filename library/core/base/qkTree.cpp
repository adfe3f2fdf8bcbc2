// qkTree: registration of tree nodes under identifiers and their deletion all at once.
#include "qkTree.h"

#include "qkMem.h"
#include "qkReportError.h"
#include "qkTreeNode.h"

#include <new>

qkTree::~qkTree()
{
    if (m_Counter != 0 || !m_Nodes.empty())
        Clear();
}

void qkTree::Clear()
{
    // Deleting from the highest identifier down; each node's destructor only empties its own list, so the
    // order does not matter for safety, only for the order in which derived destructors run.
    for (auto it = m_Nodes.rbegin(); it != m_Nodes.rend(); ++it)
    {
        qkTreeNode* node = it->second;
        // The memory manager knows the block by the most derived object's address.
        void* block = dynamic_cast<void*>(node);
        node->~qkTreeNode();
        qkMem::Get()->Free(block, qkMEM_KIND_OBJECT, qkMEM_FILE, __LINE__);
    }
    m_Nodes.clear();
    m_Counter = 0;
}

int32_t qkTree::AddNode(qkTreeNode* parent, qkTreeNode* node, uint16_t tag)
{
    if (node == nullptr)
        return -1;
    const uint32_t counter = m_Counter + 1;
    const uint32_t id = static_cast<uint32_t>(tag) * 65536u + counter;
    // A counter past 16 bits would reach into the tag's bits and give one identifier to two nodes, and
    // tag 0xFFFF with counter 0xFFFF would give the failure value itself.
    if (counter > MaxCounter || id == 0xFFFFFFFFu)
    {
        qkREPORT(qkERR_WARNING, "qkTree::AddNode -> no identifier left for tag %u (%u nodes added)",
                 static_cast<uint32_t>(tag), m_Counter);
        return -1;
    }
    const int32_t key = static_cast<int32_t>(id);
    try
    {
        NodeMap::iterator entry = m_Nodes.emplace(key, node).first;
        if (parent != nullptr)
        {
            try
            {
                parent->m_Children.push_back(node);
            }
            catch (const std::bad_alloc&)
            {
                m_Nodes.erase(entry);
                return -1;
            }
            node->m_Parent = parent;
        }
    }
    catch (const std::bad_alloc&)
    {
        return -1;
    }
    m_Counter = counter;
    return key;
}

int32_t qkTree::AddNew(qkTreeNode* parent)
{
    qkTreeNode* node = qkNEW(qkMEM_CAT_TREE, qkTreeNode);
    if (node == nullptr)
        return -1;
    const int32_t id = AddNode(parent, node, 0);
    if (id == -1)
        qkDELETE(node);
    return id;
}

qkTreeNode* qkTree::GetNode(int32_t id) const
{
    const NodeMap::const_iterator found = m_Nodes.find(id);
    return found != m_Nodes.end() ? found->second : nullptr;
}
