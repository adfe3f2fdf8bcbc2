// qgMeshPacker: packing, unpacking and the packed block of the mesh data file.
#include "qgMeshPacker.h"

#include "qgHalfFloat.h"
#include "qgTriMeshdata.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkStreamIO.h"

#include <cstring>

namespace {

// Turns the vertex arrays of a mesh into compact integer arrays and back, and moves those arrays
// through a stream in one fixed order. Writing, Serialize has Pack fill the member arrays and
// SerializeInternal send them out; reading, SerializeInternal fills the same members and Unpack
// rebuilds the mesh from them only if that succeeded. The scales used to pack must stay the
// inverse of those used to unpack. Scaled values are cut, not rounded, so a coordinate can come
// back up to one step low.
constexpr float PACK_LARGEST_FLOAT = 3.4028235e38f;

// One array of the block: its count and its elements. Reading, the count must fit in the bytes left before
// anything is reserved, and every element must arrive.
template <class T> bool SerializePackedArray(qkStreamIO& stream, qkVector<T>& array, const char* what)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t count = uint32_t(array.size());
    if (stream.Serialize32(&count) != 1)
    {
        if (reading)
            qkREPORT(qkERR_CORRUPT_DATA, "qgMeshPacker: the file ends before the count of the %s", what);
        return false;
    }
    if (reading)
    {
        const uint32_t remaining = stream.GetRemaining();
        // The product is taken in 64 bits so that a huge count cannot wrap to a small one:
        // 0x40000001 elements of 4 bytes would come to just 4 in 32 bits. The resize below is
        // thereby bounded by the bytes left.
        if (uint64_t(count) * sizeof(T) > remaining)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "qgMeshPacker: %u %s need more than the %u bytes left", count, what,
                     remaining);
            return false;
        }
        array.resize(count);
    }
    if (count == 0)
        return true;
    return stream.Serialize(array.data(), sizeof(T), count) == count;
}

// The unit-vector component as its byte; components outside -1 to 1 (and NaN) are taken at the nearer bound.
uint8_t PackUnit(float component)
{
    // Written as a negation because a comparison with NaN is false, so NaN takes this branch and
    // packs as -1.
    if (!(component >= -1.0f))
        component = -1.0f;
    if (component > 1.0f)
        component = 1.0f;
    // Maps -1 to 0 and 1 to 255 and cuts the fraction: 0 gives 127.5 and is stored as 127. The
    // clamps above keep the conversion within a byte.
    return uint8_t((component + 1.0f) * 0.5f * 255.0f);
}

// The offset over the extent, as 16 bits; an axis without extent stores 0.
uint16_t Quantise(float offset, float extent)
{
    // On a flat axis the offsets are 0 too, and 0 / 0 would be NaN; Unpack gives the minimum back
    // for such an axis.
    if (extent == 0.0f)
        return 0;
    // An offset of 2.5 over an extent of 10 gives 16383.75, stored as 16383; Unpack makes about
    // 2.49989 of it and adds the minimum.
    const float scaled = offset / extent * 65535.0f;
    if (!(scaled >= 0.0f))
        return 0;
    if (scaled >= 65535.0f)
        return 65535;
    return uint16_t(scaled);
}

void PackUnitStream(const qkVector<P3f>& vectors, qkVector<uint8_t>* bytes)
{
    for (int axis = 0; axis < 3; ++axis)
        bytes[axis].resize(vectors.size());
    for (size_t i = 0; i < vectors.size(); ++i)
    {
        bytes[0][i] = PackUnit(vectors[i].x);
        bytes[1][i] = PackUnit(vectors[i].y);
        bytes[2][i] = PackUnit(vectors[i].z);
    }
}

// Takes the length from the X array alone and indexes Y and Z by it, so the three must be equally
// long; SerializeInternal checks that when it reads.
void UnpackUnitStream(const qkVector<uint8_t>* bytes, qkVector<P3f>& vectors)
{
    const float step = 0.003921569f;
    vectors.resize(bytes[0].size());
    for (size_t i = 0; i < vectors.size(); ++i)
    {
        // No byte comes back as 0, since that would need 127.5: 127 gives about -0.004 and 128
        // about 0.004. Normalized therefore gets a vector with a length above zero, and a packed
        // zero vector returns as about -0.577 on each axis.
        const P3f v(float(bytes[0][i]) * step * 2.0f - 1.0f, float(bytes[1][i]) * step * 2.0f - 1.0f,
                    float(bytes[2][i]) * step * 2.0f - 1.0f);
        vectors[i] = v.Normalized();
    }
}

} // namespace

