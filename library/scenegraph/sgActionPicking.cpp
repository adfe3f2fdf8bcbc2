// sgActionPicking: the dispatch with the query, its trace and the hits.
#include "sgActionPicking.h"

#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "sgActionContext.h"
#include "sgNode.h"

#include <cmath>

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
