// sgActionPicking: the dispatch with the query, its trace, its walk and the hits.
#include "sgActionPicking.h"

#include "qkProbase.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "sgActionContext.h"
#include "sgCullTable.h"
#include "sgNode.h"

#include <cmath>

// Carries a pick ray through a subtree by handing nodes to the pick callbacks of their types. Walk
// picks one of three routes: the traversal that calls Action for each node, the graph's cull
// records, or a work list of its own. The routes share the callbacks and the rule that a false
// answer skips the subtree below. Callbacks report through AddHit, which needs the query and hit
// list that SetQuery stored beforehand.
bool sgActionPicking::Action(sgNode* node)
{
    qkPROBASE_SCOPE("sgActionPicking::Action");
    const bool trace = sgActionContext::IsTraceOn();
    if (trace)
    {
        qkREPORT(qkERR_TRACE, "%sActionPicking. Node = '%s'(%s)", sgActionContext::GetIndentText(),
                 node->GetName().c_str(), node->GetClassName());
        sgActionContext::CountAction();
    }
    Callback callback = m_Callbacks.GetTypeCallback(node->GetType());
    if (callback == nullptr || m_Query == nullptr)
    {
        if (trace)
            qkREPORT(qkERR_TRACE, "%sActionPicking. No action found. Continue", sgActionContext::GetIndentText());
        return true;
    }
    qkPROBASE_SCOPE("FunctionCall");
    return callback(node, *m_Query, *this);
}

void sgActionPicking::AddHit(sgNode* node, const P3f& point, const P3f& normal)
{
    if (m_Hits == nullptr || m_Query == nullptr)
        return;
    const P3f d = point - m_Query->m_Origin;
    m_Hits->push_back({node, point, normal, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z)});
}

void sgActionPicking::Walk(sgNode* start)
{
    if (start == nullptr)
        return;
    // A missing query must take this route too: Action tests for null, while the two faster routes
    // below dereference m_Query directly.
    if (sgActionContext::IsTraceOn() || qkProbase::IsOn() || m_Query == nullptr)
    {
        sgActionContext::Traverse(*this, start);
        return;
    }
    // The graph's records, in pre-order with each subtree's end: only the nodes whose kind has a callback are
    // read, and a subtree a callback refuses is stepped over in one jump.
    if (const sgCullTable* table = sgCullTable::Find(start))
    {
        const qkVector<sgCullRecord>& records = table->GetRecords();
        const uint32_t first = sgCullTable::GetSlot(*start);
        if (first < records.size() && records[first].m_Node == start)
        {
            Index& index = m_Index;
            // The index stays valid until the table, start or record shape differs; moved nodes do
            // not change it. With a subtree at records 10 to 14 and callbacks for the kinds at 11
            // and 13, it holds 11 and 13.
            if (index.m_Table != table || index.m_Start != start || index.m_Rebuilds != table->GetRebuildCount() ||
                index.m_Records != records.size())
            {
                index.m_Table = table;
                index.m_Start = start;
                index.m_Rebuilds = table->GetRebuildCount();
                index.m_Records = uint32_t(records.size());
                index.m_Entries.clear();
                for (uint32_t i = first; i < records[first].m_End; ++i)
                    if (m_Callbacks.GetTypeCallback(records[i].m_Kind) != nullptr)
                        index.m_Entries.push_back(i);
            }
            // A node whose callback refuses its subtree: the entries up to the subtree's end are stepped over.
            m_WorldsCurrent = true;
            // If entry 11 refuses and its subtree ends at 14, skipUntil becomes 14 and entry 13 is
            // passed over.
            uint32_t skipUntil = 0;
            for (const uint32_t i : index.m_Entries)
            {
                if (i < skipUntil)
                    continue;
                const sgCullRecord& record = records[i];
                if (!m_Callbacks.GetTypeCallback(record.m_Kind)(record.m_Node, *m_Query, *this))
                    skipUntil = record.m_End;
            }
            // Lowered again so that a later walk by another route does not claim current matrices.
            m_WorldsCurrent = false;
            return;
        }
    }
    m_Work.clear();
    m_Work.push_back(start);
    while (!m_Work.empty())
    {
        sgNode* node = m_Work.back();
        m_Work.pop_back();
        if (Callback callback = m_Callbacks.GetTypeCallback(node->GetType()))
            if (!callback(node, *m_Query, *this))
                continue;
        // Sons go in last first, so the first son is popped next and the order stays pre-order.
        for (uint32_t i = node->GetNbSons(); i > 0; --i)
        {
            sgNode* son = node->GetSon(i - 1);
            const char* bytes = reinterpret_cast<const char*>(son);
            __builtin_prefetch(bytes);
            __builtin_prefetch(bytes + 64);
            m_Work.push_back(son);
        }
    }
}
