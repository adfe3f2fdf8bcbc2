// srdRoadManager: the values spread along roads: service floods, the preview, the place search, the transport
// stations' reach and the district culture.
#include "cSimParameters.h"
#include "entBase.h"
#include "proPrototype.h"
#include "qkProbaseScope.h"
#include "qkStreamIO.h"
#include "simCitizenHooks.h"
#include "simCity.h"
#include "simCulture.h"
#include "simStateHash.h"
#include "simStepState.h"
#include "simTransmitterActivity.h"
#include "srdMeshSegment.h"
#include "srdRoadHooks.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace {

// The cost factor of travel time: CoefTrafic / TMaxTrafic (0 without parameters or without a maximum).
float CostFactor()
{
    // The test is written as a negated comparison so that a maximum that is not a number gives 0
    // as well. With a factor of 0 travel costs nothing, and a flood carries its full value to
    // every point it can connect to.
    const cSimParameters* p = cSimParameters::Get();
    if (p == nullptr || !(p->m_TMaxTrafic > 0.0f))
        return 0.0f;
    return p->m_CoefTrafic / p->m_TMaxTrafic;
}

// Distances are taken in the plane: the height of the points is ignored.
float Distance(const P3f& a, const P3f& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

float Distance(const P2f& a, const P3f& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

int32_t IdOf(const entBase* entity)
{
    return entity != nullptr ? static_cast<int32_t>(entity->GetGuid()) : 0;
}

entBase* FindEntity(int32_t identifier)
{
    // Zero, which IdOf gives for no entity, and negative identifiers are answered here without
    // asking the hook.
    return identifier > 0 ? srdGetRoadHooks().m_FindEntity(static_cast<uint32_t>(identifier)) : nullptr;
}

bool IsBuilt(const entBase* entity)
{
    return !entity->IsGhost() && !entity->HasConstruction() && entity->IsInWorld();
}

bool IsDisabled(const entBase* entity)
{
    return !entity->IsOpened() || !entity->IsActive();
}

// A segment needs both ends before any flood may follow it; the callers rely on this test before
// they use GetStart and GetEnd without checking.
bool Usable(const srdMeshSegment* segment)
{
    return segment != nullptr && segment->GetStart() != nullptr && segment->GetEnd() != nullptr;
}

simJobComponent* JobOf(entBase* entity)
{
    return simGetCitizenHooks().m_GetJobComponent(entity);
}

simActivityComponent* ActivityOf(entBase* entity)
{
    return simGetCitizenHooks().m_GetActivityComponent(entity);
}

int32_t ResidentCount(const entBase* entity)
{
    const qkVector<simCitoyen*>* residents = simGetCitizenHooks().m_GetResidents(entity);
    return residents != nullptr ? static_cast<int32_t>(residents->size()) : 0;
}

bool s_ColumnCheck = false;
srdRoadManager::PreviewColumnCounts s_ColumnCounts;

} // namespace

// Switching the check either way also restarts the counts, which are shared by the whole program
// and not held per manager.
void srdRoadManager::SetPreviewColumnCheck(bool on)
{
    s_ColumnCheck = on;
    s_ColumnCounts = PreviewColumnCounts{};
}

srdRoadManager::PreviewColumnCounts srdRoadManager::GetPreviewColumnCounts()
{
    return s_ColumnCounts;
}

// Spreads a value outwards along the segments, each point keeping the highest value offered and
// the source it came from. With value 100 and factor 0.5, a neighbour 40 away in time gets 80 and
// one 60 further gets 50; another 120 on would get -10 and is left alone. The start point's own
// value is not written here, so the caller must have set it.
void srdRoadManager::TransmitPoint(srdRoadMeshPoint* point, float value, int32_t source, int32_t index)
{
    // The slot may be living in the column instead of the records. It is written back first,
    // because the flood below compares with the records' values.
    if (index == m_nColumnIndex)
        SettleFlood();
    if (!(value > 0.0f) || point == nullptr || index < 0 || index >= srdPOINT_VALUE_COUNT)
        return;
    qkPROBASE_SCOPE("TransmitPoint");
    const float factor = CostFactor();
    // The dense copy does the work when it covers this point. Otherwise the flood runs on the
    // records below, with the same outcome.
    if (TransmitDense(point, value, source, index, factor))
        return;
    m_ValueFlood.clear();
    // A point improved again while it waits in the queue is not queued twice: its one turn reads its best
    // distance, which is what a second turn would read too, and that second turn would change nothing.
    m_ValueFlood.push_back(point);
    point->m_bFloodQueued = true;
    for (size_t i = 0; i < m_ValueFlood.size(); ++i)
    {
        srdRoadMeshPoint* q = m_ValueFlood[i];
        q->m_bFloodQueued = false;
        // No turn of this point's segments writes its own distance (a segment back to it is passed over), and
        // only its turn reads it: it is cleared here, and an improvement after the turn writes it again before
        // queueing the point for another turn. Every point improved is queued, so the flood leaves every
        // distance 0, as it found them.
        const float spread = q->m_fSpreadDistance;
        q->m_fSpreadDistance = 0.0f;
        for (srdMeshSegment* g : q->GetSegments())
        {
            srdRoadMeshPoint* e = g->GetStart() == q ? g->GetEnd() : g->GetStart();
            if (e == nullptr || e == q)
                continue;
            const float cost = g->m_fTravelTime + spread;
            const float w = value - cost * factor;
            if (!(w > 0.0f))
                continue;
            // Only a strictly higher value is taken. On a tie the earlier source stays, and a loop
            // of roads cannot keep requeueing its points.
            if (w > e->m_afValues[index])
            {
                e->m_fSpreadDistance = cost;
                e->m_afValues[index] = w;
                e->m_anSources[index] = source;
                if (!e->m_bFloodQueued)
                {
                    e->m_bFloodQueued = true;
                    m_ValueFlood.push_back(e);
                }
            }
        }
    }
}

// Lays the network out in flat arrays: each node owns the edges from m_nFirst up to m_nEnd, and
// m_FloodEdgeSegments runs parallel to the edges so their times can be refreshed later. The shape
// stamp is taken at the start, so a build given up halfway is not tried again until the shape
// changes; m_bFloodDense stays false meanwhile.
void srdRoadManager::BuildFloodGraph()
{
    m_nFloodShape = srdFloodStamps::s_nShape;
    // A stamp no copy has yet taken: it makes PrepareFloodGraph fill in the travel times, which
    // are left at 0 here.
    m_nFloodTimes = UINT64_MAX;
    m_bFloodDense = false;
    m_FloodNodes.clear();
    m_FloodEdges.clear();
    m_FloodEdgeSegments.clear();
    m_FloodPoints.assign(m_Points.begin(), m_Points.end());
    // Every point gets its slot before any edge is made, because an edge stores the slot of the
    // neighbour, which may come later in the list.
    for (size_t i = 0; i < m_FloodPoints.size(); ++i)
        m_FloodPoints[i]->m_nFloodSlot = static_cast<uint32_t>(i);
    for (srdRoadMeshPoint* q : m_FloodPoints)
    {
        // The end of the range is filled in once the point's edges are pushed. A segment leading
        // back to its own point gives no edge.
        FloodNode node{static_cast<uint32_t>(m_FloodEdges.size()), 0, 0.0f, 0};
        for (srdMeshSegment* g : q->GetSegments())
        {
            srdRoadMeshPoint* e = g->GetStart() == q ? g->GetEnd() : g->GetStart();
            if (e == nullptr || e == q)
                continue;
            // A neighbour outside the manager's points leaves the flood to the records themselves.
            if (e->m_nFloodSlot >= m_FloodPoints.size() || m_FloodPoints[e->m_nFloodSlot] != e)
                return;
            m_FloodEdges.push_back(FloodEdge{e, e->m_nFloodSlot, 0.0f});
            m_FloodEdgeSegments.push_back(g);
        }
        node.m_nEnd = static_cast<uint32_t>(m_FloodEdges.size());
        m_FloodNodes.push_back(node);
    }
    m_bFloodDense = true;
}

// Brings the copy up to date by two stamps. A new shape rebuilds everything, while a change of
// travel times alone just copies the times again. A change to the network that moves neither stamp
// would leave floods running on old data. False means the records must be used.
bool srdRoadManager::PrepareFloodGraph()
{
    if (m_nFloodShape != srdFloodStamps::s_nShape)
        BuildFloodGraph();
    if (!m_bFloodDense)
        return false;
    if (m_nFloodTimes != srdFloodStamps::s_nTravelTime)
    {
        for (size_t i = 0; i < m_FloodEdges.size(); ++i)
            m_FloodEdges[i].m_fTime = m_FloodEdgeSegments[i]->m_fTravelTime;
        m_nFloodTimes = srdFloodStamps::s_nTravelTime;
    }
    return true;
}

// The values live behind read and write, so one flood serves both the records and the column.
// Distances and queue marks are kept in the nodes and are back to 0 when it returns, ready for the
// next run. The queue is a member shared by all runs, so read and write must not start another
// flood.
template <class Read, class Write>
void srdRoadManager::FloodDense(uint32_t start, float value, float factor, Read read, Write write)
{
    // The records' flood on the dense copy, the values read and written where the caller keeps them.
    FloodNode* nodes = m_FloodNodes.data();
    const FloodEdge* edges = m_FloodEdges.data();
    m_FloodQueue.clear();
    m_FloodQueue.push_back(start);
    nodes[start].m_bQueued = 1;
    for (size_t i = 0; i < m_FloodQueue.size(); ++i)
    {
        FloodNode& q = nodes[m_FloodQueue[i]];
        q.m_bQueued = 0;
        // The distance is taken and cleared as the turn begins, before any edge is followed. If
        // the node is improved later, it gets a fresh distance and a new turn.
        const float spread = q.m_fDistance;
        q.m_fDistance = 0.0f;
        for (uint32_t k = q.m_nFirst; k < q.m_nEnd; ++k)
        {
            const FloodEdge& edge = edges[k];
            const float cost = edge.m_fTime + spread;
            const float w = value - cost * factor;
            if (!(w > 0.0f))
                continue;
            if (w > read(edge))
            {
                FloodNode& to = nodes[edge.m_nTo];
                to.m_fDistance = cost;
                write(edge, w);
                // A node already waiting keeps its single place in the queue; its turn will read
                // the better distance just stored.
                if (to.m_bQueued == 0)
                {
                    to.m_bQueued = 1;
                    m_FloodQueue.push_back(edge.m_nTo);
                }
            }
        }
    }
}

bool srdRoadManager::TransmitDense(srdRoadMeshPoint* point, float value, int32_t source, int32_t index, float factor)
{
    if (!PrepareFloodGraph())
        return false;
    // The slot number alone proves nothing, since a point outside the copy may carry any number.
    // The entry at that slot has to be this very point.
    const uint32_t start = point->m_nFloodSlot;
    if (start >= m_FloodPoints.size() || m_FloodPoints[start] != point)
        return false;
    // The records' flood above on the dense copy: the same turns in the same order, the same operations. The
    // copy's distances and queue marks stand in for the records' own, which stay 0 and unset.
    FloodDense(
        start, value, factor, [index](const FloodEdge& edge) { return edge.m_pPoint->m_afValues[index]; },
        [index, source](const FloodEdge& edge, float w) {
            edge.m_pPoint->m_afValues[index] = w;
            edge.m_pPoint->m_anSources[index] = source;
        });
    return true;
}

// Bit 1 of a mark says the column holds a value for the slot, bit 2 that SettleValuesAt has also
// put it on the record. A slot enters m_ColumnWritten once, when bit 1 is first set, so settling
// and clearing can walk that list instead of the whole network.
void srdRoadManager::MarkColumnWritten(uint32_t slot)
{
    if ((m_ColumnMark[slot] & 1) == 0)
    {
        m_ColumnMark[slot] |= 1;
        m_ColumnWritten.push_back(slot);
    }
}

void srdRoadManager::SetColumn(uint32_t slot, float value, int32_t source)
{
    MarkColumnWritten(slot);
    m_Column[slot] = ColumnEntry{value, source};
}

// Spreads from a slot whose own value the caller has already put in the column with SetColumn; the
// records are not touched.
void srdRoadManager::TransmitColumn(uint32_t start, float value, int32_t source, float factor)
{
    qkPROBASE_SCOPE("TransmitPoint");
    // TransmitDense's flood with the slot's values and sources in the column in place of the records'.
    ColumnEntry* column = m_Column.data();
    FloodDense(
        start, value, factor, [column](const FloodEdge& edge) { return column[edge.m_nTo].m_fValue; },
        [this, column, source](const FloodEdge& edge, float w) {
            column[edge.m_nTo] = ColumnEntry{w, source};
            MarkColumnWritten(edge.m_nTo);
        });
}

// Makes an entity's preview spread in the column alone. True means the spread is complete, also
// when there was nothing to spread; false means the copy does not fit and the caller must spread
// on the records. The entity must not be null, and the culture must already be checked.
bool srdRoadManager::SpreadOnColumn(int32_t culture, entBase* entity)
{
    const entRoadLink& link = entity->GetRoadLink();
    srdMeshSegment* segment = link.GetSegment();
    // Without a usable segment the spread on the records would do nothing either, so this counts
    // as done.
    if (!Usable(segment))
        return true;
    srdRoadMeshPoint* ends[2] = {segment->GetStart(), segment->GetEnd()};
    const uint32_t slots[2] = {ends[0]->m_nFloodSlot, ends[1]->m_nFloodSlot};
    if (!PrepareFloodGraph() || m_Column.size() != m_FloodNodes.size())
        return false;
    // Both ends must be in the copy at the slots they claim, because these slots index the column
    // directly below.
    for (int32_t k = 0; k < 2; ++k)
        if (slots[k] >= m_FloodPoints.size() || m_FloodPoints[slots[k]] != ends[k])
            return false;
    // TransmitEntity and SpreadFromLink, step by step, on the column.
    const float value = SpreadValueOf(3, culture, entity, true);
    // Called for its effects on the preview flag and the ends' work distances. Its result needs no
    // test, as the segment was found usable above.
    BeginSpread(4, culture, link);
    const int32_t source = IdOf(entity);
    const float factor = CostFactor();
    float w[2];
    StartValues(link, value, factor, w);
    // The spread on an empty column is a function of its source, its two start slots and values, the factor and
    // the copy: one with all of them equal to a spread already made takes that one's slots and values again.
    if (m_nKeptShape != srdFloodStamps::s_nShape || m_nKeptTimes != srdFloodStamps::s_nTravelTime)
    {
        ClearKeptSpreads();
        m_nKeptShape = srdFloodStamps::s_nShape;
        m_nKeptTimes = srdFloodStamps::s_nTravelTime;
    }
    // Values already in the column would stop or shorten the flood, so only a run that begins on
    // an empty column may be replayed or kept.
    const bool empty = m_ColumnWritten.empty();
    // The floats are compared by their bits, so a replay needs exactly the same inputs and not
    // merely close ones. The last two fields, the range in the kept arrays, are not part of the
    // comparison.
    KeptSpread key{source,
                   slots[0],
                   slots[1],
                   std::bit_cast<uint32_t>(w[0]),
                   std::bit_cast<uint32_t>(w[1]),
                   std::bit_cast<uint32_t>(factor),
                   0,
                   0};
    if (empty)
        for (const KeptSpread& kept : m_KeptSpreads)
            if (kept.m_nSource == key.m_nSource && kept.m_nStartA == key.m_nStartA && kept.m_nStartB == key.m_nStartB &&
                kept.m_nValueA == key.m_nValueA && kept.m_nValueB == key.m_nValueB &&
                kept.m_nFactorBits == key.m_nFactorBits)
            {
                // Slots and values are enough to replay. The source is the same for the whole
                // spread, since the column was empty and one entity filled it.
                for (size_t i = kept.m_nFirst; i < kept.m_nFirst + kept.m_nCount; ++i)
                    SetColumn(m_KeptSlots[i], m_KeptValues[i], source);
                ++s_ColumnCounts.m_Reused;
                return true;
            }
    // An end whose start value is not positive is out of reach and starts nothing. The others
    // place their start value in the column first, as the flood writes only to neighbours.
    for (int32_t k = 0; k < 2; ++k)
    {
        if (!(w[k] > 0.0f))
            continue;
        SetColumn(slots[k], w[k], source);
        TransmitColumn(slots[k], w[k], source, factor);
    }
    // Full, the kept spreads make room for the current run's.
    if (empty && m_KeptSlots.size() + m_ColumnWritten.size() > KEPT_SPREAD_LIMIT)
    {
        ClearKeptSpreads();
    }
    if (empty && m_ColumnWritten.size() <= KEPT_SPREAD_LIMIT)
    {
        key.m_nFirst = m_KeptSlots.size();
        key.m_nCount = m_ColumnWritten.size();
        for (const uint32_t slot : m_ColumnWritten)
        {
            m_KeptSlots.push_back(slot);
            m_KeptValues.push_back(m_Column[slot].m_fValue);
        }
        m_KeptSpreads.push_back(key);
    }
    return true;
}

// The three lists are cleared together, because each kept spread names a range in the other two.
void srdRoadManager::ClearKeptSpreads()
{
    m_KeptSpreads.clear();
    m_KeptSlots.clear();
    m_KeptValues.clear();
}

// Forgets the column without writing anything back, so values still needed must be on the records
// beforehand. Only the written slots are zeroed, which leaves the arrays all 0 for ResetValues to
// take up again at the same size. The settle callback goes too, as there is nothing left to
// settle.
void srdRoadManager::DropColumn()
{
    for (const uint32_t slot : m_ColumnWritten)
    {
        m_Column[slot] = ColumnEntry{0.0f, 0};
        m_ColumnMark[slot] = 0;
    }
    m_ColumnWritten.clear();
    m_ColumnOnRecord.clear();
    m_nColumnIndex = -1;
    srdFloodStamps::s_pSettle = nullptr;
    srdFloodStamps::s_pSettleOwner = nullptr;
}

// Spreads the preview but leaves it in the column, so only what is read later needs to reach the
// records. This works just for the slot ResetValues has opened, 24 plus the culture; any other
// case takes the ordinary path.
void srdRoadManager::TransmitPreviewToRead(int32_t culture, entBase* entity)
{
    const int32_t index = 6 * 4 + culture;
    if (entity == nullptr || culture < 0 || culture > 5 || index != m_nColumnIndex)
    {
        TransmitEntity(3, culture, entity, true);
        return;
    }
    if (!s_ColumnCheck)
    {
        if (!SpreadOnColumn(culture, entity))
        {
            // What the column already holds must be on the records before the spread continues
            // there.
            SettleFlood();
            TransmitEntity(3, culture, entity, true);
        }
        return;
    }
    // The check: the spread on the records from the slot as it stands, then on the column, every point compared;
    // the records keep the spread whole and the slot is no longer kept.
    for (const uint32_t slot : m_ColumnWritten)
    {
        m_FloodPoints[slot]->m_afValues[index] = m_Column[slot].m_fValue;
        m_FloodPoints[slot]->m_anSources[index] = m_Column[slot].m_nSource;
    }
    // With the slot hidden, the spread on the records does not settle the column and drop it. The
    // column is still needed as it stood for the second run.
    m_nColumnIndex = -1;
    TransmitEntity(3, culture, entity, true);
    m_nColumnIndex = index;
    if (SpreadOnColumn(culture, entity))
    {
        ++s_ColumnCounts.m_Kept;
        for (size_t slot = 0; slot < m_FloodPoints.size(); ++slot)
        {
            const srdRoadMeshPoint* point = m_FloodPoints[slot];
            // A slot the column never wrote stands for value 0 and source 0, which the record must
            // hold as well. Values are compared by their bits, so the slightest difference is
            // counted.
            const bool written = (m_ColumnMark[slot] & 1) != 0;
            const float value = written ? m_Column[slot].m_fValue : 0.0f;
            const int32_t source = written ? m_Column[slot].m_nSource : 0;
            ++s_ColumnCounts.m_Compared;
            if (std::bit_cast<uint32_t>(point->m_afValues[index]) != std::bit_cast<uint32_t>(value) ||
                point->m_anSources[index] != source)
                ++s_ColumnCounts.m_Differing;
        }
    }
    // The records already hold the whole spread, so the column is dropped without being written
    // back.
    DropColumn();
}

// Writes back only the two ends of the segment about to be read and keeps the rest in the column.
// The mark of such a slot goes from 1 to 3, and it is listed in m_ColumnOnRecord so that
// ResetValues knows which records to clear.
void srdRoadManager::SettleValuesAt(int32_t index, const srdMeshSegment* segment)
{
    if (index != m_nColumnIndex || segment == nullptr)
        return;
    for (srdRoadMeshPoint* end : {segment->GetStart(), segment->GetEnd()})
    {
        // A missing end gets the highest number, which fails the range test just below.
        const uint32_t slot = end != nullptr ? end->m_nFloodSlot : UINT32_MAX;
        if (slot >= m_FloodPoints.size() || m_FloodPoints[slot] != end || (m_ColumnMark[slot] & 1) == 0)
            continue;
        end->m_afValues[index] = m_Column[slot].m_fValue;
        end->m_anSources[index] = m_Column[slot].m_nSource;
        if ((m_ColumnMark[slot] & 2) == 0)
        {
            m_ColumnMark[slot] |= 2;
            m_ColumnOnRecord.push_back(slot);
        }
    }
}

// Moves the whole column to the records and closes it. Code that reads or floods a slot by its
// records calls this first; with no slot open it does nothing.
void srdRoadManager::SettleFlood()
{
    if (m_nColumnIndex < 0)
        return;
    const int32_t index = m_nColumnIndex;
    for (const uint32_t slot : m_ColumnWritten)
    {
        m_FloodPoints[slot]->m_afValues[index] = m_Column[slot].m_fValue;
        m_FloodPoints[slot]->m_anSources[index] = m_Column[slot].m_nSource;
    }
    DropColumn();
}

// The plain function stored in srdFloodStamps: it can be called with nothing but the owner pointer
// kept beside it.
void srdRoadManager::SettleColumn(void* owner)
{
    static_cast<srdRoadManager*>(owner)->SettleFlood();
}

// The common start of a spread: it rejects a link or slot that cannot be used, clears the work
// distance at both ends and, when the spread goes to the preview's current culture, asks for the
// preview to be evaluated again.
bool srdRoadManager::BeginSpread(int32_t kind, int32_t culture, const entRoadLink& link)
{
    srdMeshSegment* segment = link.GetSegment();
    if (!Usable(segment) || kind < 0 || kind > 4 || culture < 0 || culture > 5)
        return false;
    if (kind == 4 && culture == m_nPreviewIndex)
        m_bReevaluate = 1;
    segment->GetStart()->m_fWorkDistance = 0.0f;
    segment->GetEnd()->m_fWorkDistance = 0.0f;
    return true;
}

// The value left on arriving at each end from the access point. A segment of length 100 with
// travel time 20 costs 0.2 per unit, so an end 30 away costs 6; with factor 0.5 a value of 100
// arrives as 97. A segment without length costs nothing. Results can be negative, and the callers
// skip those.
void srdRoadManager::StartValues(const entRoadLink& link, float value, float factor, float (&w)[2])
{
    const srdMeshSegment* segment = link.GetSegment();
    const srdRoadMeshPoint* ends[2] = {segment->GetStart(), segment->GetEnd()};
    const float perLength = segment->GetLength() > 0.0f ? segment->m_fTravelTime / segment->GetLength() : 0.0f;
    for (int32_t k = 0; k < 2; ++k)
        w[k] = value - Distance(link.GetAccessPoint(), ends[k]->GetPosition()) * perLength * factor;
}

// A slot number is 6 times the kind plus the culture: kind 3 with culture 2 is slot 20. Both start
// values are computed before the first flood, and each end is written here because TransmitPoint
// writes only the points beyond its start.
void srdRoadManager::SpreadFromLink(int32_t kind, int32_t culture, int32_t source, const entRoadLink& link, float value)
{
    if (6 * kind + culture == m_nColumnIndex)
        SettleFlood();
    if (!BeginSpread(kind, culture, link))
        return;
    srdMeshSegment* segment = link.GetSegment();
    srdRoadMeshPoint* ends[2] = {segment->GetStart(), segment->GetEnd()};
    const float factor = CostFactor();
    const int32_t index = 6 * kind + culture;
    float w[2];
    StartValues(link, value, factor, w);
    for (int32_t k = 0; k < 2; ++k)
    {
        if (!(w[k] > 0.0f))
            continue;
        ends[k]->m_afValues[index] = w[k];
        ends[k]->m_anSources[index] = source;
        TransmitPoint(ends[k], w[k], source, index);
    }
}

// A job comes before an activity, and an entity with neither gives 100. A built entity that is
// closed or inactive gives 0, while one not yet built keeps its value: 80 on a closed workplace
// becomes 0, but stays 80 on its ghost. Negative values become 0 in both cases.
float srdRoadManager::SpreadValueOf(int32_t kind, int32_t culture, entBase* entity, bool preview)
{
    float v = 100.0f;
    // Work (kind 3) is a workplace's job satisfaction, raw for the preview; the services give their
    // satisfaction of the kind.
    if (simJobComponent* job = JobOf(entity))
        v = job->GetJobSatisfaction(culture, preview);
    else if (simActivityComponent* activity = ActivityOf(entity))
        v = activity->GetSatisfaction(kind, culture);
    if (IsBuilt(entity) && (v < 0.0f || IsDisabled(entity)))
        v = 0.0f;
    else if (v < 0.0f)
        v = 0.0f;
    return v;
}

// The value is always that of the given kind; preview only changes where it goes, to the slots of
// kind 4. That is why the preview calls pass kind 3.
void srdRoadManager::TransmitEntity(int32_t kind, int32_t culture, entBase* entity, bool preview)
{
    if (entity == nullptr)
        return;
    const float v = SpreadValueOf(kind, culture, entity, preview);
    SpreadFromLink(preview ? 4 : kind, culture, IdOf(entity), entity->GetRoadLink(), v);
}

// Has the side effects of a spread, the cleared work distances and the preview flag, without
// writing a value.
void srdRoadManager::MarkEntitySpread(int32_t kind, int32_t culture, entBase* entity, bool preview)
{
    if (entity != nullptr)
        BeginSpread(preview ? 4 : kind, culture, entity->GetRoadLink());
}

// Clears one slot on all points. For a preview slot this is also where the column is opened, so a
// reset has to come before TransmitPreviewToRead for its shortcut to apply.
void srdRoadManager::ResetValues(int32_t kind, int32_t culture)
{
    qkPROBASE_SCOPE("ResetValues");
    const int32_t index = 6 * kind + culture;
    if (index < 0 || index >= srdPOINT_VALUE_COUNT)
        return;
    if (index == m_nColumnIndex)
    {
        // The kept slot: every record holds 0 but those written back at a read, and the column holds the rest.
        for (const uint32_t slot : m_ColumnOnRecord)
        {
            m_FloodPoints[slot]->m_afValues[index] = 0.0f;
            m_FloodPoints[slot]->m_anSources[index] = 0;
        }
        // The column stays open for the same slot after this, empty again, so repeated previews
        // touch only the points they reached.
        for (const uint32_t slot : m_ColumnWritten)
        {
            m_Column[slot] = ColumnEntry{0.0f, 0};
            m_ColumnMark[slot] = 0;
        }
        m_ColumnWritten.clear();
        m_ColumnOnRecord.clear();
        return;
    }
    for (srdRoadMeshPoint* point : m_Points)
    {
        point->m_afValues[index] = 0.0f;
        point->m_anSources[index] = 0;
    }
    // A preview slot just cleared is 0 on every point: from here it may be kept in the flood's copy.
    if (kind == 4 && PrepareFloodGraph() && m_FloodPoints.size() == m_Points.size())
    {
        // There is one column: another preview slot still held in it is written to its records
        // before this one takes its place.
        SettleFlood();
        // A column of the right size is already all 0, since DropColumn cleared it, and is used as
        // it is.
        if (m_Column.size() != m_FloodNodes.size())
        {
            m_Column.assign(m_FloodNodes.size(), ColumnEntry{0.0f, 0});
            m_ColumnMark.assign(m_FloodNodes.size(), 0);
        }
        m_nColumnIndex = index;
        srdFloodStamps::s_pSettle = &srdRoadManager::SettleColumn;
        srdFloodStamps::s_pSettleOwner = this;
    }
}

// Rebuilds a slot from nothing by spreading every entity that still has something to offer. Kind 4
// has no entity list, so for it the call ends after the reset.
void srdRoadManager::RecomputeKind(int32_t kind, int32_t culture)
{
    ResetValues(kind, culture);
    if (kind < 0 || kind > 3)
        return;
    // The activity lists are numbered in a row, so kinds 0 to 2 are found by adding the kind to
    // the first.
    const srdEntityList which =
        kind == 3 ? srdENTITIES_WORKPLACES : static_cast<srdEntityList>(srdENTITIES_ACTIVITY0 + kind);
    const qkVector<entBase*>* entities = srdGetRoadHooks().m_GetEntities(which);
    if (entities == nullptr)
        return;
    if (kind == 3)
    {
        for (entBase* entity : *entities)
        {
            // A workplace without a free job in this culture does not spread. For the services
            // below, a full one is left out the same way.
            const simJobComponent* job = JobOf(entity);
            if (job != nullptr && job->HasFreeJob(culture))
                TransmitEntity(3, culture, entity, false);
        }
        return;
    }
    for (entBase* entity : *entities)
    {
        const simActivityComponent* activity = ActivityOf(entity);
        if (activity != nullptr && !activity->IsFull())
            TransmitEntity(kind, culture, entity, false);
    }
}

// Refreshes the slots one built entity takes part in without recomputing the whole network. Its
// old values are cleared slot by slot, the sources reported by that clearing spread again, and the
// points gathered in boundary are flooded last, from the values they hold by then.
void srdRoadManager::RetransmitAround(entBase* entity)
{
    if (entity == nullptr || !IsBuilt(entity))
        return;
    simJobComponent* job = JobOf(entity);
    simActivityComponent* activity = ActivityOf(entity);
    srdMeshSegment* segment = entity->GetRoadSegment();
    if ((job == nullptr && activity == nullptr) || !Usable(segment))
        return;
    const int32_t self = IdOf(entity);
    qkVector<srdRoadMeshPoint*> boundary;
    // The list of sources starts empty for each slot, while boundary collects over all calls. A
    // source that no longer exists comes back from FindEntity as null, which TransmitEntity
    // ignores.
    auto again = [&](int32_t kind, int32_t culture) {
        qkVector<int32_t> sources;
        segment->ClearSource(6 * kind + culture, self, 0.0f, sources, boundary);
        for (int32_t source : sources)
            TransmitEntity(kind, culture, FindEntity(source), false);
    };
    if (activity != nullptr && activity->GetActivityData() != nullptr)
    {
        const simTransmitterActivity& data = *activity->GetActivityData();
        for (int32_t c = 0; c < 6; ++c)
            for (int32_t k = 0; k < 3; ++k)
                if (data.m_CultureAdmit[c] != 0 && data.HasActivityType(static_cast<uint32_t>(k)))
                    again(k, c);
    }
    if (job != nullptr)
        for (int32_t c = 0; c < 6; ++c)
            again(3, c);
    for (srdRoadMeshPoint* point : boundary)
        for (int32_t index = 0; index < 18; ++index)
        {
            const int32_t source = point->m_anSources[index];
            // A value whose source is gone is not carried any further.
            if (FindEntity(source) != nullptr)
                TransmitPoint(point, point->m_afValues[index], source, index);
        }
}

// The old selection and the preview state are dropped first, so an entity that cannot be selected
// leaves no preview running. An entity without a lowest culture stays selected, but its preview
// remains off.
void srdRoadManager::SelectEntity(entBase* entity)
{
    m_pSelectedEntity = nullptr;
    m_nPreviewState = -1;
    if (entity == nullptr || !IsBuilt(entity))
        return;
    m_pSelectedEntity = entity;
    m_PreviewLink = entity->GetRoadLink();
    // The entity's preview: its workplace's culture of lowest job satisfaction, with that value.
    float value = 0.0f;
    const simJobComponent* job = entity->GetJobRecord();
    const int32_t index = simGetLowestSatisfactionCulture(job != nullptr ? job->GetJobData() : nullptr, value);
    if (index == -1)
        return;
    m_nPreviewIndex = index;
    m_nPreviewSource = IdOf(entity);
    // Slot 24 is the first of kind 4, 6 times 4, so culture 2 is displayed from slot 26.
    m_nDisplayIndex = 24 + index;
    m_fPreviewValue = value;
    m_nPreviewState = 0;
    UpdatePreview();
}

// Only stores the new place and value and raises the flag; the spread itself is made by
// UpdatePreview.
void srdRoadManager::SetPreviewLink(const entRoadLink& link, float value)
{
    m_PreviewLink = link;
    m_fPreviewValue = value;
    m_bReevaluate = 1;
}

// A culture outside 0 to 5 turns into -1 for both the preview and the display, and UpdatePreview
// then spreads nothing.
void srdRoadManager::SetPreviewKind(int32_t culture, int32_t source)
{
    m_nPreviewIndex = culture >= 0 && culture < 6 ? culture : -1;
    m_nDisplayIndex = m_nPreviewIndex >= 0 ? 24 + m_nPreviewIndex : -1;
    m_nPreviewSource = source;
}

void srdRoadManager::SetPreviewActive(bool active)
{
    m_nPreviewState = active ? 0 : -1;
}

// A selected entity takes precedence and spreads its current value. Without one, the stored link,
// source and value are used.
void srdRoadManager::UpdatePreview()
{
    if (m_nPreviewIndex != -1)
    {
        ResetValues(4, m_nPreviewIndex);
        if (m_pSelectedEntity != nullptr)
            TransmitEntity(3, m_nPreviewIndex, m_pSelectedEntity, true);
        else
            SpreadFromLink(4, m_nPreviewIndex, m_nPreviewSource, m_PreviewLink, m_fPreviewValue);
    }
    // Cleared last, because the spread above raises this flag again in BeginSpread.
    m_bReevaluate = 0;
}

// The numbers are those of GetStationKind: 0 taxi, 1 bus, 2 metro and 3 for no station. If several
// flags are set, the first in this order wins.
int32_t srdRoadManager::GetPlacementStationKind() const
{
    const proPrototype* p = m_pPlacedPrototype;
    if (p == nullptr)
        return 3;
    return p->m_IsStationTaxi ? 0 : p->m_IsStationBus ? 1 : p->m_IsStationMetro ? 2 : 3;
}

// Names the entity whose value reached this segment and the way to it. The start point is used
// when its source is the preferred one, otherwise the end point with whatever source it holds. It
// fails when that source no longer exists or has residents.
bool srdRoadManager::FindSourceAlongRoads(int32_t kind, int32_t culture, srdMeshSegment* segment,
                                          srdRoadRouteRecord& route, entBase* start, int32_t preferred)
{
    const int32_t index = 6 * kind + culture;
    if (index == m_nColumnIndex)
        SettleFlood();
    if (!Usable(segment) || index < 0 || index >= srdPOINT_VALUE_COUNT)
        return false;
    const srdRoadMeshPoint* s = segment->GetStart();
    const srdRoadMeshPoint* e = segment->GetEnd();
    const bool fromStart = s->m_anSources[index] == preferred;
    const int32_t identifier = fromStart ? s->m_anSources[index] : e->m_anSources[index];
    const float value = fromStart ? s->m_afValues[index] : e->m_afValues[index];
    entBase* source = FindEntity(identifier);
    if (source == nullptr || ResidentCount(source) > 0)
        return false;
    const float time = FollowValuesToSegment(route.m_Route, segment, source->GetRoadSegment(), index, start, source);
    if (route.m_Route.empty())
        return false;
    route.m_pSource = source;
    route.m_fTravelTime = time;
    route.m_nZero = 0;
    route.m_fValue = value;
    return true;
}

// Values fall with travel time from their source, so walking to the highest neighbour each time
// leads back to it. The route begins with the given segment and ends with the target when that is
// reached; the result is the travel time along it.
float srdRoadManager::FollowValuesToSegment(qkVector<srdMeshSegment*>& route, srdMeshSegment* segment,
                                            srdMeshSegment* target, int32_t index, entBase* start, entBase* target2)
{
    if (index == m_nColumnIndex)
        SettleFlood();
    if (target == nullptr || !Usable(segment) || index < 0 || index >= srdPOINT_VALUE_COUNT)
        return 0.0f;
    route.clear();
    route.push_back(segment);
    auto perLength = [](const srdMeshSegment* g) {
        return g->GetLength() > 0.0f ? g->m_fTravelTime / g->GetLength() : 0.0f;
    };
    const P3f from = start != nullptr ? start->GetRoadLink().GetAccessPoint() : segment->GetStart()->GetPosition();
    const P3f to = target2 != nullptr ? target2->GetRoadLink().GetAccessPoint() : target->GetStart()->GetPosition();
    // The walk leaves by the end with the higher value; on a tie it takes the segment's end point.
    srdRoadMeshPoint* e = segment->GetStart()->m_afValues[index] > segment->GetEnd()->m_afValues[index]
                              ? segment->GetStart()
                              : segment->GetEnd();
    float time = perLength(segment) * Distance(from, e->GetPosition());
    // Each step climbs to a strictly higher value or stops, so the walk ends; the bound guards a damaged state.
    for (size_t steps = 0; steps <= m_Segments.size() + 1; ++steps)
    {
        if (e->IndexOf(target) >= 0)
        {
            // Start and target share the segment, so the time is for the direct stretch between
            // the two places and the route stays at one entry.
            if (segment == target)
                return perLength(target) * Distance(from, to);
            route.push_back(target);
            return time + perLength(target) * Distance(e->GetPosition(), to);
        }
        srdMeshSegment* chosen = nullptr;
        srdRoadMeshPoint* next = nullptr;
        // Starting from the point's own value means that a neighbour no better than here is never
        // chosen.
        float best = e->m_afValues[index];
        for (srdMeshSegment* g : e->GetSegments())
        {
            srdRoadMeshPoint* f = g->GetOtherPoint(e);
            if (f == nullptr || f == e)
                continue;
            if (f->m_afValues[index] > best)
            {
                best = f->m_afValues[index];
                chosen = g;
                next = f;
            }
        }
        // No neighbour is higher: the route stops short of the target and the time so far is
        // returned.
        if (chosen == nullptr)
            return time;
        route.push_back(chosen);
        time += chosen->m_fTravelTime;
        e = next;
    }
    return time;
}

// Transport stations.

float srdRoadManager::GetStationReach(int32_t kind)
{
    // Without parameters every kind reaches 10000. With them, a kind other than 0 to 2 reaches 0,
    // so nothing spreads from it.
    const cSimParameters* p = cSimParameters::Get();
    if (p == nullptr)
        return 10000.0f;
    switch (kind)
    {
    case 0:
        return p->m_TaxiStationDistance;
    case 1:
        return p->m_BusStationDistance;
    case 2:
        return p->m_MetroStationDistance;
    default:
        return 0.0f;
    }
}

// A missing entity or prototype counts as no station, kind 3, which the callers use to turn away
// everything that is not one.
int32_t srdRoadManager::GetStationKind(const entBase* entity)
{
    const proPrototype* prototype = entity != nullptr ? entity->GetPrototype() : nullptr;
    if (prototype == nullptr)
        return 3;
    if (prototype->m_IsStationTaxi)
        return 0;
    if (prototype->m_IsStationBus)
        return 1;
    if (prototype->m_IsStationMetro)
        return 2;
    return 3;
}

// Measures what is left of the reach at one end of a long segment, and tries the remaining length
// when that end is too far. With reach 500, length 900 and the end 600 away, the first gives -100
// and the second 500 - 300 = 200. The line is marked only if something is left.
float srdRoadManager::StationReachAt(srdMeshSegment* segment, srdRoadMeshPoint* end, const P2f& station, int32_t kind)
{
    const float reach = GetStationReach(kind);
    const float distance = Distance(station, end->GetPosition());
    float r = reach - distance;
    if (!(r > 0.0f))
        r = reach - (segment->GetLength() - distance);
    if (!(r > 0.0f))
        return 0.0f;
    segment->MarkLine(kind);
    return r;
}

float srdRoadManager::ReachSegment(srdMeshSegment* segment, srdRoadMeshPoint* entering, int32_t kind,
                                   const P2f* station)
{
    // A segment that already has the line gives 0. This lets the walks below end on a network with
    // loops, since each segment can be passed once per kind.
    if (!Usable(segment) || kind < 0 || kind > 2 || segment->HasLine(kind))
        return 0.0f;
    srdRoadMeshPoint* far = segment->GetOtherPoint(entering);
    const float a = entering->m_afStationReach[kind];
    const float b = far->m_afStationReach[kind];
    // Both ends at 0 means no flood has come this far. The reach values therefore have to be in
    // place before this is called.
    if (!(a > 0.0f || b > 0.0f))
        return 0.0f;
    const float reach = GetStationReach(kind);
    auto atStation = [&](const P2f& position) {
        // A segment shorter than the reach is covered wholly and is charged half its length
        // wherever the station stands on it: reach 500 and length 200 leave 400.
        if (segment->GetLength() < reach)
        {
            segment->MarkLine(kind);
            return reach - segment->GetLength() / 2.0f;
        }
        return StationReachAt(segment, entering, position, kind);
    };
    if (station != nullptr)
    {
        const float r = atStation(*station);
        if (r > 0.0f)
            return r;
    }
    if (const qkVector<entBase*>* entities = segment->GetEntities())
        for (entBase* entity : *entities)
        {
            if (entity == nullptr || GetStationKind(entity) != kind)
                continue;
            const P3f p = entity->GetPosition();
            const float r = atStation(P2f(p.x, p.y));
            if (r > 0.0f)
                return r;
        }
    // With no station on the segment, it is taken only when the far end has the greater reach
    // left, and that value is returned.
    if (b > a)
    {
        segment->MarkLine(kind);
        return b;
    }
    return 0.0f;
}

// Marks the line on the segments around a station, walking outwards from its own segment. It reads
// the reach values left by FloodStation and changes none of them.
void srdRoadManager::SpreadStation(entBase* station)
{
    const int32_t kind = GetStationKind(station);
    srdMeshSegment* segment = station != nullptr ? station->GetRoadSegment() : nullptr;
    if (kind > 2 || !Usable(segment))
        return;
    ReachSegment(segment, segment->GetStart(), kind, nullptr);
    // The colour is fetched again after each marking, as the segment's lines may have just
    // changed.
    segment->GetViewColour(segment->m_nViewColour);
    m_Steps.clear();
    auto collect = [this](srdRoadMeshPoint* point, const srdMeshSegment* except) {
        for (srdMeshSegment* g : point->GetSegments())
            if (g != except)
                m_Steps.push_back(Step{g, point});
    };
    collect(segment->GetStart(), segment);
    collect(segment->GetEnd(), segment);
    for (size_t i = 0; i < m_Steps.size(); ++i)
    {
        // Taken as a copy: collect pushes onto the same list, which may move its storage and would
        // leave a reference dangling.
        const Step step = m_Steps[i];
        if (ReachSegment(step.segment, step.point, kind, nullptr) > 0.0f)
        {
            step.segment->GetViewColour(step.segment->m_nViewColour);
            collect(step.segment->GetOtherPoint(step.point), step.segment);
        }
    }
}

// Leaves at each point the reach remaining from the station. With reach 500 and an end 120 away,
// that end gets 380, the next point after a segment of 200 gets 180, and one 250 further gets
// nothing. Values of earlier stations of the kind stay where they are greater, so the points hold
// the best over all stations.
void srdRoadManager::FloodStation(entBase* station)
{
    const int32_t kind = GetStationKind(station);
    srdMeshSegment* segment = station != nullptr ? station->GetRoadSegment() : nullptr;
    if (kind > 2 || !Usable(segment))
        return;
    const float reach = GetStationReach(kind);
    const P3f position = station->GetPosition();
    m_Steps.clear();
    auto collect = [this](srdRoadMeshPoint* point, const srdMeshSegment* except) {
        for (srdMeshSegment* g : point->GetSegments())
            if (g != except)
                m_Steps.push_back(Step{g, point});
    };
    for (srdRoadMeshPoint* end : {segment->GetStart(), segment->GetEnd()})
    {
        const float r = reach - Distance(position, end->GetPosition());
        if (r > 0.0f && r > end->m_afStationReach[kind])
        {
            end->m_afStationReach[kind] = r;
            collect(end, segment);
        }
    }
    for (size_t i = 0; i < m_Steps.size(); ++i)
    {
        const Step step = m_Steps[i];
        srdRoadMeshPoint* f = step.segment->GetOtherPoint(step.point);
        if (f == nullptr || f == step.point)
            continue;
        // The point's present value is read, not the one it had when the step was queued, so a
        // later improvement is already used. Only a strictly greater remainder is stored, which
        // ends the walk on loops.
        const float t = step.point->m_afStationReach[kind] - step.segment->GetLength();
        if (t > 0.0f && t > f->m_afStationReach[kind])
        {
            f->m_afStationReach[kind] = t;
            collect(f, step.segment);
        }
    }
}

// Tries a station at a position where none stands yet. The position counts for the first segment
// only; further out, the stations on the segments and the reach values already on the points
// decide. The results are cleared before the checks, so unusable input leaves an empty list.
void srdRoadManager::ProbeStation(srdMeshSegment* segment, int32_t kind, const P2f& position)
{
    m_ProbeResults.clear();
    if (!Usable(segment) || kind < 0 || kind > 2)
        return;
    m_ProbePosition = position;
    qkVector<srdMeshSegment*> reached;
    if (ReachSegment(segment, segment->GetStart(), kind, &position) > 0.0f)
        reached.push_back(segment);
    m_Steps.clear();
    auto collect = [this](srdRoadMeshPoint* point, const srdMeshSegment* except) {
        for (srdMeshSegment* g : point->GetSegments())
            if (g != except)
                m_Steps.push_back(Step{g, point});
    };
    collect(segment->GetStart(), segment);
    collect(segment->GetEnd(), segment);
    for (size_t i = 0; i < m_Steps.size(); ++i)
    {
        const Step step = m_Steps[i];
        if (ReachSegment(step.segment, step.point, kind, nullptr) > 0.0f)
        {
            step.segment->GetViewColour(step.segment->m_nViewColour);
            reached.push_back(step.segment);
            collect(step.segment->GetOtherPoint(step.point), step.segment);
        }
    }
    // Only the metro gathers the stations it meets. For the other kinds the marked lines are the
    // whole result.
    if (kind != 2)
        return;
    for (srdMeshSegment* g : reached)
        if (const qkVector<entBase*>* entities = g->GetEntities())
            for (entBase* entity : *entities)
                if (entity != nullptr && GetStationKind(entity) == 2 &&
                    std::find(m_ProbeResults.begin(), m_ProbeResults.end(), entity) == m_ProbeResults.end())
                    m_ProbeResults.push_back(entity);
}

// Rebuilds lines and station reach from nothing. Everything is cleared before the first station,
// since the floods only ever raise a value and the walks pass over marked segments.
void srdRoadManager::RecomputeAll()
{
    for (srdMeshSegment* segment : m_Segments)
    {
        for (int32_t kind = 0; kind < 3; ++kind)
            segment->SetLine(kind, 0);
        segment->GetViewColour(segment->m_nViewColour);
    }
    for (srdRoadMeshPoint* point : m_Points)
        std::fill(point->m_afStationReach, point->m_afStationReach + 3, 0.0f);
    for (srdEntityList list : {srdENTITIES_TAXI_STATIONS, srdENTITIES_BUS_STATIONS, srdENTITIES_METRO_STATIONS})
    {
        const qkVector<entBase*>* stations = srdGetRoadHooks().m_GetEntities(list);
        if (stations == nullptr)
            return;
        for (entBase* station : *stations)
        {
            if (station == nullptr || station->GetPrototype() == nullptr)
                continue;
            // The station's own reach is flooded first: its spread reads the values the flood leaves.
            FloodStation(station);
            SpreadStation(station);
        }
    }
}

// The job reach's step-state record.

namespace {

// The six slots of kind 3, numbers 18 to 23. The column is opened for the preview kind, so these
// can be read straight from the records.
constexpr int32_t JOB_REACH_FIRST = 6 * 3;
// Six floats and six 32-bit sources for each point, 48 bytes in all.
constexpr uint32_t JOB_REACH_POINT_BYTES = 6 * 4 * 2;

// The count goes in first, so that networks of different size differ from the start. Points follow
// in list order, which makes that order part of the hash.
void HashJobReach(const simCity&, simStateHash& hash)
{
    const srdRoadManager* roads = srdRoadManager::Get();
    const uint32_t count = roads != nullptr ? uint32_t(roads->GetPoints().size()) : 0u;
    hash.AddValue(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const srdRoadMeshPoint* point = roads->GetPoints()[i];
        hash.Add(point->m_afValues + JOB_REACH_FIRST, 6 * sizeof(float));
        hash.Add(point->m_anSources + JOB_REACH_FIRST, 6 * sizeof(int32_t));
    }
}

} // namespace

// May be called repeatedly: each part is registered only if the city does not have it yet, and
// without a city nothing happens.
void srdRoadManager::EnsureJobReachRecord()
{
    simCity* city = simCity::Get();
    if (city != nullptr && !city->GetStateHashParts().IsRegistered(JOB_REACH_HASH_PART))
        city->RegisterStateHashPart(JOB_REACH_HASH_PART, HashJobReach);
    if (city != nullptr && !city->GetStepState().IsRegistered(JOB_REACH_STATE_ID))
        city->RegisterStepRecord(JOB_REACH_STATE_ID, &SaveJobReach, &LoadJobReach);
}

// Writes the version, the point count and then 48 bytes for each point: 100 points make 4808
// bytes. A network too large for a step record is written with count 0, which ReadJobReach accepts
// as nothing to restore.
bool srdRoadManager::WriteJobReach(qkStreamIO& out)
{
    const srdRoadManager* roads = Get();
    uint32_t count = roads != nullptr ? uint32_t(roads->m_Points.size()) : 0u;
    if (8u + uint64_t(count) * JOB_REACH_POINT_BYTES > simStepState::MAX_RECORD)
        count = 0;
    bool ok = out.Write(&JOB_REACH_STATE_VERSION, 4, 1) == 1 && out.Write(&count, 4, 1) == 1;
    for (uint32_t i = 0; ok && i < count; ++i)
    {
        const srdRoadMeshPoint* point = roads->m_Points[i];
        ok = out.Write(point->m_afValues + JOB_REACH_FIRST, 4, 6) == 6 &&
             out.Write(point->m_anSources + JOB_REACH_FIRST, 4, 6) == 6;
    }
    return ok;
}

// The length must match the count exactly, and the count must match the loaded network. Points
// carry no identifier in the record, so they are matched by their place in m_Points, whose order
// must be the same as when it was written.
bool srdRoadManager::ReadJobReach(qkStreamIO& in)
{
    uint32_t version = 0;
    uint32_t count = 0;
    const uint32_t length = in.GetRemaining();
    if (length < 8 || in.Read(&version, 4, 1) != 1 || in.Read(&count, 4, 1) != 1 ||
        version != JOB_REACH_STATE_VERSION || uint64_t(count) * JOB_REACH_POINT_BYTES != uint64_t(length - 8))
        return false;
    if (count == 0)
        return true;
    srdRoadManager* roads = Get();
    if (roads == nullptr || count != roads->m_Points.size())
        return false;
    // Read whole before any point changes: a record cut short keeps the values the load computed.
    std::vector<float> values(size_t(count) * 6);
    std::vector<int32_t> sources(size_t(count) * 6);
    for (uint32_t i = 0; i < count; ++i)
        if (in.Read(&values[size_t(i) * 6], 4, 6) != 6 || in.Read(&sources[size_t(i) * 6], 4, 6) != 6)
            return false;
    // One value that is infinite or not a number rejects the whole record, still before any point
    // has been changed.
    for (float value : values)
        if (!std::isfinite(value))
            return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        srdRoadMeshPoint* point = roads->m_Points[i];
        std::copy_n(&values[size_t(i) * 6], 6, point->m_afValues + JOB_REACH_FIRST);
        std::copy_n(&sources[size_t(i) * 6], 6, point->m_anSources + JOB_REACH_FIRST);
    }
    return true;
}

