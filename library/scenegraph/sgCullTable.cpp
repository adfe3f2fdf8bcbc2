// sgCullTable: reading a graph's nodes into its records and keeping them true.
#include "sgCullTable.h"

#include "sgNode.h"
#include "sgRoot.h"

sgCullTable::~sgCullTable()
{
    Release();
}

sgCullTable* sgCullTable::Find(sgNode* node)
{
    if (node == nullptr)
        return nullptr;
    sgNode* top = node;
    while (top->GetFather() != nullptr)
        top = top->GetFather();
    if (top->GetType() != sgNode::Type_Root)
        return nullptr;
    sgCullTable& table = static_cast<sgRoot*>(top)->GetCullTable();
    if (table.m_Stale && table.m_ShapeChanges != table.m_ShapeChangesAsked)
    {
        table.m_ShapeChangesAsked = table.m_ShapeChanges;
        return nullptr;
    }
    table.Refresh();
    return node->m_CullTable == &table ? &table : nullptr;
}

uint32_t sgCullTable::GetSlot(const sgNode& node)
{
    return node.m_CullSlot;
}

void sgCullTable::Release()
{
    for (const sgCullRecord& record : m_Records)
        if (record.m_Node != nullptr && record.m_Node->m_CullTable == this)
            record.m_Node->m_CullTable = nullptr;
    m_Records.clear();
    m_Moved.clear();
    m_Stale = true;
}

void sgCullTable::Refresh()
{
    if (m_Stale)
    {
        Rebuild();
        return;
    }
    if (m_Moved.empty())
        return;
    // A subtree within one that moved too is written again with it; each is written from its father's world,
    // which is already true.
    for (size_t i = 0; i < m_Moved.size(); ++i)
    {
        const uint32_t slot = m_Moved[i];
        WriteWorlds(slot, m_Records[slot].m_End);
    }
    m_Moved.clear();
}

void sgCullTable::Rebuild()
{
    Release();
    ++m_Rebuilds;
    // Pre-order with a work list (sons pushed last first), so that a deep graph cannot exhaust the stack.
    m_Work.clear();
    m_Work.push_back(m_Root);
    while (!m_Work.empty())
    {
        sgNode* node = m_Work.back();
        m_Work.pop_back();
        const uint32_t slot = uint32_t(m_Records.size());
        sgCullRecord record;
        record.m_Node = node;
        record.m_Kind = node->GetType();
        record.m_PassMask = node->GetPassMask();
        record.m_Hidden = node->IsHidden();
        record.m_Drawable = node->IsDrawable();
        record.m_Father = node == m_Root ? slot : node->GetFather()->m_CullSlot;
        // The subtree's size first; its end below.
        record.m_End = 1;
        // Pre-order: the father's world matrix is already true, so the node's is written in the same visit.
        node->UpdateWorldMatrixFrom(node->GetFather());
        record.m_Position = node->GetCachedWorldMatrix().GetTranslation();
        m_Records.push_back(record);
        // A node that came from another graph leaves that graph's records, which would otherwise keep it
        // after it is destroyed.
        if (node->m_CullTable != nullptr && node->m_CullTable != this)
            node->m_CullTable->OnForgotten(node->m_CullSlot);
        node->m_CullTable = this;
        node->m_CullSlot = slot;
        for (uint32_t i = node->GetNbSons(); i > 0; --i)
            m_Work.push_back(node->GetSon(i - 1));
    }
    // Every record lies after its father's, so that walking back adds each finished subtree to its father's.
    for (size_t i = m_Records.size(); i > 1; --i)
        m_Records[m_Records[i - 1].m_Father].m_End += m_Records[i - 1].m_End;
    for (size_t i = 0; i < m_Records.size(); ++i)
        m_Records[i].m_End += uint32_t(i);
    m_Stale = false;
}

void sgCullTable::WriteWorlds(uint32_t first, uint32_t end)
{
    for (uint32_t i = first; i < end; ++i)
    {
        sgCullRecord& record = m_Records[i];
        record.m_Node->UpdateWorldMatrixFrom(record.m_Node->GetFather());
        record.m_Position = record.m_Node->GetCachedWorldMatrix().GetTranslation();
    }
}

void sgCullTable::OnMoved(uint32_t slot)
{
    if (m_Stale)
        return;
    // A graph whose nodes move and that nobody walks would list moves without end: past as many moves as
    // records, the whole tree is read again at the next walk.
    if (m_Moved.size() >= m_Records.size())
    {
        m_Moved.clear();
        m_Stale = true;
        return;
    }
    m_Moved.push_back(slot);
}

void sgCullTable::OnFlagsChanged(uint32_t slot)
{
    if (slot >= m_Records.size() || m_Records[slot].m_Node == nullptr)
        return;
    sgCullRecord& record = m_Records[slot];
    record.m_PassMask = record.m_Node->GetPassMask();
    record.m_Hidden = record.m_Node->IsHidden();
    record.m_Drawable = record.m_Node->IsDrawable();
}

void sgCullTable::OnForgotten(uint32_t slot)
{
    if (slot < m_Records.size())
        m_Records[slot].m_Node = nullptr;
    OnShapeChanged();
}
