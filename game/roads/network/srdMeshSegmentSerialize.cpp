// srdMeshSegment: the segment record of a situation, with its decal list and linked-entity list records.
#include "cLinkTable.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "srdFloodStamps.h"
#include "srdMeshSegment.h"
#include "srdRoadBridge.h"
#include "srdRoadDecalList.h"

#include <cstring>

namespace {

constexpr uint32_t s_SegmentVersion = 13;
constexpr uint32_t s_DecalVersion = 2;
constexpr uint32_t s_EntityListVersion = 0;

bool Reading(qkStreamIO& stream)
{
    return stream.GetMode() == qkSTREAM_MODE_READ;
}

// Moves one item of the given size in whichever direction the stream runs; a short transfer counts
// as failure, which the callers chain through their ok flag.
bool Field(qkStreamIO& stream, void* value, uint32_t size = 4)
{
    return stream.Serialize(value, size, 1) == 1;
}

// A count read from the stream that claims more items of that size than the bytes left is damage.
bool CountFits(qkStreamIO& stream, uint32_t count, uint32_t itemSize)
{
    if (!Reading(stream))
        return true;
    // The product is formed in 64 bits because a damaged count could wrap: 0x40000000 items of 4
    // bytes would come to 0 in 32 bits and pass.
    if (static_cast<uint64_t>(count) * itemSize <= stream.GetRemaining())
        return true;
    stream.SetDataError();
    return false;
}

// A pointer member as a saved reference: the link table's serial number when writing; the identifier kept in
// the member until the link pass when reading.
template <class T> bool Reference(qkStreamIO& stream, T*& member)
{
    cLinkTable* links = cLinkTable::Get();
    uint32_t identifier = 0;
    if (!Reading(stream))
    {
        identifier = links != nullptr ? links->GetIdentifier(member) : 0;
        return Field(stream, &identifier);
    }
    if (!Field(stream, &identifier))
        return false;
    // The identifier is widened to pointer size so that the copy fills the whole member. Until the
    // link pass the member is a number in a pointer's place and must not be dereferenced or
    // deleted.
    const uintptr_t value = identifier;
    std::memcpy(&member, &value, sizeof member);
    return true;
}

// The reverse of Reference on reading: gets the stored identifier back out of the member. It has
// meaning only while the member has not yet been replaced by a real pointer.
template <class T> uint32_t IdentifierIn(T* member)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(member));
}

bool SerializeDecals(qkStreamIO& stream, srdRoadDecalList& list, uint32_t dataVersion)
{
    qkSerializeTag tag(stream, s_DecalVersion);
    const uint32_t version = tag.GetVersion();
    const bool reading = Reading(stream);
    bool ok = Reference(stream, list.m_pOwner);
    uint32_t count = static_cast<uint32_t>(list.m_Decals.size());
    ok = ok && Field(stream, &count);
    // Bytes per decal in the stream: four 4-byte fields since version 2, three in version 1 which
    // has no style, and a 52-byte block in version 0.
    const uint32_t itemSize = version >= 2 ? 16 : (version == 1 ? 12 : 52);
    ok = ok && CountFits(stream, count, itemSize);
    if (ok && reading)
    {
        // Version 0 leaves the list empty, because the loop below only reads its records past to
        // keep the stream position right.
        list.m_Decals.clear();
        if (version >= 1)
            list.m_Decals.resize(count);
    }
    for (uint32_t i = 0; ok && i < count; ++i)
    {
        if (reading && version == 0)
        {
            uint8_t dropped[52];
            ok = stream.Read(dropped, 1, 52) == 52;
            continue;
        }
        srdRoadDecal& decal = list.m_Decals[i];
        ok = Field(stream, &decal.from) && Field(stream, &decal.to) && Field(stream, &decal.endCode);
        if (version >= 2)
            ok = ok && Field(stream, &decal.style);
        else
            decal.style = 0;
    }
    // Decals from data older than 37 are marked for rebuilding whatever their own record version
    // is.
    if (reading && dataVersion < 37)
        list.m_bDirty = 1;
    // The tag check stands first so that it runs even when ok is already false.
    return tag.CheckSectionTag() && ok;
}

bool SerializeEntities(qkStreamIO& stream, qkVector<entBase*>& list)
{
    qkSerializeTag tag(stream, s_EntityListVersion);
    const bool reading = Reading(stream);
    uint32_t count = static_cast<uint32_t>(list.size());
    bool ok = Field(stream, &count) && CountFits(stream, count, 4);
    // The slots must exist before the loop, since Reference writes each identifier straight into
    // its slot.
    if (ok && reading)
        list.assign(count, nullptr);
    for (uint32_t i = 0; ok && i < count; ++i)
        ok = Reference(stream, list[i]);
    return tag.CheckSectionTag() && ok;
}

} // namespace

