// qkProbaseIterator: the walk over the profiler's tree with which the display reads the figures per frame.
#pragma once

#include <cstdint>

class qkProbaseNode;

// Walks the children of one parent node of the profiler's tree and steps down into a child or up to the
// parent. Every value per frame divides by the profiler's frame number and is 0 while that is 0; the
// root's total time is the profiler's root time.
class qkProbaseIterator
{
public:
    explicit qkProbaseIterator(qkProbaseNode* parent);

    void First();
    void Next();
    bool IsEnd() const { return m_Child == nullptr; }
    bool HasChildren() const;
    // Steps to the n-th child (from 0, stopping early at the end); when that child has children it becomes
    // the parent and its first child the current one: true. Otherwise false, the current child left at the
    // child reached (null past the end).
    bool EnterChild(uint32_t n);
    // Steps up to the parent's parent when there is one; in any case restarts at the parent's first child,
    // which it returns.
    qkProbaseNode* EnterParent();

    float GetChildTimePerFrame() const;
    float GetParentTimePerFrame() const;
    float GetChildPercentOfParent() const;
    float GetChildPercentOfRoot() const;
    float GetParentPercentOfRoot() const;
    uint32_t GetCallsPerFrame() const;
    uint32_t GetCounterPerFrame() const;

    // The nodes walked: the display reads the current child's label and extremes from them.
    qkProbaseNode* GetParent() const { return m_Parent; }
    qkProbaseNode* GetCurrentChild() const { return m_Child; }

private:
    qkProbaseNode* m_Parent;
    qkProbaseNode* m_Child;
};
