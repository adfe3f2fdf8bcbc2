// qkProbaseNode: one node of the profiler's tree of call paths, with its figures per call and per frame.
#pragma once

#include <cstdint>

// The figures of one label under one parent: calls, total time, time of the current frame, the extremes
// of finished frames and the growth of an external counter. Nodes are told apart by the address of their
// label, never by its characters; children form a list with the newest child first.
class qkProbaseNode
{
public:
    typedef uint32_t (*CounterSource)();

    // Minimum per frame and frame number of a node that has no finished frame yet.
    static constexpr float s_NoMinimum = 888.0f;
    static constexpr uint32_t s_NoFrame = 0x0FFFFFFFu;
    // Counter total of a sample during which the counter went backwards.
    static constexpr uint32_t s_CounterWentBack = 0xFFFFFFFFu;

    qkProbaseNode(const char* label, qkProbaseNode* parent);
    ~qkProbaseNode();
    qkProbaseNode(const qkProbaseNode&) = delete;
    qkProbaseNode& operator=(const qkProbaseNode&) = delete;

    // Clears the figures of this node, of its subtree and of its following siblings; labels, links,
    // nesting, start stamps and counter-at-start readings are kept.
    void Reset();
    // Sets the nesting of this node, its subtree and its following siblings to 0: every open sample is
    // given up.
    void ClearNesting();
    // The child with this label pointer, made (reset, at the head of the children) when there is none;
    // null when no memory is left for it.
    qkProbaseNode* GetChild(const char* label);
    // Opens a sample: one more call and one more level; the outermost start takes the time stamp and the
    // counter's reading.
    void Start(CounterSource counter);
    // Closes a sample; true when the nesting has come back to 0 (the caller then steps to the parent).
    // Only the outermost close adds its time, to the frame given by frameNumber. A node with no open
    // sample changes nothing and gives false.
    bool Stop(uint32_t frameNumber, double msPerTick, CounterSource counter);

    // Frees every node of the chain that starts at node (node, its following siblings and all their
    // subtrees).
    static void FreeChain(qkProbaseNode* node);

    const char* GetLabel() const { return m_Label; }
    uint32_t GetCalls() const { return m_Calls; }
    float GetTotalTime() const { return m_TotalTime; }
    float GetFrameTime() const { return m_FrameTime; }
    float GetMaxPerFrame() const { return m_MaxPerFrame; }
    float GetMinPerFrame() const { return m_MinPerFrame; }
    uint32_t GetNesting() const { return m_Nesting; }
    uint32_t GetFrameNumber() const { return m_FrameNumber; }
    uint32_t GetCounterTotal() const { return m_CounterTotal; }
    qkProbaseNode* GetParent() const { return m_Parent; }
    qkProbaseNode* GetFirstChild() const { return m_FirstChild; }
    qkProbaseNode* GetNextSibling() const { return m_NextSibling; }

    // The root's total time is the profiler's root time, set when the root is read.
    void SetTotalTime(float totalTime) { m_TotalTime = totalTime; }
    // Detaches the children (the caller frees them).
    void DetachChildren() { m_FirstChild = nullptr; }

private:
    void ResetFigures();

    const char* m_Label;
    uint32_t m_Calls = 0;
    float m_TotalTime = 0.0f;
    float m_FrameTime = 0.0f;
    float m_MaxPerFrame = 0.0f;
    float m_MinPerFrame = s_NoMinimum;
    uint64_t m_StartStamp = 0;
    uint32_t m_Nesting = 0;
    uint32_t m_FrameNumber = s_NoFrame;
    uint32_t m_CounterAtStart = 0;
    uint32_t m_CounterTotal = 0;
    qkProbaseNode* m_Parent;
    qkProbaseNode* m_FirstChild = nullptr;
    qkProbaseNode* m_NextSibling = nullptr;
};
