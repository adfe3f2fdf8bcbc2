// Tests that a scripted sequence of requests, releases and resizes leaves the memory tables and the checks with
// the stored figures: every statistic at every checkpoint, the rows as the display draws them and the reports.
#include "qkMem.h"
#include "qkMemAllocator.h"
#include "qkMemHashTable.h"
#include "qkMemNodeAlloc.h"
#include "qkMemReport.h"
#include "qkMemStats.h"
#include "qkMemTestSupport.h"
#include "qkReportError.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A category that no other test of the binary uses: 128-byte nodes, eight to a chunk, two chunks at once.
constexpr uint32_t s_FiguresCategory = 11;

// The classic linear congruential generator, so that the sequence is the same on every machine.
struct Script
{
    uint32_t m_State = 2024;
    uint32_t Next()
    {
        m_State = m_State * 214013u + 2531011u;
        return (m_State >> 16) & 0x7FFF;
    }
};

class qkMemFiguresTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Mem = qkMem::Get();
        m_Mem->SetCategory(s_FiguresCategory, "Figures", 16, 8, 128);
        m_Before = Globals();
    }

    // The figures of the whole manager that other tests also move, kept as differences from the start.
    struct GlobalFigures
    {
        uint64_t m_Allocated;
        uint64_t m_HeaderAllocs;
        uint32_t m_HeaderLive;
        uint64_t m_HeaderBytes;
        uint32_t m_HeaderHits;
        int32_t m_HashEntries;
    };
    GlobalFigures Globals() const
    {
        const qkMemStats& headers = *m_Mem->GetHeaderStats();
        return {m_Mem->GetAllocatedBytes(), headers.m_AllocCount, headers.m_LiveBlocks,
                headers.m_BytesInUse,       headers.m_Hits,       m_Mem->GetHashTable()->GetEntryCount()};
    }

    // Every figure of the category and the changes of the manager's, one line each, after a step's name.
    void Checkpoint(const char* name)
    {
        const qkMemAllocator& heap = *m_Mem->GetHeap(s_FiguresCategory);
        const qkMemStats& s = heap.GetStats();
        const qkMemNodeAlloc& nodes = heap.GetNodes();
        const GlobalFigures now = Globals();
        char line[512];
        std::snprintf(line, sizeof(line),
                      "%s: allocs %" PRIu64 " live %u bytes %" PRIu64 " peak %" PRIu64 " chunks %u nodes %u hits %u "
                      "half %u quarter %u misses %u m15 %u m20 %u avg %.3f missbytes %" PRIu64 "\n",
                      name, s.m_AllocCount, s.m_LiveBlocks, s.m_BytesInUse, s.m_BytesPeak, s.m_ChunkCount,
                      s.m_NodeTotal, s.m_Hits, s.m_HitsHalf, s.m_HitsQuarter, s.m_Misses, s.m_Misses15, s.m_Misses20,
                      double(s.m_AvgMissSize), s.m_MissBytes);
        m_Trace += line;
        std::snprintf(line, sizeof(line),
                      "  nodes: chunks %u total %u free %u real %" PRIu64 " realpeak %" PRIu64 " category %" PRIu64
                      " blocks %u\n",
                      nodes.GetChunkCount(), nodes.GetNodeTotal(), nodes.GetFreeCount(), nodes.GetRealBytes(),
                      nodes.GetRealPeak(), m_Mem->GetCategoryBytes(s_FiguresCategory),
                      m_Mem->GetCategoryBlocks(s_FiguresCategory));
        m_Trace += line;
        std::snprintf(
            line, sizeof(line),
            "  manager: allocated %+" PRId64 " headers %+" PRId64 " live %+d bytes %+" PRId64 " hits %+d table %+d\n",
            int64_t(now.m_Allocated - m_Before.m_Allocated), int64_t(now.m_HeaderAllocs - m_Before.m_HeaderAllocs),
            int32_t(now.m_HeaderLive - m_Before.m_HeaderLive), int64_t(now.m_HeaderBytes - m_Before.m_HeaderBytes),
            int32_t(now.m_HeaderHits - m_Before.m_HeaderHits), now.m_HashEntries - m_Before.m_HashEntries);
        m_Trace += line;
        char row[qkMEM_ROW_TEXT_SIZE];
        uint64_t sums[4] = {};
        if (m_Mem->FormatAllocatorRow(row, s_FiguresCategory, sums))
            m_Trace += std::string("  ") + row;
        if (m_Mem->FormatNodeRow(row, s_FiguresCategory))
            m_Trace += std::string("  ") + row;
    }

    qkMem* m_Mem = nullptr;
    GlobalFigures m_Before{};
    std::string m_Trace;
};

