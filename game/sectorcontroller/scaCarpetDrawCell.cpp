// scaCarpetDrawCell: the drawer cell's record in a situation.
#include "scaCarpetDrawCell.h"

#include "cLinkTable.h"
#include "qkStreamIO.h"

#include <cstdint>

namespace {

// Writing, each carpet's identifier in the save; reading, the identifiers kept in the pointers until linking.
bool SerializeList(qkStreamIO& stream, qkVector<scaCarpet*>& list)
{
    uint32_t count = uint32_t(list.size());
    if (stream.Serialize32(&count) != 1)
        return false;
    if (stream.GetMode() != qkSTREAM_MODE_READ)
    {
        cLinkTable* links = cLinkTable::Get();
        for (scaCarpet* carpet : list)
        {
            uint32_t identifier = links != nullptr ? links->GetIdentifier(carpet) : 0;
            if (stream.Serialize32(&identifier) != 1)
                return false;
        }
        return true;
    }
    list.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t identifier = 0;
        if (stream.Serialize32(&identifier) != 1)
            return false;
        list.push_back(reinterpret_cast<scaCarpet*>(uintptr_t(identifier)));
    }
    return true;
}

} // namespace

bool scaCarpetDrawCell::Serialize(qkStreamIO& stream)
{
    const int32_t mode = stream.GetMode();
    uint32_t version = VERSION;
    if (stream.Serialize32(&version) != 1 || (mode == qkSTREAM_MODE_READ && version > VERSION))
        return false;
    if (version >= 1 && !SerializeList(stream, m_Overlap))
        return false;
    if (!SerializeList(stream, m_Home))
        return false;
    if (mode == qkSTREAM_MODE_READ || mode == qkSTREAM_MODE_3)
        m_Dirty = true;
    return true;
}