// Reads or writes the record with one sequence of fields, so both directions keep the same layout.
// After a successful read the ends and linked entities still hold identifiers, and LinkLoaded must
// run before they are used as pointers.
bool srdMeshSegment::Serialize(qkStreamIO& stream, uint32_t dataVersion)
{
    srdFloodStamps::ShapeChanged();
    const bool reading = Reading(stream);
    qkSerializeTag tag(stream, s_SegmentVersion);
    const uint32_t version = tag.GetVersion();
    cLinkTable* links = cLinkTable::Get();
    bool ok =
        links != nullptr ? links->SerializePointer(stream, this, cLinkKind::RoadSegment) : Field(stream, &m_nSerial);
    if (reading && version > s_SegmentVersion)
        ok = false; // a newer record: the tag reported it, nothing of it is understood
    // The groups stand newest first, each present from its version on, so their order here is the
    // layout itself: a version 9 record goes from the serial straight to the line marks. Moving a
    // block would misread existing records.
    if (ok && version >= 13)
    {
        uint32_t count = static_cast<uint32_t>(m_DrawCells.size());
        ok = Field(stream, &count) && CountFits(stream, count, 4);
        if (ok && reading)
            m_DrawCells.assign(count, -1);
        for (uint32_t i = 0; ok && i < count; ++i)
            ok = Field(stream, &m_DrawCells[i]);
    }
    if (ok && version >= 12)
        ok = Field(stream, &m_fTrimStartHeight) && Field(stream, &m_fTrimEndHeight);
    if (ok && version >= 11)
    {
        // A presence byte tells the reader whether a bridge record follows.
        uint8_t bridge = m_pBridge != nullptr ? 1 : 0;
        ok = Field(stream, &bridge, 1);
        if (ok && reading)
        {
            // A segment that already has a bridge gives it up here, so reading into a used segment
            // neither leaks it nor keeps it when the record has none.
            delete m_pBridge;
            m_pBridge = bridge != 0 ? new srdRoadBridge(this) : nullptr;
        }
        if (ok && m_pBridge != nullptr)
            ok = m_pBridge->Serialize(stream);
    }
    if (ok && version >= 10)
        ok = Field(stream, &m_nCulture) && Field(stream, &m_fCultureStrength);
    // Only the first set of line marks, bytes 0 to 2, is in the record; the second set, used while
    // recolouring, is not.
    if (ok && version >= 9)
        ok = stream.Serialize(m_abLines, 1, 3) == 3;
    if (ok && version >= 8)
        ok = Field(stream, &m_fTrafficLoad);
    if (ok && version >= 7)
    {
        uint32_t count = static_cast<uint32_t>(m_Profile.size());
        ok = Field(stream, &count) && CountFits(stream, count, 8);
        if (ok && reading)
            m_Profile.assign(count, srdProfilePoint{});
        for (uint32_t i = 0; ok && i < count; ++i)
            ok = Field(stream, &m_Profile[i].height) && Field(stream, &m_Profile[i].distance);
    }
    if (ok && version >= 5)
    {
        ok = Field(stream, &m_fTrimStart) && Field(stream, &m_fTrimEnd);
        for (int32_t i = 0; ok && i < 8; ++i)
            ok = Field(stream, &m_Corners[i].x) && Field(stream, &m_Corners[i].y);
        uint32_t count = static_cast<uint32_t>(m_Spans.size());
        ok = ok && Field(stream, &count) && CountFits(stream, count, 16);
        if (ok && reading)
            m_Spans.clear();
        for (uint32_t i = 0; ok && i < count; ++i)
        {
            // Each span is led by a word that is written as 0. On reading, a span with any other
            // value there is consumed but not kept, so m_Spans can end up shorter than count.
            uint32_t zero = 0;
            srdRoadSpan span = reading ? srdRoadSpan{} : m_Spans[i];
            ok = Field(stream, &zero) && Field(stream, &span.kind) && Field(stream, &span.from) &&
                 Field(stream, &span.to);
            if (ok && reading && zero == 0)
                m_Spans.push_back(span);
        }
    }
    if (ok && version >= 4)
        ok = Field(stream, &m_Bounds[0]) && Field(stream, &m_Bounds[1]) && Field(stream, &m_Bounds[2]) &&
             Field(stream, &m_Bounds[3]);
    if (ok && version >= 3)
    {
        // The span count and a zero fill these two words on writing; on reading they are consumed
        // and dropped, as the spans have come from their own group.
        uint32_t words[2] = {static_cast<uint32_t>(m_Spans.size()), 0};
        ok = Field(stream, &words[0]) && Field(stream, &words[1]);
    }
    if (ok && version >= 2)
    {
        uint32_t legacy = 0;
        ok = Field(stream, &legacy);
    }
    if (ok && version >= 1)
    {
        uint32_t legacy = 0;
        ok = Field(stream, &legacy);
    }
    // Group 0.
    if (ok)
    {
        // The reader only asks whether this word is zero: non-zero means that an entity list
        // record follows. Without a link table, 1 is written to say so.
        uint32_t list = 0;
        if (!reading && m_pEntities != nullptr)
            list = links != nullptr ? links->GetIdentifier(m_pEntities) : 1;
        ok = Field(stream, &list);
        if (ok && reading)
        {
            // This frees the list alone; the entities it points to are not deleted with it.
            delete m_pEntities;
            m_pEntities = list != 0 ? new qkVector<entBase*>() : nullptr;
        }
        if (ok && m_pEntities != nullptr)
            ok = SerializeEntities(stream, *m_pEntities);
    }
    if (ok)
    {
        uint8_t legacy = 0;
        ok = Field(stream, &legacy, 1);
    }
    // On reading, both ends receive identifiers here, which LinkLoaded turns into points.
    ok = ok && Reference(stream, m_pStart) && Reference(stream, m_pEnd);
    ok = ok && Field(stream, &m_fHeading) && Field(stream, &m_fLength) && Field(stream, &m_nType);
    if (ok)
    {
        // The decal record is part of every version, so a list must exist to receive it or to be
        // written from.
        if (m_pDecals == nullptr)
            m_pDecals = new srdRoadDecalList(this);
        ok = SerializeDecals(stream, *m_pDecals, dataVersion);
    }
    if (ok && reading && version < 6)
    {
        // Records before version 6 carry 156 more bytes at this place; they are read past so that
        // the cell after them is found.
        uint8_t dropped[144 + 8 + 4];
        ok = stream.Read(dropped, 1, sizeof dropped) == sizeof dropped;
    }
    // Written as 0. On reading it matters only below version 13, where it is the segment's single
    // draw cell.
    int32_t legacyCell = 0;
    ok = ok && Field(stream, &legacyCell);
    ok = tag.CheckSectionTag() && ok && !stream.HasDataError();
    if (!reading)
        return ok;
    if (!ok)
    {
        stream.SetDataError();
        return false;
    }
    // Records before version 8 hold no load. It has to be computed before the speed below, which
    // depends on it.
    if (version < 8)
        UpdateTrafficLoad();
    // The travel time is not in the record but follows from type, load and length: length 3000 at
    // speed 1500 gives 2. A speed of 0 gives 0 instead of a division by zero.
    const float speed = GetSpeed(m_fTrafficLoad);
    srdFloodStamps::SetTravelTime(m_fTravelTime, speed > 0.0f ? m_fLength / speed : 0.0f);
    // Records before version 5 lack trims, corners and spans, so the segment is marked dirty;
    // AddOverlay draws nothing for it while the mark stands.
    m_bDirty = version < 5 ? 1 : 0;
    // The single cell of an older record becomes a list of one, with -1 meaning no cell and giving
    // an empty list.
    if (version < 13)
    {
        m_DrawCells.clear();
        if (legacyCell != -1)
            m_DrawCells.push_back(legacyCell);
    }
    return true;
}

