// sgGraphEngine: the root's life, the search by name and the draw through the action set.
#include "sgGraphEngine.h"

#include "qgNodeAttribute.h"
#include "qgRenderContext.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkVector.h"
#include "sgActionContext.h"
#include "sgActionCtrl.h"
#include "sgNameRegistry.h"
#include "sgRoot.h"

#include <algorithm>

namespace {

struct PassSteps
{
    sgGraphEngine::PassStep m_Opening;
    sgGraphEngine::PassStep m_Closing;
};
const uint32_t s_MaxPassSteps = 8;
PassSteps s_PassSteps[s_MaxPassSteps];
uint32_t s_PassStepCount = 0;

} // namespace

void sgGraphEngine::AddPassSteps(PassStep opening, PassStep closing)
{
    if (opening == nullptr && closing == nullptr)
        return;
    for (uint32_t i = 0; i < s_PassStepCount; ++i)
        if (s_PassSteps[i].m_Opening == opening && s_PassSteps[i].m_Closing == closing)
            return;
    if (s_PassStepCount == s_MaxPassSteps)
    {
        qkREPORT(qkERR_FAILED, "sgGraphEngine: no room for a drawer's pass steps");
        return;
    }
    s_PassSteps[s_PassStepCount++] = {opening, closing};
}

void sgGraphEngine::RemovePassSteps(PassStep opening, PassStep closing)
{
    for (uint32_t i = 0; i < s_PassStepCount; ++i)
        if (s_PassSteps[i].m_Opening == opening && s_PassSteps[i].m_Closing == closing)
        {
            for (uint32_t j = i + 1; j < s_PassStepCount; ++j)
                s_PassSteps[j - 1] = s_PassSteps[j];
            --s_PassStepCount;
            return;
        }
}

uint32_t sgGraphEngine::GetPassStepCount()
{
    return s_PassStepCount;
}

sgGraphEngine::sgGraphEngine(sgActionCtrl* actions) : m_Actions(actions)
{
    // The first engine makes the program's name registry when there is none yet.
    sgNameRegistry::Get();
    m_Root = qkNEW(sgNode::s_MemCategory, sgRoot);
    m_Root->SetName(qkString("ROOT"));
}

void sgGraphEngine::ResetRoot()
{
    sgRoot* old = m_Root;
    m_Root = qkNEW(sgNode::s_MemCategory, sgRoot);
    qkDELETE(old);
}

sgGraphEngine::sgGraphEngine() : sgGraphEngine(nullptr) {}

sgGraphEngine::~sgGraphEngine()
{
    qkDELETE(m_Root);
}

sgNode* sgGraphEngine::GetRoot() const
{
    return m_Root;
}

sgNode* sgGraphEngine::FindNode(const qkString& name, sgNode* subtree) const
{
    return (subtree != nullptr ? subtree : m_Root)->FindNode(name);
}

void sgGraphEngine::Reserve(uint32_t nodes)
{
    m_Entries.reserve(nodes);
    m_PassEntries.reserve(nodes);
    if (m_Actions != nullptr)
    {
        m_Actions->GetCulling().Reserve(nodes);
        m_Actions->GetDepthSort().Reserve(nodes);
    }
}

bool sgGraphEngine::FrustumCull(sgNode* start)
{
    if (m_Actions == nullptr)
        return false;
    qkPROBASE_SCOPE("FrustrumCull");
    sgActionCulling& culling = m_Actions->GetCulling();
    qkPROBASE_SCOPE("Traversal_ActionCulling");
    const bool trace = s_CullTrace;
    if (trace)
    {
        qkREPORT(qkERR_TRACE, "%s", "");
        qkREPORT(qkERR_TRACE, "%s", "");
        qkREPORT(qkERR_TRACE, "%s", "***************** BEGIN CULL *****************");
        sgActionContext::SetActionCount(0);
        sgActionContext::SetTraceOn(true);
    }
    culling.Traverse(start != nullptr ? start : m_Root, m_ViewVolume);
    m_LastCullVolume = m_ViewVolume;
    m_HasCulled = true;
    if (trace)
    {
        sgActionContext::SetTraceOn(false);
        qkREPORT(qkERR_TRACE, "%s", "");
        qkREPORT(qkERR_TRACE, "Total Action Count : %d", int(sgActionContext::GetActionCount()));
        qkREPORT(qkERR_TRACE, "%s", "***************** END CULL *****************");
        for (int i = 0; i < 3; ++i)
            qkREPORT(qkERR_TRACE, "%s", "");
    }
    return true;
}

