// srdRoadMeshPoint: the road point record and its crossroads record in a situation, and their link after loading.
#include "cLinkTable.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "srdCrossroadsMesh.h"
#include "srdMeshSegment.h"
#include "srdRoadMeshPoint.h"

#include <cstring>

namespace {

// Saves and loads a road point with its crossroads, using the same calls in the same order for
// both directions; the stream's mode decides which way the data moves. Segments are stored as
// identifiers, and after a read the segment pointers hold those identifiers until Link replaces
// them with objects. Link therefore has to run after the segments are in the link table and before
// anything follows the pointers. A failed step skips the remaining fields, but the section tag is
// still checked.
constexpr uint32_t s_PointVersion = 2;
// Version 0 has its own inner corner count and one flag byte per corner. Version 1 drops that
// count and adds three flag bytes and the special record, version 2 adds the square crossings, and
// versions 3 and 4 make the pavement flag and then the two join flags count.
constexpr uint32_t s_CrossroadsVersion = 4;
// The stored sizes of a corner record: the five points and two curves, the six kerb lengths, then the flag
// bytes (one in the old layout, four since).
constexpr uint32_t s_CornerBytes = 180;
// Five points, two curves of seven points and six lengths take 40 + 112 + 24 = 176 bytes; one flag
// byte makes 177, four make 180.
constexpr uint32_t s_OldCornerBytes = 177;
[[maybe_unused]] constexpr uint32_t s_SpecialBytes = 192;

bool Reading(qkStreamIO& stream)
{
    return stream.GetMode() == qkSTREAM_MODE_READ;
}

bool Word(qkStreamIO& stream, void* value)
{
    return stream.Serialize(value, 4, 1) == 1;
}

bool Points(qkStreamIO& stream, P2f* points, int32_t count)
{
    // The coordinates go one by one, so the record does not depend on the memory layout of P2f.
    for (int32_t i = 0; i < count; ++i)
        if (!Word(stream, &points[i].x) || !Word(stream, &points[i].y))
            return false;
    return true;
}

bool CountFits(qkStreamIO& stream, int32_t count, uint32_t itemSize)
{
    // Checked before any allocation, so a damaged count cannot ask for more items than the stream
    // could hold. The product is 64 bits wide: 0x40000000 items of 12 bytes would wrap to 0 in 32
    // bits and pass.
    if (count >= 0 && static_cast<uint64_t>(count) * itemSize <= stream.GetRemaining())
        return true;
    stream.SetDataError();
    return false;
}

// One corner record; the flag bytes that a record of that version did not have read as 0.
bool Corner(qkStreamIO& stream, srdCrossroadsCorner& c, uint32_t version)
{
    bool ok = Points(stream, &c.m_E0, 1) && Points(stream, &c.m_E1, 1) && Points(stream, &c.m_C, 1) &&
              Points(stream, &c.m_E3, 1) && Points(stream, &c.m_E4, 1) && Points(stream, c.m_Ko, srdKERB_POINTS) &&
              Points(stream, c.m_Ki, srdKERB_POINTS);
    for (int32_t i = 0; ok && i < srdKERB_PIECES; ++i)
        ok = Word(stream, &c.m_Lk[i]);
    ok = ok && stream.Serialize(&c.m_bConvex, 1, 1) == 1;
    // The three later flags keep the values of the fresh corner that CrossroadsRecord assigned
    // before reading.
    if (version == 0)
        return ok;
    ok = ok && stream.Serialize(&c.m_bPavementCorner, 1, 1) == 1 && stream.Serialize(&c.m_bJoinedEdges, 1, 1) == 1 &&
         stream.Serialize(&c.m_bLevelJoin, 1, 1) == 1;
    // The byte is present in these versions and has to be consumed, but its value is not used.
    if (Reading(stream) && version < 3)
        c.m_bPavementCorner = 0;
    if (Reading(stream) && version < 4)
    {
        c.m_bJoinedEdges = 0;
        c.m_bLevelJoin = 0;
    }
    return ok;
}

bool Special(qkStreamIO& stream, srdCrossroadsSpecial& s)
{
    bool ok = Points(stream, s.m_Points[0], 2 + srdKERB_POINTS) && Points(stream, s.m_Points[1], 2 + srdKERB_POINTS);
    for (int32_t q = 0; q < 2; ++q)
        for (int32_t i = 0; ok && i < srdKERB_PIECES; ++i)
            ok = Word(stream, &s.m_Lengths[q][i]);
    return ok;
}

uint32_t IdentifierOf(cLinkTable* links, const void* object)
{
    // Without a link table every reference is written as 0.
    return links != nullptr ? links->GetIdentifier(object) : 0;
}

// The crossroads record of a point; reading fills the given crossroads.
bool CrossroadsRecord(qkStreamIO& stream, srdCrossroadsMesh& x)
{
    const bool reading = Reading(stream);
    qkSerializeTag tag(stream, s_CrossroadsVersion);
    const uint32_t version = tag.GetVersion();
    // A newer layout cannot be interpreted, so the read fails before any field is changed; the tag
    // check still runs and its result is discarded.
    if (reading && version > s_CrossroadsVersion)
        return tag.CheckSectionTag() && false;
    cLinkTable* links = cLinkTable::Get();
    bool ok = true;
    if (version >= 2)
    {
        int32_t count = static_cast<int32_t>(x.m_SquareCrossings.size());
        // Each crossing is three words, hence 12 bytes.
        ok = Word(stream, &count) && (!reading || CountFits(stream, count, 12));
        if (ok && reading)
            x.m_SquareCrossings.assign(static_cast<size_t>(count), srdSquareCrossing{});
        for (srdSquareCrossing& item : x.m_SquareCrossings)
        {
            if (!ok)
                break;
            ok = Word(stream, &item.m_nZero) && Word(stream, &item.m_fX) && Word(stream, &item.m_fY);
        }
    }
    // The identifier read here is not used: Link sets the owner to the point that holds the
    // crossroads.
    uint32_t owner = reading ? 0 : IdentifierOf(links, x.m_pOwner);
    ok = ok && Word(stream, &owner);
    int32_t n = static_cast<int32_t>(x.m_Corners.size());
    // The size follows the version: four corners need 708 bytes in version 0 and 720 later.
    ok = ok && Word(stream, &n) && (!reading || CountFits(stream, n, version == 0 ? s_OldCornerBytes : s_CornerBytes));
    if (ok && reading)
    {
        x.m_Corners.assign(static_cast<size_t>(n), srdCrossroadsCorner{});
        x.m_nCount = n;
    }
    for (size_t i = 0; ok && i < x.m_Corners.size(); ++i)
        ok = Corner(stream, x.m_Corners[i], version);
    // From version 1 on the corner count serves for the inner corners too; version 0 replaces it
    // with its stored count.
    int32_t inner = n;
    if (ok && version == 0)
    {
        inner = static_cast<int32_t>(x.m_InnerCorners.size());
        ok = Word(stream, &inner);
    }
    ok = ok && (!reading || CountFits(stream, inner, 8));
    if (ok && reading)
        x.m_InnerCorners.assign(static_cast<size_t>(inner), P2f());
    // From version 1 on the record holds one inner corner per corner and no count of its own: a crossroads read
    // from an older record with another count writes as many as it has corners, so its save reads back.
    if (ok && !reading && version >= 1)
        x.m_InnerCorners.resize(x.m_Corners.size(), P2f());
    ok = ok && Points(stream, x.m_InnerCorners.data(), static_cast<int32_t>(x.m_InnerCorners.size()));
    ok = ok && Word(stream, &x.m_nComplete);
    if (ok && version >= 1)
    {
        uint8_t special = x.m_pSpecial != nullptr ? 1 : 0;
        ok = stream.Serialize(&special, 1, 1) == 1;
        if (ok && reading)
        {
            // The crossroads owns its special record, so the old one is freed before the read
            // replaces it. A stored byte other than 1 means there is none.
            delete x.m_pSpecial;
            x.m_pSpecial = special == 1 ? new srdCrossroadsSpecial : nullptr;
        }
        if (ok && x.m_pSpecial != nullptr)
            ok = Special(stream, *x.m_pSpecial);
    }
    // The tag check stands first so that it runs even when a field failed; the other order would
    // skip it.
    return tag.CheckSectionTag() && ok;
}

} // namespace

