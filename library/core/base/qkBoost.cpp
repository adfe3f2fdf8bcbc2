// qkBoost: the counter blocks of shared references, taken from the memory manager's counter-block pool.
#include "qkBoost.h"

#include "qkMemoryPool.h"
#include "qkReportError.h"

uint32_t qkCounterBlockSize()
{
    return static_cast<uint32_t>(qkCOUNTER_BLOCK_SIZE);
}

void* qkCounterBlockAlloc()
{
    qkMemoryPool* pool = qkMem::Get()->GetCounterPool();
    if (!pool)
        throw std::bad_alloc();
    if (pool->GetNodeSize() < qkCOUNTER_BLOCK_SIZE)
    {
        // A smaller node would let the block overwrite its neighbour: refuse rather than corrupt the pool.
        qkREPORT(qkERR_MEMORY, "counter-block pool nodes of %u bytes cannot hold counter blocks of %u bytes",
                 pool->GetNodeSize(), static_cast<uint32_t>(qkCOUNTER_BLOCK_SIZE));
        throw std::bad_alloc();
    }
    void* block = pool->Alloc();
    if (!block)
        throw std::bad_alloc();
    return block;
}

void qkCounterBlockFree(void* block) noexcept
{
    if (block)
        qkMem::Get()->GetCounterPool()->Free(block);
}
