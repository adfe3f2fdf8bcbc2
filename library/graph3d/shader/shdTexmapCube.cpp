// shdTexmapCube: the stored form of the cube record and its face names.
#include "shdTexmapCube.h"

#include "qkStreamIO.h"

bool shdTexmapCube::Serialize(qkStreamIO& stream)
{
    if (!shdTexmapBitmap::Serialize(stream))
        return false;
    uint32_t version = 100;
    return stream.Serialize32(&version) == 1 && m_FaceSuffixes.Serialize(stream);
}

void shdTexmapCube::BuildFaceNames(qkVString& names, const qkString& base) const
{
    names.resize(6);
    for (uint32_t i = 0; i < 6; ++i)
    {
        names[i] = base;
        if (i < m_FaceSuffixes.size())
            names[i].Append(m_FaceSuffixes[i]);
    }
}
