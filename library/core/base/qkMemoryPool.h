// qkMemoryPool: a pool of fixed-size nodes whose chunks come from the memory manager itself.
#pragma once

#include "qkMemNodeRecord.h"

#include <cstdint>

// A free list of equal nodes for objects made and released in great numbers, such as the counter blocks of
// shared references. Its chunks and chunk list are taken from the memory manager in category 0, so they show
// in its statistics. It has no lock: one thread uses a pool at a time.
class qkMemoryPool : public qkMemNodeRecord
{
public:
    qkMemoryPool() = default;
    // Gives the chunks back to the memory manager; the counter-block pool is never destroyed, so this serves
    // pools made for a shorter life.
    ~qkMemoryPool();

    // Adds one chunk of k nodes; nothing with node size 0 or k = 0.
    void Grow(uint32_t k);
    // One node, growing the pool by a step while it has none free; null when no chunk can be had. Inline:
    // every counted reference takes its counter block here.
    void* Alloc()
    {
        if (m_FreeHead != nullptr)
            return PopNode(m_NodeSize);
        return AllocSlow();
    }
    void Free(void* node)
    {
        if (node != nullptr)
            PushNode(node);
    }

private:
    void* AllocSlow();
};
