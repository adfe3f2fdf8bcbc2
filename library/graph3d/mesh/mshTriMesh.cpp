// mshTriMesh: the tri-mesh file, its mesh data and the vertex ranges of its sub-meshes.
#include "mshTriMesh.h"

#include "mshArrayIO.h"
#include "qgTriMeshdata.h"
#include "qkBoost.h"
#include "qkFile.h"
#include "qkIsContainedName.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qkSerializeTag.h"

namespace {

// Reads or writes a tri-mesh and derives the vertex range of each sub-mesh. Load runs in a fixed
// order: the tri-mesh gives the sub-meshes and file names, the named mesh data gives the index
// list, and only then can the index ranges be checked and the vertex ranges computed. Shader
// names, index ranges and vertex ranges are parallel lists, so one sub-mesh number must mean the
// same entry in all three.
const char* const s_TriMeshSource = "mshTriMesh";

// A file name of the tri-mesh that leaves its folder is reported and forgotten.
void KeepContainedName(qkString& name, const char* what)
{
    // An empty name passes because the files are optional. A name that is refused becomes empty as
    // well, so loading goes on as if the file had not been named.
    if (name.IsEmpty() || qkIsContainedName(name.c_str()))
        return;
    qkREPORT(qkERR_CORRUPT_DATA, "mshTriMesh: %s name <%s> leaves the mesh's folder", what, name.c_str());
    name = "";
}

} // namespace

template class qkSharedSlot<qgTriMeshdata>;

mshTriMesh::mshTriMesh() = default;

mshTriMesh::~mshTriMesh() = default;

const qkString& mshTriMesh::GetMeshDataName() const
{
    static const qkString s_Empty;
    return m_MeshData.Get() ? m_MeshData.Get()->m_Name : s_Empty;
}

bool mshTriMesh::Load(const char* path)
{
    qkPROBASE_SCOPE("mshTriMesh::Load");
    const qkString file(path != nullptr ? path : "");
    // The folder keeps its case: the disk is handed names as they are given.
    qkString folder;
    qkGetDirectory(folder, file);
    folder.Append("\\");
    bool opened = false;
    {
        qkFile stream(file.c_str(), "rb");
        opened = stream.IsOpen();
        if (!opened)
            qkREPORT(qkERR_CORRUPT_DATA, "failed to open file <%s>", file.c_str());
        else
        {
            stream.SetMode(qkSTREAM_MODE_READ);
            Serialize(stream);
        }
    }
    {
        qkPROBASE_SCOPE("MeshData");
        boost::shared_ptr<qgTriMeshdata> meshData = qkSHARED_NEW(23, qgTriMeshdata);
        // An object is set even when no file is named, so mesh data from an earlier load is
        // replaced in either case.
        if (!m_MeshDataFile.IsEmpty())
            meshData->Load((folder + m_MeshDataFile).c_str());
        m_MeshData.Set(meshData);
    }
    // Must follow the setting of the mesh data, whose index list the ranges are checked against.
    UpdateAllVertexRange();
    // Tells only whether the file opened; damaged content shows as a mesh without sub-meshes.
    return opened;
}

bool mshTriMesh::Serialize(qkStreamIO& stream)
{
    qkPROBASE_SCOPE("mshTriMesh::Serialize");
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    bool whole = true;
    {
        qkSerializeTag tag(stream, VERSION);
        // The order of the calls is the layout of the file, for reading and writing alike. The
        // first failure stops the chain, and the end tag is then not checked.
        whole = mshSerializeNames(stream, m_ShaderNames, "shader names", s_TriMeshSource) &&
                mshSerializeArray(stream, m_IndexRanges, "index ranges", s_TriMeshSource) &&
                m_MeshDataFile.Serialize(stream) && m_Sphere.Serialize(stream) && m_Box.Serialize(stream) &&
                m_SkinFile.Serialize(stream) && m_MorphFile.Serialize(stream);
        // The box always answers true; a cut inside it shows at the names that follow, or at the end tag.
        if (whole)
            whole = tag.CheckSectionTag() || !reading;
    }
    // Clearing and the name checks below apply to reading only; writing must leave the mesh as it
    // was.
    if (!reading)
        return whole;
    if (!whole || stream.HasDataError())
    {
        qkREPORT(qkERR_CORRUPT_DATA, "mshTriMesh: the tri-mesh file is cut short or damaged");
        Clear();
        return false;
    }
    KeepContainedName(m_MeshDataFile, "mesh data");
    KeepContainedName(m_SkinFile, "skin model");
    KeepContainedName(m_MorphFile, "morph");
    return true;
}

