// srdRoadManager: the road network's block of a situation and the link pass after loading.
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkStreamIO.h"
#include "srdCrossroadsMesh.h"
#include "srdMeshSegment.h"
#include "srdRoadDraw.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "wdSituation.h"

#include <algorithm>

namespace {

// The smallest point and segment records: what a count may claim at most of the bytes left.
constexpr uint32_t s_MinPointRecord = 28;
constexpr uint32_t s_MinSegmentRecord = 57;
// The network block holds road data from this data version on.
constexpr uint32_t s_FirstRoadDataVersion = 27;

// Moves one 4-byte word in whichever direction the stream is open, so the same call both saves and
// loads a field. It is true only when the whole word went through.
bool Word(qkStreamIO& stream, void* value)
{
    return stream.Serialize(value, 4, 1) == 1;
}

} // namespace

// A loaded version of 0 counts as no loaded situation, and the current version is used in its
// place.
uint32_t srdRoadManager::GetSituationDataVersion()
{
    const uint32_t version = wdGetLoadedVersion();
    return version != 0 ? version : wdDATA_VERSION;
}

// One routine saves and loads, so the order of the calls is the format itself: a field moved or
// added without a version test shifts everything after it. The references between points and
// segments are not usable yet when it returns; m_bLinkSituation resolves them afterwards.
bool srdRoadManager::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    const uint32_t dataVersion = reading ? GetSituationDataVersion() : wdDATA_VERSION;
    if (reading && dataVersion < s_FirstRoadDataVersion)
        return true;
    // Writing sends BLOCK_VERSION. Reading overwrites this local with the saved number, and the
    // tests below then decide which fields the block holds.
    int32_t version = BLOCK_VERSION;
    if (!Word(stream, &version))
        return false;
    if (reading && (version > BLOCK_VERSION || version < 0))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "srdRoadManager: the road network block of version %d is not known", version);
        return false;
    }
    bool ok = true;
    // The newest fields come first. A block of version 1 skips the two bridge words and the upkeep
    // total and starts with the grid words; one of version 0 goes straight to the reserved words.
    if (version >= 3)
        ok = Word(stream, &m_fLargestBridgeValue) && Word(stream, &m_fBridgeValueSum);
    if (ok && version >= 2)
        ok = Word(stream, &m_fUpkeepTotal);
    if (ok && version >= 1)
        ok = Word(stream, &m_nGridWord) && Word(stream, &m_Grid.m_M11) && Word(stream, &m_Grid.m_M12) &&
             Word(stream, &m_Grid.m_M21) && Word(stream, &m_Grid.m_M22) && Word(stream, &m_Grid.m_Origin.x) &&
             Word(stream, &m_Grid.m_Origin.y);
    // Two words kept in the layout: written as 0, read back and dropped.
    int32_t reserved[2] = {0, 0};
    ok = ok && Word(stream, &reserved[0]) && Word(stream, &reserved[1]);

    if (reading)
        Clear();
    int32_t count = static_cast<int32_t>(m_Points.size());
    ok = ok && Word(stream, &count);
    if (ok && reading)
    {
        // The count is checked before anything is allocated. A count of 1000 needs at least 28000
        // bytes left in the stream, and the 64-bit product cannot wrap for a large count.
        ok = count >= 0 && static_cast<uint64_t>(count) * s_MinPointRecord <= stream.GetRemaining();
        for (int32_t i = 0; ok && i < count; ++i)
        {
            srdRoadMeshPoint* point = new srdRoadMeshPoint;
            // Serials are not taken from the save here: they continue from the manager's own
            // counter, in list order.
            point->m_nSerial = m_nNextPointSerial++;
            m_Points.push_back(point);
        }
    }
    for (size_t i = 0; ok && i < m_Points.size(); ++i)
        ok = m_Points[i]->Serialize(stream);

    count = static_cast<int32_t>(m_Segments.size());
    ok = ok && Word(stream, &count);
    if (ok && reading)
    {
        ok = count >= 0 && static_cast<uint64_t>(count) * s_MinSegmentRecord <= stream.GetRemaining();
        for (int32_t i = 0; ok && i < count; ++i)
        {
            srdMeshSegment* segment = new srdMeshSegment;
            segment->m_nSerial = m_nNextSegmentSerial++;
            m_Segments.push_back(segment);
        }
    }
    for (size_t i = 0; ok && i < m_Segments.size(); ++i)
        ok = m_Segments[i]->Serialize(stream, dataVersion);

    // The draw object is created when missing in both directions, since its data is part of the
    // block even if nothing has been drawn yet.
    if (ok)
    {
        if (m_pRoadDraw == nullptr)
            m_pRoadDraw = new srdRoadDraw;
        ok = m_pRoadDraw->Serialize(stream, dataVersion);
    }
    if (!reading)
        return ok;
    m_bPackedValid = false;
    // An error the stream noted earlier fails the block too, even if each call above reported
    // success.
    ok = ok && !stream.HasDataError();
    if (!ok)
    {
        // Nothing half-read is left to link: the references of a damaged block name nothing. The entity lists
        // still hold saved identifiers, so they go without telling anyone.
        qkREPORT(qkERR_CORRUPT_DATA, "srdRoadManager: damaged save: the road network block could not be read");
        stream.SetDataError();
        for (srdMeshSegment* segment : m_Segments)
        {
            delete segment->m_pEntities;
            segment->m_pEntities = nullptr;
        }
        Clear();
        if (m_pRoadDraw != nullptr)
            m_pRoadDraw->ResetGrid();
        return false;
    }
    // Blocks older than version 3 lack at least the bridge words, so the totals are worked out
    // from the loaded network.
    if (version < 3)
        UpdateTotals();
    return true;
}

