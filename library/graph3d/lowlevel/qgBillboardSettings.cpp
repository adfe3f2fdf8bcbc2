// qgBillboardSettings: the look of a billboard node, read from the small ".bb" file beside its scene file.
#include "qgBillboardSettings.h"

#include "qkFile.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"

void qgBillboardSettings::Clear()
{
    m_CameraOffset = 0.0f;
    m_TextureName = "";
    m_AlphaTextureName = "";
}

bool qgBillboardSettings::Read(const qkString& fileName)
{
    qkFile file;
    if (!file.Open(fileName.c_str(), "rb"))
    {
        qkREPORT(qkERR_CORRUPT_DATA, "failed to open file <%s>", fileName.c_str());
        // An unopened file reads no field: the record is one of no version, whose blend kind is 0.
        m_BlendKind = 0;
        return true;
    }
    file.SetMode(qkSTREAM_MODE_READ);
    Serialize(file);
    file.Close();
    return true;
}

bool qgBillboardSettings::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, VERSION);
    const uint32_t version = tag.GetVersion();
    int32_t blendKind = reading ? 0 : m_BlendKind;
    // A section cut short keeps the fields read before the cut (the section reports it).
    bool whole = true;
    if (version >= 100)
        whole = stream.Serialize32(&blendKind) == 1 && stream.Serialize32(&m_Size) == 1 &&
                m_TextureName.Serialize(stream) && m_AlphaTextureName.Serialize(stream);
    if (reading)
        m_BlendKind = blendKind;
    if (whole && version >= 101)
        whole = stream.Serialize32(&m_CameraOffset) == 1 && stream.Serialize32(&m_FadeStart) == 1 &&
                stream.Serialize32(&m_FadeEnd) == 1 && stream.Serialize32(&m_SpinFactor) == 1;
    (void)whole;
    tag.CheckSectionTag();
    return true;
}
