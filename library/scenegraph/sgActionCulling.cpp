// sgActionCulling: the culling walk.
#include "sgActionCulling.h"

#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qmMatrix.h"
#include "sgActionContext.h"
#include "sgActionDepthSort.h"
#include "sgCullTable.h"
#include "sgNode.h"
#include "sgPriorityList.h"

sgActionCulling::sgActionCulling(uint32_t kindCount)
    : m_Callbacks(kindCount), m_WalkList(qkNEW(sgNode::s_MemCategory, sgPriorityList))
{
}

sgActionCulling::~sgActionCulling()
{
    qkDELETE(m_WalkList);
}

bool sgActionCulling::Action(float& priority, sgNode* node)
{
    qkPROBASE_SCOPE("sgActionCulling::Action");
    const bool trace = sgActionContext::IsTraceOn();
    if (trace)
    {
        qkREPORT(qkERR_TRACE, "%sActionCulling. Node = '%s'(%s)", sgActionContext::GetIndentText(),
                 node->GetName().c_str(), node->GetClassName());
        sgActionContext::CountAction();
    }
    Callback callback = m_Callbacks.GetTypeCallback(node->GetType());
    if (callback == nullptr)
    {
        if (trace)
            qkREPORT(qkERR_TRACE, "%sActionCulling. No action found. Continue", sgActionContext::GetIndentText());
        return true;
    }
    // The callbacks read world positions: the node's world matrix is brought up to date first.
    node->GetWorldMatrix();
    ++m_Tested;
    bool result;
    {
        qkPROBASE_SCOPE("FunctionCall");
        result = callback(node, m_Context, *this, m_List != nullptr ? *m_List : *m_WalkList);
    }
    if (result && m_DepthSort != nullptr)
        m_DepthSort->Action(priority, node);
    else
        priority = -1.0f;
    return result;
}

void sgActionCulling::AddSubtree(sgNode* node)
{
    if (m_DepthSort != nullptr && m_List != nullptr && node != nullptr)
        m_List->Visit(*m_DepthSort, node);
}

void sgActionCulling::Traverse(sgNode* start, const qmFrustum& volume)
{
    m_Collected.clear();
    m_CollectedSlots.clear();
    m_Table = nullptr;
    m_Tested = 0;
    if (start == nullptr)
        return;
    // A traced walk visits the nodes themselves, so that each one it handles gives its line.
    if (sgCullTable* table = sgActionContext::IsTraceOn() ? nullptr : sgCullTable::Find(start))
    {
        if (TraverseTable(*table, start, volume))
        {
            m_Table = table;
            m_Reading = table->GetRebuildCount();
            return;
        }
        m_Collected.clear();
        m_CollectedSlots.clear();
        m_Tested = 0;
    }
    TraverseNodes(start, volume);
}

bool sgActionCulling::TraverseTable(sgCullTable& table, sgNode* start, const qmFrustum& volume)
{
    const qkVector<sgCullRecord>& records = table.GetRecords();
    const uint32_t first = sgCullTable::GetSlot(*start);
    const uint32_t end = records[first].m_End;
    // Only the nodes whose kind has a callback are visited, and they lie scattered over the heap: each is asked
    // for a few records ahead of its turn (one the walk then steps over costs only the fetch).
    constexpr uint32_t ahead = 8;
    for (uint32_t i = first; i < end;)
    {
        if (i + ahead < end)
        {
            const sgCullRecord& next = records[i + ahead];
            if (m_Callbacks.GetTypeCallback(next.m_Kind) != nullptr)
                sgCullTable::PrefetchNode(next.m_Node);
        }
        const sgCullRecord& record = records[i];
        bool seen = true;
        if (Callback callback = m_Callbacks.GetTypeCallback(record.m_Kind))
        {
            ++m_Tested;
            const bool entered = callback(record.m_Node, volume, *this, m_List != nullptr ? *m_List : *m_WalkList);
            // A callback may move, hide or show the nodes below it (the level-of-detail choices do): their
            // records are written before they are read. One that attaches or detaches nodes ends this walk.
            if (table.IsStale())
                return false;
            table.Refresh();
            if (!entered)
            {
                i = record.m_End;
                continue;
            }
            seen = m_Seen == nullptr || !record.m_Drawable || m_Seen(record.m_Node);
        }
        else if (record.m_Hidden)
        {
            i = record.m_End;
            continue;
        }
        if (record.m_Drawable && seen)
        {
            m_Collected.push_back(record.m_Node);
            m_CollectedSlots.push_back(i);
        }
        ++i;
    }
    return true;
}

void sgActionCulling::TraverseNodes(sgNode* start, const qmFrustum& volume)
{ // The father's world matrix is the start of the walk's chain; a walk from the root has none.
    if (sgNode* father = start->GetFather())
    {
        father->UpdateWorldMatrix(father->GetFather() != nullptr ? father->GetFather()->GetWorldMatrix() : qmMatrix());
    }
    // A work list rather than recursion, so that a deep graph cannot exhaust the stack. Sons are pushed last
    // first, so that they are visited in their order.
    const bool trace = sgActionContext::IsTraceOn();
    m_Work.clear();
    m_Work.push_back(start);
    m_Depths.clear();
    if (trace)
        m_Depths.push_back(0);
    while (!m_Work.empty())
    {
        sgNode* node = m_Work.back();
        m_Work.pop_back();
        uint32_t depth = 0;
        if (trace)
        {
            depth = m_Depths.back();
            m_Depths.pop_back();
            qkREPORT(qkERR_TRACE, "%sActionCulling. Node = '%s'(%s)", sgActionContext::GetIndentText(depth),
                     node->GetName().c_str(), node->GetClassName());
            sgActionContext::CountAction();
        }
        node->UpdateWorldMatrixFrom(node->GetFather());
        Callback callback = m_Callbacks.GetTypeCallback(node->GetType());
        if (trace && callback == nullptr)
            qkREPORT(qkERR_TRACE, "%sActionCulling. No action found. Continue", sgActionContext::GetIndentText(depth));
        bool seen = true;
        if (callback != nullptr)
        {
            ++m_Tested;
            if (!callback(node, volume, *this, m_List != nullptr ? *m_List : *m_WalkList))
                continue;
            seen = m_Seen == nullptr || !node->IsDrawable() || m_Seen(node);
        }
        else if (node->IsHidden())
            continue;
        if (node->IsDrawable() && seen)
            m_Collected.push_back(node);
        // The walk is bound by the memory of nodes scattered over the heap: each son is fetched while the
        // nodes before it are visited.
        for (uint32_t i = node->GetNbSons(); i > 0; --i)
        {
            sgNode* son = node->GetSon(i - 1);
            const char* bytes = reinterpret_cast<const char*>(son);
            __builtin_prefetch(bytes);
            __builtin_prefetch(bytes + 64);
            __builtin_prefetch(bytes + 128);
            m_Work.push_back(son);
            if (trace)
                m_Depths.push_back(depth + 1);
        }
    }
}