bool sgGraphEngine::Draw(qgRenderContext& context, const sgPassList& passes, sgNode* start)
{
    m_Drawn = 0;
    if (!FrustumCull(start))
        return false;
    return DrawList(context, passes, m_Actions->GetCulling().GetCollected());
}

bool sgGraphEngine::DrawList(qgRenderContext& context, const sgPassList& passes, const qkVector<sgNode*>& list)
{
    m_Drawn = 0;
    if (m_Actions == nullptr)
        return false;
    const float eye[3] = {context.m_Eye.x, context.m_Eye.y, context.m_Eye.z};
    // What the engine's own walk listed is sorted from its cull table's records.
    const sgActionCulling& culling = m_Actions->GetCulling();
    if (&list == &culling.GetCollected())
        m_Actions->GetDepthSort().Run(culling, eye, m_Entries);
    else
        m_Actions->GetDepthSort().Run(list, eye, m_Entries);
    // The node attribute (kind 3) names the node being drawn to the shaders.
    qgRenderAttribute* attribute = context.GetAttribute(qgNodeAttribute::Kind);
    qgNodeAttribute* drawing = attribute != nullptr && attribute->GetKind() == qgNodeAttribute::Kind
                                   ? static_cast<qgNodeAttribute*>(attribute)
                                   : nullptr;
    for (const sgPassDescriptor& pass : passes)
    {
        const uint32_t kind =
            pass.m_Listener != nullptr ? pass.m_Listener->OnPassBegin(context, pass.m_Kind) : pass.m_Kind;
        const uint32_t contextKind = context.m_PassKind;
        context.m_PassKind = kind;
        for (uint32_t i = 0; i < s_PassStepCount; ++i)
            if (s_PassSteps[i].m_Opening != nullptr)
                s_PassSteps[i].m_Opening(context);
        m_PassEntries.clear();
        for (const sgActionDepthSort::Entry& entry : m_Entries)
            if ((entry.m_PassMask & kind) != 0)
                m_PassEntries.push_back(&entry);
        // The sorted pass draws from the farthest; entries that keep the walk's order (a negative depth) keep
        // it among themselves, ahead of the sorted ones.
        if (pass.m_Flag)
            std::stable_sort(m_PassEntries.begin(), m_PassEntries.end(),
                             [](const sgActionDepthSort::Entry* a, const sgActionDepthSort::Entry* b) {
                                 const bool aKept = a->m_Depth < 0.0f, bKept = b->m_Depth < 0.0f;
                                 if (aKept != bKept)
                                     return aKept;
                                 return !aKept && a->m_Depth > b->m_Depth;
                             });
        for (size_t i = 0; i < m_PassEntries.size(); ++i)
        {
            // The next nodes drawn are asked for ahead of their turn (they lie scattered in memory).
            constexpr size_t ahead = 4;
            if (i + ahead < m_PassEntries.size())
                __builtin_prefetch(m_PassEntries[i + ahead]->m_Node);
            const sgActionDepthSort::Entry* entry = m_PassEntries[i];
            if (drawing != nullptr)
                drawing->m_Node = entry->m_Node;
            entry->m_Node->Draw(context);
            ++m_Drawn;
        }
        if (drawing != nullptr)
            drawing->m_Node = nullptr;
        for (uint32_t i = 0; i < s_PassStepCount; ++i)
            if (s_PassSteps[i].m_Closing != nullptr)
                s_PassSteps[i].m_Closing(context);
        context.m_PassKind = contextKind;
        if (pass.m_Listener != nullptr)
            pass.m_Listener->OnPassEnd(context, kind);
    }
    return true;
}

void sgGraphEngine::RunTypeCallbacks(int32_t kind, qkVector<sgNode*>& out, sgNode* subtree) const
{
    qkVector<sgNode*> work;
    work.push_back(subtree != nullptr ? subtree : m_Root);
    while (!work.empty())
    {
        sgNode* node = work.back();
        work.pop_back();
        if (node->IsType(kind))
            out.push_back(node);
        for (uint32_t i = node->GetNbSons(); i > 0; --i)
            work.push_back(node->GetSon(i - 1));
    }
}
