// qkSTLAllocator: the shared allocation loop of every container allocator instantiation.
#include "qkSTLAllocator.h"

#include "qkMem.h"

void* qkSTLAllocateBytes(std::size_t bytes, uint32_t category)
{
    for (;;)
    {
        void* block = qkMem::Get()->Alloc(static_cast<uint32_t>(bytes), 1, category, qkMEM_KIND_RAW, "qkMemSTL", 54);
        if (block)
            return block;
        // The manager has reported the shortage already; a new-handler may free memory and let us retry.
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void qkSTLDeallocateBytes(void* block) noexcept
{
    if (block)
        qkMem::Get()->Free(block, qkMEM_KIND_RAW, "qkMemSTL", 81);
}