bool srdMeshSegment::LinkLoaded(uint32_t dataVersion)
{
    srdFloodStamps::ShapeChanged();
    // The identifiers are taken before Link runs, because afterwards the members may no longer
    // hold them. Two equal ones fail the segment below.
    const uint32_t start = IdentifierIn(m_pStart);
    const uint32_t end = IdentifierIn(m_pEnd);
    const cLinkTable* links = cLinkTable::Get();
    if (m_pEntities != nullptr)
        for (entBase*& entity : *m_pEntities)
        {
            const uint32_t identifier = IdentifierIn(entity);
            // Without a link table each entry becomes null, so no bare identifier is left to be
            // followed as a pointer.
            entity = links != nullptr ? static_cast<entBase*>(links->Find(identifier, cLinkKind::Entity)) : nullptr;
        }
    Link(dataVersion);
    if (m_pStart == nullptr || m_pEnd == nullptr || m_pStart == m_pEnd || start == end)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "srdMeshSegment: damaged save: a segment's ends name no two points");
        // Both ends are nulled together, so code that tests them, such as GetCoverage and
        // ClearSource, passes over the segment.
        m_pStart = nullptr;
        m_pEnd = nullptr;
        return false;
    }
    // The owner came from the stream as an identifier too; the list belongs to this segment, so it
    // is set directly without a lookup.
    if (m_pDecals != nullptr && m_pDecals->m_pOwner != this)
        m_pDecals->m_pOwner = this;
    return true;
}