bool qgMeshPacker::Serialize(qgTriMeshdata& mesh, qkStreamIO& stream)
{
    qkPROBASE_SCOPE("qgMeshPacker::Serialize");
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (!reading)
        Pack(mesh);
    const bool result = SerializeInternal(stream);
    if (reading && result)
        Unpack(mesh);
    return result;
}

// The order of the calls is the layout of the file, so moving, adding or dropping one changes the
// format for reading and writing alike. A failure part-way leaves the members read so far filled,
// so the result has to be checked before Unpack.
bool qgMeshPacker::SerializeInternal(qkStreamIO& stream)
{
    qkPROBASE_SCOPE("qgTriMeshdata::SerializeInternal");
    uint32_t version = 100;
    if (!stream.SerializeModuleHeader(version, 100, 'M', 'P', 'A', 'K', "qgMeshPacker"))
        return false;
    static const char* const s_UnitNames[UNIT_STREAM_COUNT] = {
        "normal X bytes",   "normal Y bytes",  "normal Z bytes",  "binormal X bytes", "binormal Y bytes",
        "binormal Z bytes", "tangent X bytes", "tangent Y bytes", "tangent Z bytes"};
    if (!SerializePackedArray(stream, m_QuantX, "X coordinates") ||
        !SerializePackedArray(stream, m_QuantY, "Y coordinates") ||
        !SerializePackedArray(stream, m_QuantZ, "Z coordinates"))
        return false;
    if (stream.Serialize(m_Extent, 4, 3) != 3 || stream.Serialize(m_Min, 4, 3) != 3)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "qgMeshPacker: the file ends inside the extent and minimum");
        return false;
    }
    for (int unit = 0; unit < UNIT_STREAM_COUNT; ++unit)
        if (!SerializePackedArray(stream, m_Units[unit], s_UnitNames[unit]))
            return false;
    for (int set = 0; set < TEXTURE_SET_COUNT; ++set)
        if (!SerializePackedArray(stream, m_TexSets[set], "texture pairs"))
            return false;
    if (!SerializePackedArray(stream, m_Colors, "colours"))
        return false;
    // Writing skips the comparison, as Pack sizes each group of three from one source array.
    return stream.GetMode() != qkSTREAM_MODE_READ || CountsAgree();
}

bool qgMeshPacker::CountsAgree() const
{
    if (m_QuantY.size() != m_QuantX.size() || m_QuantZ.size() != m_QuantX.size())
    {
        qkREPORT(qkERR_CORRUPT_DATA, "qgMeshPacker: %u X coordinates, %u Y and %u Z", uint32_t(m_QuantX.size()),
                 uint32_t(m_QuantY.size()), uint32_t(m_QuantZ.size()));
        return false;
    }
    // Steps over the normal, binormal and tangent groups. Three empty arrays agree, so a mesh
    // without tangents passes.
    for (int unit = 0; unit < UNIT_STREAM_COUNT; unit += 3)
    {
        if (m_Units[unit + 1].size() != m_Units[unit].size() || m_Units[unit + 2].size() != m_Units[unit].size())
        {
            qkREPORT(qkERR_CORRUPT_DATA, "qgMeshPacker: unit stream %d holds %u X bytes, %u Y and %u Z", unit / 3,
                     uint32_t(m_Units[unit].size()), uint32_t(m_Units[unit + 1].size()),
                     uint32_t(m_Units[unit + 2].size()));
            return false;
        }
    }
    return true;
}

