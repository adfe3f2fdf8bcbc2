// qgTriMeshdata: the mesh data's copy without the index list, and its file in every version.
#include "qgTriMeshdata.h"

#include "qgMeshPacker.h"
#include "qkFile.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkStreamIO.h"

#include <utility>

namespace {

// Moves a mesh's arrays between memory and a stream, with one path for both directions: the
// stream's mode decides whether the values are filled or written. After two header words the
// version picks the layout: counted arrays below 103, the packer's block from 103 on, the name
// from 102 and the index list from 104. A read goes into a temporary object, is checked as a whole
// and only then moved into this one.
constexpr uint32_t MESHDATA_MAGIC = 0x54445254; // "TRDT"

// One array of the old layout, or the index list: a count, then count elements straight from or into the
// vector. Reading, the count must fit in the bytes left and every element must arrive.
template <class T> bool SerializeMeshArray(qkStreamIO& stream, qkVector<T>& array, const char* what)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t count = uint32_t(array.size());
    if (stream.Serialize32(&count) != 1)
    {
        if (reading)
            qkREPORT(qkERR_CORRUPT_DATA, "qgTriMeshdata: the file ends before the count of the %s", what);
        return false;
    }
    if (reading)
    {
        const uint32_t remaining = stream.GetRemaining();
        // Checked before the resize, so that a damaged count cannot ask for a huge allocation. The
        // product is taken in 64 bits: 0x40000000 colours of 4 bytes would wrap to 0 in 32 bits
        // and pass.
        if (uint64_t(count) * sizeof(T) > remaining)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "qgTriMeshdata: %u %s need more than the %u bytes left", count, what,
                     remaining);
            return false;
        }
        array.resize(count);
    }
    // An empty array is complete with its count; the data pointer of an empty vector is not handed
    // to the stream.
    if (count == 0)
        return true;
    return stream.Serialize(array.data(), sizeof(T), count) == count;
}

// With 100 positions a stream of 0 or 100 elements passes and one of 99 is reported. Without
// positions every other stream must be empty too.
template <class T> bool StreamFits(const qkVector<T>& stream, size_t vertices, const char* what, const char* source)
{
    if (stream.empty() || stream.size() == vertices)
        return true;
    qkREPORT(qkERR_CORRUPT_DATA, "%s: %u %s for %u vertices", source, uint32_t(stream.size()), what,
             uint32_t(vertices));
    return false;
}

} // namespace

// A failed load is only reported; the object is then as the default constructor leaves it.
qgTriMeshdata::qgTriMeshdata(const char* path)
{
    Load(path);
}

// The target keeps its own index list and file version, while the defaulted copy constructor takes
// both from the source.
qgTriMeshdata& qgTriMeshdata::operator=(const qgTriMeshdata& other)
{
    if (this == &other)
        return *this;
    m_Positions = other.m_Positions;
    m_Normals = other.m_Normals;
    m_Binormals = other.m_Binormals;
    m_Tangents = other.m_Tangents;
    for (int set = 0; set < TEXTURE_SET_COUNT; ++set)
        m_TexCoords[set] = other.m_TexCoords[set];
    m_Colors = other.m_Colors;
    m_Name = other.m_Name;
    return *this;
}

void qgTriMeshdata::Load(const char* path)
{
    qkFile file(path, "rb");
    if (!file.IsOpen())
    {
        qkREPORT(qkERR_CORRUPT_DATA, "failed to open file <%s>", path != nullptr ? path : "");
        return;
    }
    // Set before the call, because Serialize asks the stream for its direction.
    file.SetMode(qkSTREAM_MODE_READ);
    if (!Serialize(file))
        qkREPORT(qkERR_CORRUPT_DATA, "qgTriMeshdata: mesh data <%s> refused", path);
}

bool qgTriMeshdata::Serialize(qkStreamIO& stream)
{
    return Serialize(stream, FILE_VERSION);
}

