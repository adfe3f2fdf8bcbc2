// Fuzz target of the road network's block: the first byte is the situation's data version, the rest the block with
// the road renderer's grid. A block that reads is linked (which recomputes the values along roads), must leave a
// consistent graph, is saved, and its saved form must read, link and save back to the same bytes.
#include "FuzzHarness.h"
#include "cLinkTable.h"
#include "qkStreamBin.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "wdSituation.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void RequireConsistent(const srdRoadManager& roads)
{
    for (const srdMeshSegment* segment : roads.GetSegments())
    {
        FUZZ_REQUIRE(segment->GetStart() != nullptr && segment->GetEnd() != nullptr);
        FUZZ_REQUIRE(segment->GetStart() != segment->GetEnd());
        FUZZ_REQUIRE(segment->GetStart()->IndexOf(segment) >= 0 && segment->GetEnd()->IndexOf(segment) >= 0);
    }
    for (const srdRoadMeshPoint* point : roads.GetPoints())
        for (const srdMeshSegment* segment : point->GetSegments())
            FUZZ_REQUIRE(segment != nullptr && (segment->GetStart() == point || segment->GetEnd() == point));
}

std::vector<uint8_t> Save(srdRoadManager& roads, cLinkTable& links)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    links.BeginSave();
    FUZZ_REQUIRE(roads.Serialize(stream));
    links.EndSave();
    return std::vector<uint8_t>(stream.GetBuffer(), stream.GetBuffer() + stream.Tell());
}

bool Load(srdRoadManager& roads, cLinkTable& links, const uint8_t* data, size_t size)
{
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    if (size > 0)
        stream.Write(data, 1, static_cast<uint32_t>(size));
    stream.Seek(0, qkSEEK_SET);
    stream.SetMode(qkSTREAM_MODE_READ);
    links.Reset();
    const bool read = roads.Serialize(stream);
    roads.m_bLinkSituation();
    links.Free();
    return read;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReaderReports();
    if (size < 1 || size > (1u << 20))
        return 0;
    cLinkTable links;
    cLinkTable::Publish(&links);
    wdSetLoadedVersion(data[0]);
    {
        srdRoadManager roads;
        roads.LateIgnite();
        const bool read = Load(roads, links, data + 1, size - 1);
        RequireConsistent(roads);
        if (read)
        {
            const std::vector<uint8_t> first = Save(roads, links);
            wdSetLoadedVersion(wdDATA_VERSION);
            srdRoadManager again;
            again.LateIgnite();
            FUZZ_REQUIRE(Load(again, links, first.data(), first.size()));
            RequireConsistent(again);
            FUZZ_REQUIRE(again.GetPoints().size() == roads.GetPoints().size());
            FUZZ_REQUIRE(again.GetSegments().size() == roads.GetSegments().size());
            FUZZ_REQUIRE(Save(again, links) == first);
        }
    }
    wdSetLoadedVersion(0);
    cLinkTable::Publish(nullptr);
    return 0;
}