// Runs after Serialize has read every object. Points link first, then segments, then whatever does
// not fit the graph is dropped, and the draw grid and station reach follow from what remains. A
// false result means something was damaged, yet the pass still runs to its end.
bool srdRoadManager::m_bLinkSituation()
{
    qkPROBASE_SCOPE("srdRoadManager::m_bLinkSituation");
    const uint32_t dataVersion = GetSituationDataVersion();
    bool ok = true;
    if (dataVersion >= s_FirstRoadDataVersion)
    {
        for (srdRoadMeshPoint* point : m_Points)
        {
            // Link stands left of the &&, so it is called for every point even after one has
            // failed. DropBrokenSegments below is placed the same way.
            ok = point->Link() && ok;
            if (dataVersion < 37)
                point->GetCrossroads().RebuildSquareCrossings();
        }
        qkVector<srdMeshSegment*> broken;
        for (srdMeshSegment* segment : m_Segments)
            if (!segment->LinkLoaded(dataVersion))
                broken.push_back(segment);
        ok = DropBrokenSegments(broken) && ok;
        if (m_pRoadDraw != nullptr)
        {
            if (ok)
                m_pRoadDraw->Link(m_Points, m_Segments);
            else
            {
                // The saved cells may name what was dropped: every object is filed afresh.
                m_pRoadDraw->ResetGrid();
                for (srdRoadMeshPoint* point : m_Points)
                {
                    point->m_nDrawCell = -1;
                    m_pRoadDraw->UpdatePoint(point);
                }
                for (srdMeshSegment* segment : m_Segments)
                {
                    segment->m_DrawCells.clear();
                    m_pRoadDraw->UpdateSegment(segment);
                }
            }
        }
        if (!ok)
            qkREPORT(qkERR_CORRUPT_DATA, "srdRoadManager: damaged save: the road network does not link");
    }
    else if (m_pRoadDraw != nullptr)
        m_pRoadDraw->ResetGrid();
    // For these versions the saved cell is not kept: each point is marked as having none and filed
    // again from its position in the network.
    if (dataVersion <= 30)
        for (srdRoadMeshPoint* point : m_Points)
        {
            point->m_nDrawCell = -1;
            point->MarkForRebuild();
            if (m_pRoadDraw != nullptr)
                m_pRoadDraw->UpdatePoint(point);
        }
    m_bPackedValid = false;
    m_bAllDirty = 1;
    RecomputeAll();
    return ok;
}

// The list passed in grows: segments that linked but are missing from the list of one of their
// ends are added to it. The ends are followed only after isBroken has said no, so those of a
// segment that failed to link are not touched. The result is false as soon as a segment or a
// single list entry had to go.
bool srdRoadManager::DropBrokenSegments(qkVector<srdMeshSegment*>& broken)
{
    auto isBroken = [&broken](const srdMeshSegment* segment) {
        return std::find(broken.begin(), broken.end(), segment) != broken.end();
    };
    // A segment whose ends do not both list it does not belong to the graph either.
    for (srdMeshSegment* segment : m_Segments)
        if (!isBroken(segment) &&
            (segment->GetStart()->IndexOf(segment) < 0 || segment->GetEnd()->IndexOf(segment) < 0))
            broken.push_back(segment);
    bool ok = broken.empty();
    for (srdRoadMeshPoint* point : m_Points)
    {
        // The entries worth keeping are gathered first, in their old order. With a list of A, A, B
        // where B is broken, only A is kept; 1 differs from 3, so the point's list is emptied and
        // filled again.
        qkVector<srdMeshSegment*> kept;
        for (srdMeshSegment* segment : point->GetSegments())
        {
            const bool ends = segment->GetStart() == point || segment->GetEnd() == point;
            const bool twice = std::find(kept.begin(), kept.end(), segment) != kept.end();
            if (!isBroken(segment) && ends && !twice)
                kept.push_back(segment);
            else
                ok = false;
        }
        if (kept.size() != point->GetSegments().size())
        {
            while (!point->HasNoSegment())
                point->RemoveSegment(point->GetSegment(0));
            for (srdMeshSegment* segment : kept)
                point->AppendLoadedSegment(segment);
            point->MarkForRebuild();
        }
    }
    for (srdMeshSegment* segment : broken)
    {
        // Entities may hold a link to it: it stays alive, out of the graph, until the network is cleared.
        RemoveSegmentFromList(segment);
        segment->SetEndsUnlinked();
        m_Orphans.push_back(segment);
    }
    return ok;
}
