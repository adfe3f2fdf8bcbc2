// shdTexmapNamed: the stored form of the named picture map.
#include "shdTexmapNamed.h"

#include "qkIsContainedName.h"
#include "qkReportError.h"
#include "qkStreamIO.h"

bool shdTexmapNamed::Serialize(qkStreamIO& stream)
{
    uint32_t version = Version;
    if (!shdTexmap::Serialize(stream) || stream.Serialize32(&version) != 1 || !m_FileName.Serialize(stream))
        return false;
    // An empty name opens nothing; any other must stay beside the material.
    if (stream.GetMode() == qkSTREAM_MODE_READ && !m_FileName.IsEmpty() && !qkIsContainedName(m_FileName.c_str()))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "shdTexmapNamed: %s: the picture <%s> is not a name beside the material",
                 m_Name.c_str(), m_FileName.c_str());
        m_FileName = "";
        return false;
    }
    return true;
}
