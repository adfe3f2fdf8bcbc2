// qkMemAllocator: allocation, release and resizing of the blocks of one category.
#include "qkMemAllocator.h"

#include "qkMemBlock.h"
#include "qkReportError.h"

#include <cinttypes>
#include <cstring>

// Does the out-of-line work of a category heap: reporting exhaustion, naming, and resizing blocks
// while keeping header and statistics in step.
qkMemAllocator::qkMemAllocator(uint32_t category) : m_Category(category) {}

void qkMemAllocator::ReportOutOfMemory(uint64_t rounded, const char* file, int32_t line)
{
    qkREPORT(qkERR_OUT_OF_MEMORY, "%s(%d) : Request for allocation failed. Out of memory (need %" PRIu64 ")", file,
             line, rounded);
}

bool qkMemAllocator::Realloc(qkMemBlock* header, uint32_t newElementSize, const char* file, int32_t line)
{
    // Read before m_ElementSize is overwritten below, because GetBytes computes from it.
    const uint64_t oldBytes = header->GetBytes();
    // With 10 elements, growing from 4 to 6 bytes each gives 60 bytes, rounded up to 64.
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
    // The statistics take unrounded sizes here, as in Alloc and Free.
    m_Stats.RecordResize(oldBytes, newBytes);
    return true;
}

void qkMemAllocator::SetName(const char* name)
{
    if (name == nullptr)
        return;
    std::strncpy(m_Name, name, NameMax);
    // strncpy writes no terminator when the name has 63 or more characters.
    m_Name[NameMax] = '\0';
}
