// qkProbaseIterator: walking the profiler's tree and computing the figures per frame and the percentages.
#include "qkProbaseIterator.h"

#include "qkProbase.h"
#include "qkProbaseNode.h"

namespace {

// The total time of a node; the root's is the profiler's root time, set first.
float TotalOf(qkProbaseNode* node)
{
    if (node == nullptr)
        return 0.0f;
    if (node->GetParent() == nullptr)
        node->SetTotalTime(qkProbase::GetRootTime());
    return node->GetTotalTime();
}

float PerFrame(float value)
{
    const uint32_t frames = qkProbase::GetFrameNumber();
    return frames != 0 ? value / static_cast<float>(frames) : 0.0f;
}

float Percent(float part, float whole)
{
    return whole != 0.0f ? 100.0f * part / whole : 0.0f;
}

} // namespace

qkProbaseIterator::qkProbaseIterator(qkProbaseNode* parent)
    : m_Parent(parent), m_Child(parent != nullptr ? parent->GetFirstChild() : nullptr)
{
}

void qkProbaseIterator::First()
{
    m_Child = m_Parent != nullptr ? m_Parent->GetFirstChild() : nullptr;
}

void qkProbaseIterator::Next()
{
    if (m_Child != nullptr)
        m_Child = m_Child->GetNextSibling();
}

bool qkProbaseIterator::HasChildren() const
{
    return m_Child != nullptr && m_Child->GetFirstChild() != nullptr;
}

bool qkProbaseIterator::EnterChild(uint32_t n)
{
    First();
    for (uint32_t i = 0; i < n && m_Child != nullptr; ++i)
        m_Child = m_Child->GetNextSibling();
    if (m_Child == nullptr || m_Child->GetFirstChild() == nullptr)
        return false;
    m_Parent = m_Child;
    m_Child = m_Parent->GetFirstChild();
    return true;
}

qkProbaseNode* qkProbaseIterator::EnterParent()
{
    if (m_Parent != nullptr && m_Parent->GetParent() != nullptr)
        m_Parent = m_Parent->GetParent();
    First();
    return m_Child;
}

float qkProbaseIterator::GetChildTimePerFrame() const
{
    return PerFrame(TotalOf(m_Child));
}

float qkProbaseIterator::GetParentTimePerFrame() const
{
    return PerFrame(TotalOf(m_Parent));
}

float qkProbaseIterator::GetChildPercentOfParent() const
{
    const float child = TotalOf(m_Child);
    return Percent(child, TotalOf(m_Parent));
}

float qkProbaseIterator::GetChildPercentOfRoot() const
{
    return Percent(TotalOf(m_Child), qkProbase::GetRootTime());
}

float qkProbaseIterator::GetParentPercentOfRoot() const
{
    return Percent(TotalOf(m_Parent), qkProbase::GetRootTime());
}

uint32_t qkProbaseIterator::GetCallsPerFrame() const
{
    const uint32_t frames = qkProbase::GetFrameNumber();
    if (m_Child == nullptr || frames == 0)
        return 0;
    return m_Child->GetCalls() / frames;
}

uint32_t qkProbaseIterator::GetCounterPerFrame() const
{
    if (m_Child == nullptr)
        return 0;
    const uint32_t total = m_Child->GetCounterTotal();
    if (total == qkProbaseNode::s_CounterWentBack)
        return total;
    const uint32_t frames = qkProbase::GetFrameNumber();
    return frames != 0 ? total / frames : 0;
}