bool qgTriMeshdata::Serialize(qkStreamIO& stream, uint32_t writeVersion)
{
    qkPROBASE_SCOPE("qgTriMeshdata::Serialize");
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    uint32_t magic = MESHDATA_MAGIC;
    // Writing sends this value; reading overwrites it with the file's version, which then steers
    // the body.
    uint32_t version = writeVersion;
    {
        qkPROBASE_SCOPE("Header");
        // The magic is not compared: files of every tool that wrote another one are read.
        if (stream.Serialize32(&magic) != 1 || stream.Serialize32(&version) != 1)
        {
            if (reading)
                qkREPORT(qkERR_CORRUPT_DATA, "qgTriMeshdata: the file ends inside its header");
            return false;
        }
    }
    // Writing works on this object directly and does not run CheckConsistency.
    if (!reading)
        return SerializeBody(stream, version);
    // Read whole into a fresh object, so that a refused file changes nothing of this one.
    qgTriMeshdata read;
    read.m_FileVersion = version;
    // The check has to follow the whole body, since the indices come last and can only be compared
    // once the positions are in.
    if (!read.SerializeBody(stream, version) || !read.CheckConsistency("qgTriMeshdata"))
        return false;
    // Moved member by member: the copy assignment would copy every stream and leave the indices.
    m_Indices = std::move(read.m_Indices);
    m_Positions = std::move(read.m_Positions);
    m_Normals = std::move(read.m_Normals);
    m_Binormals = std::move(read.m_Binormals);
    m_Tangents = std::move(read.m_Tangents);
    for (int set = 0; set < TEXTURE_SET_COUNT; ++set)
        m_TexCoords[set] = std::move(read.m_TexCoords[set]);
    m_Colors = std::move(read.m_Colors);
    m_Name = read.m_Name;
    m_FileVersion = version;
    return true;
}

bool qgTriMeshdata::SerializeBody(qkStreamIO& stream, uint32_t version)
{
    if (version >= 103)
    {
        qgMeshPacker packer;
        if (!packer.Serialize(*this, stream))
            return false;
    }
    else
    {
        // This order is the file's, not that of the members: changing it would make existing old
        // files unreadable. The first array that fails ends the chain.
        if (!SerializeMeshArray(stream, m_Positions, "positions") ||
            !SerializeMeshArray(stream, m_Normals, "normals") ||
            !SerializeMeshArray(stream, m_TexCoords[0], "texture pairs") ||
            !SerializeMeshArray(stream, m_TexCoords[1], "texture pairs") ||
            !SerializeMeshArray(stream, m_Colors, "colours") || !SerializeMeshArray(stream, m_Binormals, "binormals") ||
            !SerializeMeshArray(stream, m_Tangents, "tangents"))
            return false;
        // A version 100 file has only sets 0 and 1; read into the fresh object, sets 2 to 7 stay
        // empty.
        if (version >= 101)
            for (int set = 2; set < TEXTURE_SET_COUNT; ++set)
                if (!SerializeMeshArray(stream, m_TexCoords[set], "texture pairs"))
                    return false;
    }
    if (version >= 102 && !m_Name.Serialize(stream))
    {
        if (stream.GetMode() == qkSTREAM_MODE_READ)
            qkREPORT(qkERR_CORRUPT_DATA, "qgTriMeshdata: the file ends inside the name");
        return false;
    }
    // Versions below 104 carry no list here, so writing one of them leaves m_Indices out of this
    // step.
    if (version >= 104 && !SerializeMeshArray(stream, m_Indices, "indices"))
        return false;
    return true;
}

bool qgTriMeshdata::CheckConsistency(const char* source) const
{
    const size_t vertices = m_Positions.size();
    if (!StreamFits(m_Normals, vertices, "normals", source) ||
        !StreamFits(m_Binormals, vertices, "binormals", source) ||
        !StreamFits(m_Tangents, vertices, "tangents", source) || !StreamFits(m_Colors, vertices, "colours", source))
        return false;
    for (int set = 0; set < TEXTURE_SET_COUNT; ++set)
        if (!StreamFits(m_TexCoords[set], vertices, "texture pairs", source))
            return false;
    for (size_t i = 0; i < m_Indices.size(); ++i)
    {
        // For 100 vertices 99 is the highest index accepted; a mesh without positions may have no
        // indices.
        if (m_Indices[i] >= vertices)
        {
            qkREPORT(qkERR_CORRUPT_DATA, "%s: index %u at %u reaches the vertex count %u", source,
                     uint32_t(m_Indices[i]), uint32_t(i), uint32_t(vertices));
            return false;
        }
    }
    return true;
}