void qgMeshPacker::Pack(const qgTriMeshdata& mesh)
{
    const qkVector<P3f>& positions = mesh.m_Positions;
    const size_t count = positions.size();
    // Starts at the largest float so that the first position replaces it. An empty mesh keeps the
    // start values of minimum and extent and they are stored as they are; Unpack then has no
    // coordinate to apply them to.
    float minimum[3] = {PACK_LARGEST_FLOAT, PACK_LARGEST_FLOAT, PACK_LARGEST_FLOAT};
    for (const P3f& p : positions)
    {
        const float c[3] = {p.x, p.y, p.z};
        for (int axis = 0; axis < 3; ++axis)
            if (c[axis] < minimum[axis])
                minimum[axis] = c[axis];
    }
    qkVector<P3f> offsets(count);
    // Measured on the offsets already subtracted, so the farthest vertex divides to exactly 1 and
    // packs as 65535.
    float extent[3] = {-PACK_LARGEST_FLOAT, -PACK_LARGEST_FLOAT, -PACK_LARGEST_FLOAT};
    for (size_t i = 0; i < count; ++i)
    {
        offsets[i] = P3f(positions[i].x - minimum[0], positions[i].y - minimum[1], positions[i].z - minimum[2]);
        const float c[3] = {offsets[i].x, offsets[i].y, offsets[i].z};
        for (int axis = 0; axis < 3; ++axis)
            if (c[axis] > extent[axis])
                extent[axis] = c[axis];
    }
    std::memcpy(m_Min, minimum, sizeof(m_Min));
    std::memcpy(m_Extent, extent, sizeof(m_Extent));
    m_QuantX.resize(count);
    m_QuantY.resize(count);
    m_QuantZ.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        m_QuantX[i] = Quantise(offsets[i].x, extent[0]);
        m_QuantY[i] = Quantise(offsets[i].y, extent[1]);
        m_QuantZ[i] = Quantise(offsets[i].z, extent[2]);
    }
    PackUnitStream(mesh.m_Normals, &m_Units[0]);
    PackUnitStream(mesh.m_Binormals, &m_Units[3]);
    PackUnitStream(mesh.m_Tangents, &m_Units[6]);
    for (int set = 0; set < TEXTURE_SET_COUNT; ++set)
    {
        const qkVector<P2f>& source = mesh.m_TexCoords[set];
        // Cleared first, so a set this mesh lacks does not keep pairs from an earlier Pack.
        m_TexSets[set].clear();
        if (source.empty())
            continue;
        m_TexSets[set].resize(source.size());
        // Both halves are widened to 32 bits before they are joined: halves 0x3800 and 0x3C00 make
        // 0x3C003800.
        for (size_t i = 0; i < source.size(); ++i)
            m_TexSets[set][i] = uint32_t(qgFloat32To16(source[i].x)) | uint32_t(qgFloat32To16(source[i].y)) << 16;
    }
    m_Colors = mesh.m_Colors;
}

void qgMeshPacker::Unpack(qgTriMeshdata& mesh) const
{
    qkPROBASE_SCOPE("qgTriMeshdata::Unpack");
    // This is 1/65535, undoing the scale of Quantise; multiplied into the extents once, it leaves
    // one multiply and one add per coordinate.
    const float inverse = 1.5259022e-05f;
    const float step[3] = {m_Extent[0] * inverse, m_Extent[1] * inverse, m_Extent[2] * inverse};
    const size_t count = m_QuantX.size();
    mesh.m_Positions.resize(count);
    for (size_t i = 0; i < count; ++i)
        mesh.m_Positions[i] = P3f(float(m_QuantX[i]) * step[0] + m_Min[0], float(m_QuantY[i]) * step[1] + m_Min[1],
                                  float(m_QuantZ[i]) * step[2] + m_Min[2]);
    UnpackUnitStream(&m_Units[0], mesh.m_Normals);
    UnpackUnitStream(&m_Units[3], mesh.m_Binormals);
    UnpackUnitStream(&m_Units[6], mesh.m_Tangents);
    for (int set = 0; set < TEXTURE_SET_COUNT; ++set)
    {
        const qkVector<uint32_t>& packed = m_TexSets[set];
        // A set without pairs leaves the mesh's array as it stands, whereas positions, unit
        // vectors and colours are replaced even by empty arrays.
        if (packed.empty())
            continue;
        qkVector<P2f>& target = mesh.m_TexCoords[set];
        target.resize(packed.size());
        for (size_t i = 0; i < packed.size(); ++i)
            target[i] = P2f(qgFloat16To32(uint16_t(packed[i] & 0xFFFFu)), qgFloat16To32(uint16_t(packed[i] >> 16)));
    }
    mesh.m_Colors = m_Colors;
}