TEST_F(qkMemFiguresTest, AScriptedSequenceGivesTheStoredFigures)
{
    qkMemReportCatcher reports({qkERR_MEMORY});
    Script script;
    std::vector<void*> live;
    std::vector<void*> arrays;
    Checkpoint("start");
    // Requests of every size around the node size, objects, raw blocks and arrays, with releases among them.
    for (int step = 0; step < 600; ++step)
    {
        const uint32_t draw = script.Next();
        if (!live.empty() && draw % 3 == 0)
        {
            const size_t index = script.Next() % live.size();
            m_Mem->Free(live[index], qkMEM_KIND_RAW, "figures.cpp", 1);
            live[index] = live.back();
            live.pop_back();
            continue;
        }
        const uint32_t size = 1 + script.Next() % 300;
        if (draw % 7 == 0)
            arrays.push_back(m_Mem->Alloc(size % 40 + 1, 1 + script.Next() % 9, s_FiguresCategory, qkMEM_KIND_ARRAY,
                                          "figures.cpp", 2));
        else
            live.push_back(m_Mem->Alloc(size, 1, s_FiguresCategory, draw % 2 ? qkMEM_KIND_OBJECT : qkMEM_KIND_RAW,
                                        "figures.cpp", 3));
        if (step % 100 == 99)
            Checkpoint(("step " + std::to_string(step + 1)).c_str());
    }
    // Resizes that stay in their node, leave it for the system heap, grow there and shrink.
    for (size_t i = 0; i < live.size(); i += 5)
    {
        const uint32_t size = 1 + script.Next() % 400;
        void* moved = m_Mem->Realloc(live[i], size, s_FiguresCategory, "figures.cpp", 4);
        if (moved != nullptr)
            live[i] = moved;
    }
    Checkpoint("resized");
    // An array's count, a release of an address already released and of one never handed out: the checks.
    char text[64];
    std::snprintf(text, sizeof(text), "count %u\n", m_Mem->GetCount(arrays.front(), "figures.cpp", 5));
    m_Trace += text;
    void* once = m_Mem->Alloc(48, 1, s_FiguresCategory, qkMEM_KIND_RAW, "figures.cpp", 6);
    m_Mem->Free(once, qkMEM_KIND_RAW, "figures.cpp", 7);
    m_Mem->Free(once, qkMEM_KIND_RAW, "figures.cpp", 8);
    static char s_Never[32];
    m_Mem->Free(s_Never + 16, qkMEM_KIND_RAW, "figures.cpp", 9);
    m_Trace += "reports " + std::to_string(reports.Count()) + "\n";
    Checkpoint("checked");
    for (void* block : arrays)
        m_Mem->Free(block, qkMEM_KIND_ARRAY, "figures.cpp", 10);
    for (void* block : live)
        m_Mem->Free(block, qkMEM_KIND_RAW, "figures.cpp", 11);
    Checkpoint("released");

    const std::filesystem::path stored = std::filesystem::path(VH_FIXTURES_DIR) / "mem" / "figures.txt";
    std::ifstream file(stored, std::ios::binary);
    const std::string expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (expected != m_Trace)
    {
        const std::filesystem::path kept = std::filesystem::temp_directory_path() / "qkMemFiguresTest.txt";
        std::ofstream(kept, std::ios::binary) << m_Trace;
        ADD_FAILURE() << "the figures differ from " << stored << "; this run's are in " << kept;
    }
}

} // namespace