// District culture.

void srdRoadManager::DistrictFlood(entBase* housing)
{
    srdMeshSegment* segment = housing != nullptr ? housing->GetRoadSegment() : nullptr;
    const int32_t c = simGetCitizenHooks().m_GetHouseCulture(housing);
    const int32_t n = ResidentCount(housing);
    const cSimParameters* p = cSimParameters::Get();
    // Without parameters the reach is 10000. A reach of 0 or less ends the call below, which also
    // keeps the later division by it sound.
    const float reach = p != nullptr ? p->m_DistrictCultureJobEmitDistance : 10000.0f;
    if (!Usable(segment) || c < 0 || c > 5 || !(reach > 0.0f))
        return;
    // Only the previous flood's segments and points carry marks within a pass; alone, any may.
    const qkVector<srdMeshSegment*>& marked = m_bDistrictPass ? m_DistrictSegments : m_Segments;
    const qkVector<srdRoadMeshPoint*>& sourced = m_bDistrictPass ? m_DistrictPoints : m_Points;
    for (srdMeshSegment* g : marked)
        std::fill(g->m_abViewMarks, g->m_abViewMarks + 6, uint8_t{0});
    for (srdRoadMeshPoint* q : sourced)
    {
        q->m_fDistrictContribution = 0.0f;
        q->m_nDistrictSource = -1;
    }
    // Emptied only after the loops above, because within a pass these are the very lists they
    // walk.
    m_DistrictSegments.clear();
    m_DistrictPoints.clear();
    const int32_t self = IdOf(housing);
    const float residents = static_cast<float>(n);
    const P3f position = housing->GetPosition();
    srdRoadMeshPoint* ends[2] = {segment->GetStart(), segment->GetEnd()};
    // The nearer end goes first, so its neighbours are queued ahead of those of the farther end.
    if (Distance(position, ends[1]->GetPosition()) < Distance(position, ends[0]->GetPosition()))
        std::swap(ends[0], ends[1]);
    m_Steps.clear();
    auto collect = [this](srdRoadMeshPoint* point, const srdMeshSegment* except) {
        for (srdMeshSegment* g : point->GetSegments())
            if (g != except)
                m_Steps.push_back(Step{g, point});
    };
    for (srdRoadMeshPoint* end : ends)
    {
        // Both ends of the housing's own segment receive all residents, whatever their distance;
        // only points further out get a share that shrinks.
        end->m_afDistrict[c] += residents;
        const float remainder = reach - Distance(position, end->GetPosition());
        if (remainder > 0.0f)
        {
            end->m_fWorkDistance = remainder;
            segment->m_abViewMarks[c] = 1;
            // The segment is listed twice when both ends are in reach. That does no harm, as the
            // list serves only to clear marks.
            m_DistrictSegments.push_back(segment);
            collect(end, segment);
        }
    }
    for (size_t i = 0; i < m_Steps.size(); ++i)
    {
        const Step step = m_Steps[i];
        srdMeshSegment* g = step.segment;
        srdRoadMeshPoint* f = g->GetOtherPoint(step.point);
        // The mark for this culture lets a flood take each segment once, which also ends it on
        // loops.
        if (f == nullptr || f == step.point || g->m_abViewMarks[c] != 0)
            continue;
        const float remainder = step.point->m_fWorkDistance - g->GetLength();
        if (!(remainder > 0.0f))
            continue;
        g->m_abViewMarks[c] = 1;
        m_DistrictSegments.push_back(g);
        f->m_fWorkDistance = remainder;
        // The share falls in proportion to the reach left: with reach 1000, 600 left and 10
        // residents, the point gets 6.
        const float contribution = remainder * residents / reach;
        if (f->m_nDistrictSource == self)
        {
            const float stored = f->m_fDistrictContribution;
            // The same housing has come here by another road. Only the gain over its earlier share
            // is added: after 4, an arrival worth 6 adds 2, so the residents are not counted
            // twice.
            if (contribution > stored)
            {
                f->m_afDistrict[c] += contribution - stored;
                f->m_fDistrictContribution = contribution;
                m_DistrictPoints.push_back(f);
            }
        }
        else
        {
            f->m_afDistrict[c] += contribution;
            f->m_fDistrictContribution = contribution;
            f->m_nDistrictSource = self;
            m_DistrictPoints.push_back(f);
        }
        collect(f, g);
    }
}

