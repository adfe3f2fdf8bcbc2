// qkProbase: the profiler's state, switching it on and off, opening and closing samples.
#include "qkProbase.h"

#include "pfTimeStamp.h"
#include "qkMem.h"
#include "qkProbaseIterator.h"
#include "qkProbaseNode.h"
#include "qkTimeStampClock.h"

namespace {

const char s_RootLabel[] = "Root";

} // namespace

qkProbaseNode* qkProbase::s_Root = nullptr;
qkProbaseNode* qkProbase::s_Current = nullptr;
bool qkProbase::s_On = false;
uint32_t qkProbase::s_FrameNumber = 0;
uint64_t qkProbase::s_StartStamp = 0;
float qkProbase::s_RootTime = 0.0f;
bool qkProbase::s_Refresh = true;
double qkProbase::s_MsPerTick = 0.0;
qkProbase::CounterSource qkProbase::s_Counter = nullptr;

void qkProbase::Init()
{
    if (s_Root != nullptr)
        return;
    s_Root = qkNEW(qkMEM_CAT_DEFAULT, qkProbaseNode, s_RootLabel, nullptr);
    s_Current = s_Root;
}

void qkProbase::Shutdown()
{
    // Without a tree nothing can be recorded: recording stops with it.
    s_On = false;
    s_Current = nullptr;
    if (s_Root == nullptr)
        return;
    qkProbaseNode::FreeChain(s_Root);
    s_Root = nullptr;
}

void qkProbase::ClearTree()
{
    if (s_Root == nullptr)
        return;
    qkProbaseNode::FreeChain(s_Root->GetFirstChild());
    s_Root->DetachChildren();
    s_Current = s_Root;
}

void qkProbase::Begin()
{
    if (s_Root == nullptr)
        return;
    s_On = true;
    s_Root->Reset();
    // The current node becomes the root, so samples still open are given up; their nodes must not wait
    // for closes that will never come.
    s_Root->ClearNesting();
    s_Current = s_Root;
    s_FrameNumber = 0;
    s_StartStamp = pfReadTimeStamp();
}

void qkProbase::End()
{
    s_On = false;
    s_Current = s_Root;
}

void qkProbase::NewFrame()
{
    if (s_On)
        ++s_FrameNumber;
}

void qkProbase::StartSampleOn(const char* label)
{
    if (label != s_Current->GetLabel())
    {
        // With no memory for a new node the sample counts as a new start of the current node, which keeps
        // the starts and stops balanced.
        qkProbaseNode* child = s_Current->GetChild(label);
        if (child != nullptr)
            s_Current = child;
    }
    s_Current->Start(s_Counter);
}

void qkProbase::StopSampleOn()
{
    if (s_Current->Stop(s_FrameNumber, s_MsPerTick, s_Counter) && s_Current->GetParent() != nullptr)
        s_Current = s_Current->GetParent();
}

float qkProbase::GetRootTime()
{
    if (s_On && s_Refresh)
    {
        const int64_t ticks = static_cast<int64_t>(pfReadTimeStamp() - s_StartStamp);
        s_RootTime = static_cast<float>(static_cast<double>(ticks) * s_MsPerTick);
        s_Refresh = false;
    }
    return s_RootTime;
}

void qkProbase::RefreshRootTime()
{
    s_Refresh = true;
}

void qkProbase::SetCounter(CounterSource counter)
{
    s_Counter = counter;
}

qkProbaseIterator* qkProbase::CreateIterator()
{
    if (s_Root == nullptr)
        return nullptr;
    if (s_MsPerTick == 0.0)
    {
        qkTimeStampClock clock(0);
        s_MsPerTick = qkTimeStampClock::GetMsPerTick();
    }
    return qkNEW(qkMEM_CAT_DEFAULT, qkProbaseIterator, s_Root);
}

void qkProbase::DeleteIterator(qkProbaseIterator* iterator)
{
    qkDELETE(iterator);
}
