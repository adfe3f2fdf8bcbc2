// qkMemAllocator: allocation, release and resizing of the blocks of one category.
#include "qkMemAllocator.h"

#include "qkMemBlock.h"
#include "qkReportError.h"

#include <cinttypes>
#include <cstring>

qkMemAllocator::qkMemAllocator(uint32_t category) : m_Category(category) {}

bool qkMemAllocator::LeavesNode(const qkMemBlock* header, uint64_t newBytes) const
{
    return !(header->m_Extent & qkMEM_EXTENT_SYSTEM) && qkMemRound16(newBytes) > header->m_Extent;
}

qkMemBlock* qkMemAllocator::AllocFailed(void* block, uint64_t extent, uint64_t bytes, const char* file, int32_t line)
{
    if (block != nullptr)
        m_Nodes.Free(block, extent);
    qkREPORT(qkERR_OUT_OF_MEMORY, "%s(%d) : Request for allocation failed. Out of memory (need %" PRIu64 ")", file,
             line, qkMemRound16(bytes));
    return nullptr;
}

qkMemBlock* qkMemAllocator::Realloc(qkMemBlock* header, qkMemBlock* systemHeader, uint32_t newElementSize,
                                    const char* file, int32_t line)
{
    const uint64_t oldBytes = header->GetBytes();
    const uint64_t newBytes = uint64_t(newElementSize) * header->GetCount();
    const uint64_t rounded = qkMemRound16(newBytes);
    qkMemBlock* target = header;
    const bool leaves = LeavesNode(header, newBytes);
    void* block = nullptr;
    if (!leaves || systemHeader != nullptr)
    {
        if (leaves)
        {
            // The block moves to the system heap and its node goes back: the header moves to the pool's.
            *systemHeader = *header;
            systemHeader->m_Next = nullptr;
            target = systemHeader;
            header->m_Data = nullptr;
        }
        block = m_Nodes.Realloc(target->m_Data, rounded, &target->m_Extent);
        if (block == nullptr && leaves)
            header->m_Data = target->m_Data; // the node is kept, and stays live
    }
    if (block == nullptr)
    {
        qkREPORT(qkERR_OUT_OF_MEMORY, "%s(%d) : Request for reallocation failed. Out of memory (need %" PRIu64 ")",
                 file, line, rounded);
        return nullptr;
    }
    target->m_Data = block;
    target->m_ElementSize = newElementSize;
    m_Stats.RecordResize(oldBytes, newBytes);
    return target;
}

void qkMemAllocator::SetName(const char* name)
{
    if (name == nullptr)
        return;
    std::strncpy(m_Name, name, NameMax);
    m_Name[NameMax] = '\0';
}
