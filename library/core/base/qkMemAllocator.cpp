// qkMemAllocator: allocation, release and resizing of the blocks of one category.
#include "qkMemAllocator.h"

#include "qkMemBlock.h"
#include "qkReportError.h"

#include <cinttypes>
#include <cstring>

qkMemAllocator::qkMemAllocator(uint32_t category) : m_Category(category) {}

bool qkMemAllocator::Alloc(qkMemBlock* header, uint32_t elementSize, uint32_t elementCount, uint32_t /*kind*/,
                           const char* file, int32_t line)
{
    const uint64_t bytes = uint64_t(elementSize) * elementCount;
    const uint64_t rounded = qkMemRound16(bytes);
    void* block = m_Nodes.Alloc(rounded, &header->m_Extent);
    if (block == nullptr)
    {
        qkREPORT(qkERR_OUT_OF_MEMORY, "%s(%d) : Request for allocation failed. Out of memory (need %" PRIu64 ")", file,
                 line, rounded);
        return false;
    }
    header->m_Data = block;
    m_Stats.RecordRequest(bytes, m_Nodes);
    return true;
}

void qkMemAllocator::Free(qkMemBlock* header, uint32_t /*kind*/, const char* /*file*/, int32_t /*line*/)
{
    m_Stats.RecordRelease(header->GetBytes());
    m_Nodes.Free(header->m_Data, header->m_Extent);
}

bool qkMemAllocator::Realloc(qkMemBlock* header, uint32_t newElementSize, const char* file, int32_t line)
{
    const uint64_t oldBytes = header->GetBytes();
    const uint64_t newBytes = uint64_t(newElementSize) * header->GetCount();
    const uint64_t rounded = qkMemRound16(newBytes);
    void* block = m_Nodes.Realloc(header->m_Data, rounded, &header->m_Extent);
    if (block == nullptr)
    {
        qkREPORT(qkERR_OUT_OF_MEMORY, "%s(%d) : Request for reallocation failed. Out of memory (need %" PRIu64 ")",
                 file, line, rounded);
        return false;
    }
    header->m_Data = block;
    header->m_ElementSize = newElementSize;
    m_Stats.RecordResize(oldBytes, newBytes);
    return true;
}

void qkMemAllocator::SetName(const char* name)
{
    if (name == nullptr)
        return;
    std::strncpy(m_Name, name, NameMax);
    m_Name[NameMax] = '\0';
}