bool srdRoadMeshPoint::SerializeCrossroads(qkStreamIO& stream)
{
    // The crossroads has to exist already, since the record is read into it in place.
    return CrossroadsRecord(stream, *m_pCrossroads);
}

bool srdRoadMeshPoint::Serialize(qkStreamIO& stream)
{
    // Done before any field moves, so it also covers a read that fails with part of the point
    // already replaced.
    srdFloodStamps::ShapeChanged();
    const bool reading = Reading(stream);
    qkSerializeTag tag(stream, s_PointVersion);
    const uint32_t version = tag.GetVersion();
    cLinkTable* links = cLinkTable::Get();
    // Without a link table the serial number is stored in the place of the identity.
    bool ok = links != nullptr ? links->SerializePointer(stream, this, cLinkKind::RoadPoint) : Word(stream, &m_nSerial);
    if (reading && version > s_PointVersion)
        return tag.CheckSectionTag() && false;
    // A point read from an older record keeps the draw cell it had.
    if (ok && version >= 2)
        ok = Word(stream, &m_nDrawCell);
    if (ok && version >= 1)
        ok = SerializeCrossroads(stream);
    else if (ok && reading)
    {
        // The old crossroads layout is read and thrown away: the crossroads is built again.
        srdCrossroadsMesh dropped(this);
        // The bytes still have to be consumed, because the segment count follows them in the
        // stream.
        ok = CrossroadsRecord(stream, dropped);
    }
    int32_t count = static_cast<int32_t>(m_Segments.size());
    ok = ok && Word(stream, &count) && (!reading || CountFits(stream, count, 4));
    // The slots start as null, so a read that stops halfway leaves no stale pointers in the rest.
    if (ok && reading)
        m_Segments.assign(static_cast<size_t>(count), nullptr);
    for (size_t i = 0; ok && i < m_Segments.size(); ++i)
    {
        uint32_t identifier = reading ? 0 : IdentifierOf(links, m_Segments[i]);
        ok = Word(stream, &identifier);
        if (ok && reading)
        {
            const uintptr_t value = identifier;
            // Identifier 42 becomes a pointer with the value 42, which must not be dereferenced
            // before Link.
            std::memcpy(&m_Segments[i], &value, sizeof m_Segments[i]);
        }
    }
    ok = ok && Word(stream, &m_Position.x) && Word(stream, &m_Position.y) && Word(stream, &m_Position.z);
    ok = tag.CheckSectionTag() && ok;
    // Only version 0 asks for a rebuild here, having thrown its crossroads away; Link can still
    // ask for one later. A failed read leaves the flag alone.
    if (ok && reading)
        m_bRebuild = version == 0 ? 1 : 0;
    return ok;
}

