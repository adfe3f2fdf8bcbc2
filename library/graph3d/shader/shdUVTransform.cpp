// shdUVTransform: the stored form and the matrix of a texture stage's coordinate transform.
#include "shdUVTransform.h"

#include "qkStreamIO.h"

#include <cmath>
#include <cstring>

bool shdUVTransform::Serialize(qkStreamIO& stream)
{
    uint32_t version = Version;
    if (stream.Serialize(&version, 4, 1) != 1 || stream.Serialize(&m_MapChannel, 4, 1) != 1 ||
        stream.Serialize(&m_OffsetU, 4, 1) != 1 || stream.Serialize(&m_OffsetV, 4, 1) != 1 ||
        stream.Serialize(&m_ScaleU, 4, 1) != 1 || stream.Serialize(&m_ScaleV, 4, 1) != 1 ||
        stream.Serialize(&m_Rotation, 4, 1) != 1)
        return false;
    if (version <= 100)
        return true;
    return stream.Serialize(&m_WrapU, 1, 1) == 1 && stream.Serialize(&m_WrapV, 1, 1) == 1;
}

bool shdUVTransform::IsIdentity() const
{
    return m_OffsetU == 0.0f && m_OffsetV == 0.0f && m_ScaleU == 1.0f && m_ScaleV == 1.0f && m_Rotation == 0.0f;
}

void shdUVTransform::GetMatrix(float* m) const
{
    // (u, v) -> centre at the origin, rotate by -rotation, back, offset, scale: u' = ((R(u - 0.5) + 0.5) +
    // offset) * scale. With row vectors the linear part sits in the first two rows, the translation in the
    // third.
    const float c = std::cos(-m_Rotation);
    const float s = std::sin(-m_Rotation);
    // Rotation of row vectors: [u v] * [[c, s], [-s, c]].
    const float tu = -0.5f * c + 0.5f * s + 0.5f + m_OffsetU;
    const float tv = -0.5f * s - 0.5f * c + 0.5f + m_OffsetV;
    std::memset(m, 0, 16 * sizeof(float));
    m[0] = c * m_ScaleU;
    m[1] = s * m_ScaleV;
    m[4] = -s * m_ScaleU;
    m[5] = c * m_ScaleV;
    m[8] = tu * m_ScaleU;
    m[9] = tv * m_ScaleV;
    m[10] = 1.0f;
    m[15] = 1.0f;
}
