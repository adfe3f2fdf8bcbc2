// srdRoadDrawCell: filing roads in a draw cell, and the cell's saved block.
#include "srdRoadDrawCell.h"

#include "cLinkTable.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps a draw cell's three lists of primary segments, overlapping segments and points, and saves
// them as identifiers. Adding goes through a search, so an object stands at most once in a list. A
// change to the primary segments or points marks the cell dirty, while one to the overlaps does
// not. After a read the entries are identifiers stored in pointer form, which must not be
// dereferenced before Link has replaced them.
template <class T> bool AppendUnique(qkVector<T*>& list, T* object)
{
    if (std::find(list.begin(), list.end(), object) != list.end())
        return false;
    list.push_back(object);
    return true;
}

// Removes the first match only, which is enough as the lists hold no duplicates, and keeps the
// order of the rest.
template <class T> bool Erase(qkVector<T*>& list, const T* object)
{
    auto at = std::find(list.begin(), list.end(), object);
    if (at == list.end())
        return false;
    list.erase(at);
    return true;
}

// A list as a count and the objects' identifiers. Reading, the identifiers stand in the list as pointer-sized
// values until Link; a count beyond the bytes left is damage.
template <class T> bool SerializeList(qkStreamIO& stream, qkVector<T*>& list)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    int32_t count = static_cast<int32_t>(list.size());
    if (stream.Serialize(&count, 4, 1) != 1)
        return false;
    if (!reading)
    {
        cLinkTable* links = cLinkTable::Get();
        for (T* object : list)
        {
            uint32_t id = links != nullptr ? links->GetIdentifier(object) : 0;
            if (stream.Serialize(&id, 4, 1) != 1)
                return false;
        }
        return true;
    }
    // Each identifier takes 4 bytes, so 40 bytes left allow a count of at most 10. The test stands
    // before the reserve so that a damaged count cannot cause a huge allocation.
    if (count < 0 || static_cast<uint32_t>(count) > stream.GetRemaining() / 4)
    {
        stream.SetDataError();
        return false;
    }
    list.clear();
    list.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        uint32_t id = 0;
        if (stream.Serialize(&id, 4, 1) != 1)
            return false;
        T* stand = nullptr;
        // Widened to pointer size first, so that the copy fills every byte of the pointer.
        const uintptr_t value = id;
        std::memcpy(&stand, &value, sizeof stand);
        list.push_back(stand);
    }
    return true;
}

// Compacts the list in place: unknown and repeated identifiers fall out. For 5, 9, 5 with 9
// unknown, one object remains. It must run once per read, as a second run would take live pointers
// for identifiers.
template <class T> void LinkList(qkVector<T*>& list, cLinkKind kind)
{
    const cLinkTable* links = cLinkTable::Get();
    size_t kept = 0;
    for (T* stand : list)
    {
        uintptr_t value = 0;
        std::memcpy(&value, &stand, sizeof stand);
        T* object = links != nullptr ? static_cast<T*>(links->Find(static_cast<uint32_t>(value), kind)) : nullptr;
        // The kept count never passes the entry being read, so writing here does not overwrite an
        // unread one.
        if (object != nullptr && std::find(list.begin(), list.begin() + kept, object) == list.begin() + kept)
            list[kept++] = object;
    }
    list.resize(kept);
}

} // namespace

void srdRoadDrawCell::AddPrimarySegment(srdMeshSegment* segment)
{
    AppendUnique(m_PrimarySegments, segment);
    m_bDirty = 1;
}

void srdRoadDrawCell::AddOverlapSegment(srdMeshSegment* segment)
{
    AppendUnique(m_OverlapSegments, segment);
}

void srdRoadDrawCell::AddPoint(srdRoadMeshPoint* point)
{
    AppendUnique(m_Points, point);
    m_bDirty = 1;
}

bool srdRoadDrawCell::RemovePrimarySegment(const srdMeshSegment* segment)
{
    const bool removed = Erase(m_PrimarySegments, segment);
    // Marked even when the segment was not listed here.
    m_bDirty = 1;
    return removed;
}

bool srdRoadDrawCell::RemoveOverlapSegment(const srdMeshSegment* segment)
{
    return Erase(m_OverlapSegments, segment);
}

bool srdRoadDrawCell::RemovePoint(const srdRoadMeshPoint* point)
{
    const bool removed = Erase(m_Points, point);
    m_bDirty = 1;
    return removed;
}

bool srdRoadDrawCell::Serialize(qkStreamIO& stream, uint32_t dataVersion)
{
    qkSerializeTag tag(stream, VERSION);
    const int32_t mode = stream.GetMode();
    const uint32_t version = tag.GetVersion();
    bool ok = true;
    if (version == 0)
    {
        // The second list of version 0 is read only to move the stream past it.
        qkVector<srdMeshSegment*> dropped;
        ok = SerializeList(stream, m_PrimarySegments) && SerializeList(stream, dropped);
    }
    else if (version == 1)
        ok = SerializeList(stream, m_PrimarySegments) && SerializeList(stream, m_Points);
    else if (version == 2)
        ok = SerializeList(stream, m_OverlapSegments) && SerializeList(stream, m_PrimarySegments) &&
             SerializeList(stream, m_Points);
    if (mode == qkSTREAM_MODE_READ || mode == qkSTREAM_MODE_3)
    {
        // The block holds no geometry, so the cell has to be rebuilt after loading.
        m_bDirty = 1;
        // The points of such old data are dropped here; the grid's Link then finds that no cell
        // holds them and files them again by position.
        if (dataVersion <= 30)
            m_Points.clear();
    }
    return tag.CheckSectionTag() && ok && !stream.HasDataError();
}

// The kind passed to the lookup must match the list's type, because the result is cast to it
// unchecked.
void srdRoadDrawCell::Link()
{
    LinkList(m_PrimarySegments, cLinkKind::RoadSegment);
    LinkList(m_Points, cLinkKind::RoadPoint);
    LinkList(m_OverlapSegments, cLinkKind::RoadSegment);
}
