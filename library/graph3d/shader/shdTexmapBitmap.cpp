// shdTexmapBitmap: the stored form of the bitmap record by version, and the animation's file names.
#include "shdTexmapBitmap.h"

#include "qkPath.h"
#include "qkReportError.h"
#include "qkStreamIO.h"

// Stores a bitmap record whose layout grows with its version, so the number read near the start
// decides which later fields follow, and builds the file names of its frames from the one stored
// path.
bool shdTexmapBitmap::Serialize(qkStreamIO& stream)
{
    if (!shdTexmap::Serialize(stream))
        return false;
    uint32_t version = Version;
    if (stream.Serialize32(&version) != 1)
        return false;
    if (version > Version)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "shdTexmapBitmap: %s: version %u is newer than %u", m_Name.c_str(), version,
                 Version);
        return false;
    }
    if (!m_Path.Serialize(stream) || stream.Serialize32(&m_Value2) != 1 || stream.Serialize32(&m_Value3) != 1 ||
        stream.Serialize32(&m_Value4) != 1 || !m_TexCoords.Serialize(stream))
        return false;
    // Fields that an older record lacks keep their current values.
    if (version > 100 && (stream.Serialize32(&m_FrameCount) != 1 || stream.Serialize32(&m_AnimationValue) != 1))
        return false;
    // The old value is still read above, to keep the stream in step, and then dropped.
    if (version < 102)
        m_Value2 = 0;
    if (version > 102 && stream.Serialize(&m_Flag, 1, 1) != 1)
        return false;
    if (version >= 104 && !m_Strings.Serialize(stream))
        return false;
    return true;
}

void shdTexmapBitmap::GetFrameFileName(qkString& name, uint32_t frame) const
{
    if (frame == 0)
    {
        name = m_Path;
        return;
    }
    qkString stem, extension;
    qkRemoveExtension(stem, m_Path);
    qkGetExtension(extension, m_Path);
    // Frame 7 of anim.tga is anim007.tga; frame 1000 simply takes four digits.
    name.Sprintf("%s%03d.%s", stem.c_str(), int32_t(frame), extension.c_str());
}
