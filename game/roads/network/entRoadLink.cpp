// entRoadLink: saving, loading and linking an entity's road link.
#include "entRoadLink.h"

#include "cLinkTable.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "srdRoadManager.h"

#include <cstdint>

namespace {

constexpr uint32_t s_Version = 0;

} // namespace

bool entRoadLink::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, s_Version);
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (reading && tag.GetVersion() != s_Version)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "[entRoadLink] Cannot serialize in version %u", tag.GetVersion());
        tag.CheckSectionTag();
        return false;
    }
    cLinkTable* links = cLinkTable::Get();
    if (!reading)
    {
        uint32_t identifier = links != nullptr ? links->GetIdentifier(m_Segment) : 0;
        if (stream.Write(&m_AccessPoint, 4, 3) != 3 || stream.Write(&identifier, 4, 1) != 1)
            return false;
        return tag.CheckSectionTag();
    }
    // Read into a copy first, so that a section cut short changes nothing.
    P3f point;
    uint32_t identifier = 0;
    if (stream.Read(&point, 4, 3) != 3 || stream.Read(&identifier, 4, 1) != 1)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "[entRoadLink] the road link is cut short");
        return false;
    }
    if (!tag.CheckSectionTag())
        return false;
    m_AccessPoint = point;
    m_Segment = nullptr;
    m_SavedSegment = identifier;
    return true;
}

void entRoadLink::Link()
{
    const cLinkTable* links = cLinkTable::Get();
    const uint32_t identifier = m_SavedSegment;
    m_SavedSegment = 0;
    if (identifier == 0)
        return;
    // The link table gives back any saved object: a damaged save may name an entity there. With a road network,
    // only one of its segments is taken.
    auto* found =
        links != nullptr ? static_cast<srdMeshSegment*>(links->Find(identifier, cLinkKind::RoadSegment)) : nullptr;
    const srdRoadManager* roads = srdRoadManager::Get();
    m_Segment = roads == nullptr || roads->IsNetworkSegment(found) ? found : nullptr;
}
