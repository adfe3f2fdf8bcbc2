// shdStdmat: the material's queries and its stored form by version.
#include "shdStdmat.h"

#include "qkReportError.h"
#include "qkStreamIO.h"

#include <cmath>

// Answers queries on a material's maps and colours, and reads or writes the record through one
// versioned routine. The getters by map kind share a lookup that gives null for a slot out of
// range, empty or of another kind; the slot keeps ownership of the map.
shdTexmap* shdStdmat::MapOfKind(uint32_t i, uint32_t kind) const
{
    if (i >= SlotCount || !m_Slots[i].m_Map || m_Slots[i].m_Map->GetKind() != kind)
        return nullptr;
    return m_Slots[i].m_Map.get();
}

float shdStdmat::GetSpecularPower() const
{
    // Each 0.1 of gloss doubles the power: 0.5 gives 4 x 32 = 128.
    return 4.0f * std::pow(2.0f, 10.0f * m_Gloss);
}

void shdStdmat::GetColorD(float* rgba) const
{
    for (int i = 0; i < 4; ++i)
        rgba[i] = m_UseColorD ? m_ColorD[i] : m_Scalar;
}

bool shdStdmat::Serialize(qkStreamIO& stream)
{
    // Writing stores this preset value and so takes each version branch below; reading replaces
    // it.
    uint32_t version = Version;
    if (stream.Serialize32(&version) != 1)
        return false;
    if (version > Version)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "shdStdmat: material version %u is newer than %u", version, Version);
        return false;
    }
    // Preset from the record, so data of version 100 or less leave m_UseColorD unchanged.
    uint8_t flag = m_Flag ? 1 : 0;
    uint8_t useColorD = m_UseColorD ? 1 : 0;
    // The order of these calls is the stored layout, and the chain stops at the first failure.
    bool whole = m_Name.Serialize(stream) && stream.Serialize(m_ColorA, 4, 4) == 4 &&
                 stream.Serialize(m_ColorB, 4, 4) == 4 && stream.Serialize(m_ColorC, 4, 4) == 4 &&
                 stream.Serialize(&m_Value5, 4, 1) == 1 && stream.Serialize(&m_Gloss, 4, 1) == 1 &&
                 stream.Serialize(m_ColorD, 4, 4) == 4 && stream.Serialize(&m_Scalar, 4, 1) == 1 &&
                 stream.Serialize32(&m_Value10) == 1 && stream.Serialize(&m_Value11, 4, 1) == 1 &&
                 stream.Serialize(&flag, 1, 1) == 1;
    if (whole && version > 100)
        whole = stream.Serialize(&useColorD, 1, 1) == 1;
    m_Flag = flag != 0;
    m_UseColorD = useColorD != 0;
    // Versions 102 and 103 hold seven slots, 104 eight; slots beyond the count are not touched.
    uint32_t slots = 6;
    if (version > 101)
        slots = 7;
    if (version > 103)
        slots = 8;
    for (uint32_t i = 0; whole && i < slots; ++i)
        whole = m_Slots[i].Serialize(stream);
    if (whole && version > 102)
        whole = m_Second.Serialize(stream);
    if (!whole)
        qkREPORT(qkERR_CORRUPT_DATA, "shdStdmat: %s: the material's data end early or hold a slot that cannot be read",
                 m_Name.c_str());
    // On false, fields already read keep their new values.
    return whole;
}