// Sums the residents of every housing into the points and then lets each segment settle its
// dominant culture. The complete clearing at the start is what allows DistrictFlood to clear only
// the traces of the flood before it while m_bDistrictPass is set.
void srdRoadManager::ComputeDistrictCulture()
{
    for (srdMeshSegment* g : m_Segments)
        std::fill(g->m_abViewMarks, g->m_abViewMarks + 6, uint8_t{0});
    for (srdRoadMeshPoint* q : m_Points)
    {
        std::fill(q->m_afDistrict, q->m_afDistrict + 6, 0.0f);
        q->m_fDistrictContribution = 0.0f;
        q->m_nDistrictSource = -1;
    }
    m_DistrictSegments.clear();
    m_DistrictPoints.clear();
    m_bDistrictPass = true;
    if (const qkVector<entBase*>* entities = srdGetRoadHooks().m_GetEntities(srdENTITIES_ALL))
        for (entBase* entity : *entities)
            if (entity != nullptr && entity->IsInWorld() && !entity->IsGhost() && ResidentCount(entity) > 0)
                DistrictFlood(entity);
    m_bDistrictPass = false;
    // Done only after the last flood, when the points hold the shares of all housings.
    for (srdMeshSegment* g : m_Segments)
        g->ComputeDominantCulture();
}
