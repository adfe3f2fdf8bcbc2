// qkProbaseNode: starting and stopping samples of a node, folding frames, resetting and freeing subtrees.
#include "qkProbaseNode.h"

#include "pfTimeStamp.h"
#include "qkMem.h"

qkProbaseNode::qkProbaseNode(const char* label, qkProbaseNode* parent) : m_Label(label), m_Parent(parent)
{
    ResetFigures();
}

qkProbaseNode::~qkProbaseNode() = default;

void qkProbaseNode::ResetFigures()
{
    m_Calls = 0;
    m_TotalTime = 0.0f;
    m_FrameTime = 0.0f;
    m_MaxPerFrame = 0.0f;
    m_MinPerFrame = s_NoMinimum;
    m_FrameNumber = s_NoFrame;
    m_CounterTotal = 0;
}

void qkProbaseNode::Reset()
{
    // Siblings are walked in a loop and only children recursively, so the depth of the recursion is the
    // depth of the tree, not the number of siblings.
    for (qkProbaseNode* node = this; node != nullptr; node = node->m_NextSibling)
    {
        node->ResetFigures();
        if (node->m_FirstChild != nullptr)
            node->m_FirstChild->Reset();
    }
}

void qkProbaseNode::ClearNesting()
{
    for (qkProbaseNode* node = this; node != nullptr; node = node->m_NextSibling)
    {
        node->m_Nesting = 0;
        if (node->m_FirstChild != nullptr)
            node->m_FirstChild->ClearNesting();
    }
}

qkProbaseNode* qkProbaseNode::GetChild(const char* label)
{
    for (qkProbaseNode* child = m_FirstChild; child != nullptr; child = child->m_NextSibling)
        if (child->m_Label == label)
            return child;
    qkProbaseNode* child = qkNEW(qkMEM_CAT_DEFAULT, qkProbaseNode, label, this);
    if (child == nullptr)
        return nullptr;
    child->m_NextSibling = m_FirstChild;
    m_FirstChild = child;
    return child;
}

void qkProbaseNode::Start(CounterSource counter)
{
    ++m_Calls;
    if (m_Nesting++ != 0)
        return;
    m_StartStamp = pfReadTimeStamp();
    if (counter != nullptr)
        m_CounterAtStart = counter();
}

bool qkProbaseNode::Stop(uint32_t frameNumber, double msPerTick, CounterSource counter)
{
    // A close without an open sample would wrap the nesting and stall the node for good.
    if (m_Nesting == 0)
        return false;
    if (--m_Nesting > 0)
        return false;
    // Reset while its sample was open: the sample's start belongs to figures that are gone.
    if (m_Calls == 0)
        return true;

    const int64_t ticks = static_cast<int64_t>(pfReadTimeStamp() - m_StartStamp);
    const float time = static_cast<float>(static_cast<double>(ticks) * msPerTick);

    if (m_FrameNumber != frameNumber)
    {
        // The frame time of a node that has not had a frame yet is the reset value, not a measured frame:
        // folding it would pin the minimum at 0 for good.
        if (m_FrameNumber != s_NoFrame)
        {
            if (m_FrameTime > m_MaxPerFrame)
                m_MaxPerFrame = m_FrameTime;
            if (m_FrameTime < m_MinPerFrame)
                m_MinPerFrame = m_FrameTime;
        }
        m_FrameNumber = frameNumber;
        m_FrameTime = 0.0f;
    }
    m_FrameTime += time;
    m_TotalTime += time;

    if (counter != nullptr)
    {
        const uint32_t reading = counter();
        if (reading < m_CounterAtStart)
            m_CounterTotal = s_CounterWentBack;
        else if (m_CounterTotal != s_CounterWentBack)
            m_CounterTotal += reading - m_CounterAtStart;
    }
    return true;
}

void qkProbaseNode::FreeChain(qkProbaseNode* node)
{
    while (node != nullptr)
    {
        qkProbaseNode* next = node->m_NextSibling;
        FreeChain(node->m_FirstChild);
        node->m_FirstChild = nullptr;
        node->m_NextSibling = nullptr;
        qkDELETE(node);
        node = next;
    }
}