bool srdRoadMeshPoint::Link()
{
    srdFloodStamps::ShapeChanged();
    const cLinkTable* links = cLinkTable::Get();
    bool resolved = true;
    for (srdMeshSegment*& segment : m_Segments)
    {
        // Turns the pointer value back into the stored identifier. This works once per load: a
        // second call would take real addresses for identifiers.
        const uint32_t identifier = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(segment));
        segment =
            links != nullptr ? static_cast<srdMeshSegment*>(links->Find(identifier, cLinkKind::RoadSegment)) : nullptr;
        // The loop goes on after a miss, so that no slot is left holding an identifier.
        resolved = resolved && segment != nullptr;
    }
    if (!resolved)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "srdRoadMeshPoint: damaged save: a point names a segment that was not saved");
        // Segments that were found keep their order. The point stays usable with fewer of them,
        // and the caller still gets false.
        qkVector<srdMeshSegment*> kept;
        for (srdMeshSegment* segment : m_Segments)
            if (segment != nullptr)
                kept.push_back(segment);
        m_Segments.swap(kept);
    }
    m_pCrossroads->m_pOwner = this;
    // Corner records that do not match the segments are not drawn from: the crossroads is built again.
    if (static_cast<int32_t>(m_pCrossroads->m_Corners.size()) != GetSegmentCount() ||
        static_cast<int32_t>(m_pCrossroads->m_InnerCorners.size()) != GetSegmentCount())
        m_bRebuild = 1;
    return resolved;
}