// Empties what Serialize reads and the ranges derived from it, but leaves the mesh data slot
// alone.
void mshTriMesh::Clear()
{
    m_ShaderNames.clear();
    m_IndexRanges.clear();
    m_VertexRanges.clear();
    m_MeshDataFile = "";
    m_SkinFile = "";
    m_MorphFile = "";
    m_Sphere = qmSphere();
    m_Box = qmBox3f();
}

void mshTriMesh::UpdateAllVertexRange()
{
    qkPROBASE_SCOPE("mshTriMesh::UpdateAllVertexRange");
    static const qkVector<uint16_t> s_NoIndices;
    // Without mesh data the list is empty, so every sub-mesh fails the range check and is dropped.
    const qkVector<uint16_t>& indices = m_MeshData.Get() ? m_MeshData.Get()->m_Indices : s_NoIndices;
    // Survivors go into new lists so that i keeps matching the old ones during the loop, and name
    // and range stay paired: if the middle one of A, B, C is dropped, A and C become 0 and 1.
    qkVString names;
    qkVector<Range> ranges;
    for (uint32_t i = 0; i < m_ShaderNames.size(); ++i)
    {
        if (i >= m_IndexRanges.size())
        {
            qkREPORT(qkERR_CORRUPT_DATA, "mshTriMesh: sub-mesh %u <%s> has no index range, dropped", i,
                     m_ShaderNames[i].c_str());
            continue;
        }
        // With 6 indices, (0, 6) and the empty (3, 3) are kept, while (6, 6) is dropped because
        // entry 6 does not exist.
        const Range& range = m_IndexRanges[i];
        // The first index must name an entry of the list, also for an empty range.
        if (range.first > range.second || range.second > indices.size() || range.first >= indices.size())
        {
            qkREPORT(qkERR_CORRUPT_DATA,
                     "mshTriMesh: sub-mesh %u <%s> index range (%u, %u) outside %u indices, dropped", i,
                     m_ShaderNames[i].c_str(), range.first, range.second, uint32_t(indices.size()));
            continue;
        }
        names.push_back(m_ShaderNames[i]);
        ranges.push_back(range);
    }
    m_ShaderNames = names;
    m_IndexRanges = ranges;
    m_VertexRanges.resize(m_ShaderNames.size());
    for (uint32_t i = 0; i < m_ShaderNames.size(); ++i)
    {
        const Range& range = m_IndexRanges[i];
        // Reading the first entry before the loop gives an empty range a result too. Both ends of
        // a vertex range are inclusive, unlike the index range's end: indices 4, 9, 2 over (0, 3)
        // give (2, 9).
        uint32_t smallest = indices[range.first];
        uint32_t largest = smallest;
        for (uint32_t at = range.first; at < range.second; ++at)
        {
            if (indices[at] < smallest)
                smallest = indices[at];
            if (indices[at] > largest)
                largest = indices[at];
        }
        m_VertexRanges[i] = Range(smallest, largest);
    }
}

// Adds a name and its range together to keep the lists paired. The new sub-mesh has no vertex
// range until UpdateAllVertexRange runs.
void mshTriMesh::AddSubMesh(const char* shaderName, uint32_t first, uint32_t end)
{
    m_ShaderNames.push_back(qkString(shaderName));
    m_IndexRanges.push_back(Range(first, end));
}

void mshTriMesh::SetFileNames(const char* meshData, const char* skin, const char* morph)
{
    m_MeshDataFile = meshData;
    m_SkinFile = skin;
    m_MorphFile = morph;
}

void mshTriMesh::SetBounds(const qmSphere& sphere, const qmBox3f& box)
{
    m_Sphere = sphere;
    m_Box = box;
}
