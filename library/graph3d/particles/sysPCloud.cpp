// sysPCloud: the point cloud's block of a particle file.
#include "sysPCloud.h"

#include "qkStreamIO.h"

bool sysPCloud::Serialize(qkStreamIO& stream)
{
    if (!sysSystemMdl::Serialize(stream))
        return false;
    uint32_t version = CLOUD_VERSION;
    P3f dim = m_Dim;
    if (stream.Serialize32(&version) != 1 || stream.Serialize32(&dim.x) != 1 || stream.Serialize32(&dim.y) != 1 ||
        stream.Serialize32(&dim.z) != 1)
        return false;
    m_Dim = dim;
    return true;
}
