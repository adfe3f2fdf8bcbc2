// shdComposite: the stored form of the composite map and its bitmap entries.
#include "shdComposite.h"

#include "qkReportError.h"
#include "qkStreamIO.h"
#include "shdTexmapUtil.h"

// Runs one code path for both directions, so the stored layout is the order of the calls and a
// change to it alters reading and writing together. Control goes from the base part through the
// two header words to the entries, where a nested composite comes back into the same method.
// GetSubMap then shows callers only the bitmaps of the finished list.
bool shdComposite::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t version = Version;
    uint32_t count = uint32_t(m_SubMaps.size());
    if (!shdTexmap::Serialize(stream) || stream.Serialize32(&version) != 1 || stream.Serialize32(&count) != 1)
        return false;
    // A local that lives until the return, so the entries serialized below run while this level
    // still counts.
    const Nesting nesting(*this);
    if (!nesting.IsAllowed())
        return false;
    if (reading)
    {
        // Every entry stores at least its kind word: a count beyond that is no composite of this file.
        if (count > stream.GetRemaining() / 4)
        {
            // With 40 bytes left, 10 entries pass and 11 are refused. Dividing the remainder
            // avoids count * 4, which would wrap to 0 for 0x40000000.
            qkREPORT(qkERR_CORRUPT_DATA, "shdComposite: %s: %u maps stored in %u bytes", m_Name.c_str(), count,
                     stream.GetRemaining());
            return false;
        }
        m_SubMaps.resize(count);
    }
    for (std::unique_ptr<shdTexmap>& map : m_SubMaps)
    {
        uint32_t kind = map ? map->GetKind() : EmptyKind;
        if (stream.Serialize32(&kind) != 1)
            return false;
        if (kind == EmptyKind)
        {
            if (reading)
                map.reset();
            continue;
        }
        // An entry that already has the stored kind is read in place; another kind or an empty
        // slot needs a new object first.
        if (reading && (!map || map->GetKind() != kind))
        {
            map = shdTexmapUtil::Create(kind);
            if (!map)
            {
                qkREPORT(qkERR_CORRUPT_DATA, "shdComposite: %s: texture map of unknown kind %u", m_Name.c_str(), kind);
                return false;
            }
        }
        if (!map->Serialize(stream))
            return false;
    }
    return true;
}

shdTexmap* shdComposite::GetSubMap(uint32_t i) const
{
    // Out of range, empty and non-bitmap entries give the same null, so a caller can't tell them
    // apart.
    if (i >= m_SubMaps.size() || !m_SubMaps[i] || m_SubMaps[i]->GetKind() != Kind_Bitmap)
        return nullptr;
    return m_SubMaps[i].get();
}
