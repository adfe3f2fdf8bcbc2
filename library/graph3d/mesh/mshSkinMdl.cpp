// mshSkinMdl: the skin model file, skinning on the processor and the cut into splits.
#include "mshSkinMdl.h"

#include "mshArrayIO.h"
#include "mshSkinSplit.h"
#include "qgEngineDx.h"
#include "qgTriMeshdata.h"
#include "qkBoost.h"
#include "qkProbaseScope.h"

namespace {

const char* const s_SkinSource = "mshSkinMdl";
// The first pixel shader version that feeds binormals and tangents: above 1.0.
constexpr uint32_t PIXEL_SHADER_1_0 = 0xFFFF0100u;
// The bytes of a bone (its smallest name and its matrix) and of an influence in the file.
constexpr uint32_t BONE_BYTES = 5 + 64;
constexpr uint32_t INFLUENCE_BYTES = 20;

bool SerializeInfluence(qkStreamIO& stream, mshSkinInfluence& influence)
{
    return stream.Serialize32(&influence.m_Bone) == 1 && stream.Serialize32(&influence.m_Weight) == 1 &&
           stream.Serialize(&influence.m_Offset, 4, 3) == 3;
}

} // namespace

template class qkSharedSlot<mshSkinSplit>;

mshSkinMdl::mshSkinMdl() : mshDeformer(KIND_SKIN) {}

mshSkinMdl::~mshSkinMdl()
{
    m_Splits.clear();
    m_Influences.clear();
    m_Bones.clear();
}

bool mshSkinMdl::Serialize(qkStreamIO& stream)
{
    return Serialize(stream, VERSION);
}

bool mshSkinMdl::Serialize(qkStreamIO& stream, uint32_t writeVersion)
{
    qkPROBASE_SCOPE("mshSkinMdl::Serialize");
    if (stream.GetMode() != qkSTREAM_MODE_READ)
        return SerializeBody(stream, writeVersion);
    if (SerializeBody(stream, 0) && BonesInRange())
        return true;
    qkREPORT(qkERR_CORRUPT_DATA, "mshSkinMdl: the skin model is cut short or damaged, refused");
    m_BindMatrix = qmMatrix();
    m_Bones.clear();
    m_Influences.clear();
    return false;
}

bool mshSkinMdl::SerializeBody(qkStreamIO& stream, uint32_t version)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (stream.Serialize32(&version) != 1)
        return false;
    if (version <= 100)
    {
        uint8_t legacy = 0;
        if (stream.Serialize(&legacy, 1, 1) != 1)
            return false;
    }
    if (!m_BindMatrix.Serialize(stream))
        return false;
    uint32_t bones = uint32_t(m_Bones.size());
    if (stream.Serialize32(&bones) != 1)
        return false;
    if (reading)
    {
        if (!mshCountFits(stream, bones, BONE_BYTES, "bones", s_SkinSource))
            return false;
        m_Bones.resize(bones);
    }
    for (mshSkinBone& bone : m_Bones)
        if (!bone.m_Name.Serialize(stream) || !bone.m_Matrix.Serialize(stream))
            return false;
    uint32_t vertices = uint32_t(m_Influences.size());
    if (stream.Serialize32(&vertices) != 1)
        return false;
    if (reading)
    {
        if (!mshCountFits(stream, vertices, 4, "influence lists", s_SkinSource))
            return false;
        m_Influences.resize(vertices);
    }
    for (mshInfluenceList& list : m_Influences)
    {
        uint32_t count = uint32_t(list.size());
        if (stream.Serialize32(&count) != 1)
            return false;
        if (reading)
        {
            if (!mshCountFits(stream, count, INFLUENCE_BYTES, "influences", s_SkinSource))
                return false;
            list.resize(count);
        }
        for (mshSkinInfluence& influence : list)
            if (!SerializeInfluence(stream, influence))
                return false;
    }
    return true;
}

bool mshSkinMdl::BonesInRange() const
{
    for (size_t v = 0; v < m_Influences.size(); ++v)
    {
        for (const mshSkinInfluence& influence : m_Influences[v])
        {
            if (influence.m_Bone < m_Bones.size())
                continue;
            qkREPORT(qkERR_CORRUPT_DATA, "mshSkinMdl: vertex %u names bone %u of %u", uint32_t(v), influence.m_Bone,
                     uint32_t(m_Bones.size()));
            return false;
        }
    }
    return true;
}

void mshSkinMdl::Apply()
{
    if (!m_Active || !m_Dirty)
        return;
    m_Dirty = false;
    qgTriMeshdata* source = m_Source.Get().get();
    qgTriMeshdata* output = m_Output.Get().get();
    if (source == nullptr || output == nullptr)
        return;
    const size_t vertices = m_Influences.size();
    // The lists must be one per vertex of both meshes, or the loops would write past the output.
    const bool fits = vertices == source->m_Positions.size() && vertices == output->m_Positions.size();
    if (!fits)
    {
        if (!m_Refused)
            qkREPORT(qkERR_CORRUPT_DATA, "mshSkinMdl: %u influence lists for %u vertices, the mesh is not skinned",
                     uint32_t(vertices), uint32_t(source->m_Positions.size()));
        m_Refused = true;
        return;
    }
    m_Refused = false;
    const qgEngineDx* engine = qgEngineDx::Get();
    const bool normals = source->m_Normals.size() == vertices && output->m_Normals.size() == vertices;
    const bool extra = engine != nullptr && engine->GetPixelShaderVersion() > PIXEL_SHADER_1_0 &&
                       !output->m_Binormals.empty() && !output->m_Tangents.empty() &&
                       source->m_Binormals.size() == vertices && source->m_Tangents.size() == vertices &&
                       output->m_Binormals.size() == vertices && output->m_Tangents.size() == vertices;
    for (size_t v = 0; v < vertices; ++v)
    {
        const mshInfluenceList& list = m_Influences[v];
        const P3f& p = source->m_Positions[v];
        P3f sum;
        for (const mshSkinInfluence& influence : list)
        {
            if (influence.m_BoneMatrix == nullptr)
                continue;
            const qmMatrix& m = *influence.m_BoneMatrix;
            sum += qmTransformPoint(p, m) * influence.m_Weight;
        }
        output->m_Positions[v] = sum;
        if (list.empty() || list[0].m_BoneMatrix == nullptr)
            continue;
        const qmMatrix& turn = *list[0].m_BoneMatrix;
        if (normals)
            output->m_Normals[v] = qmTransformDirection(source->m_Normals[v], turn).Normalized();
        if (extra)
        {
            output->m_Binormals[v] = qmTransformDirection(source->m_Binormals[v], turn).Normalized();
            output->m_Tangents[v] = qmTransformDirection(source->m_Tangents[v], turn).Normalized();
        }
    }
}

bool mshSkinMdl::Split(uint32_t boneLimit, const qgTriMeshdata& meshData, uint32_t first, uint32_t end)
{
    qkPROBASE_SCOPE("mshSkinMdl::Split");
    const qkVector<uint16_t>& indices = meshData.m_Indices;
    if (end > indices.size())
        end = uint32_t(indices.size());
    bool every = true;
    for (uint32_t at = first; uint64_t(at) + 3 <= end; at += 3)
    {
        const uint32_t triangle[3] = {indices[at], indices[at + 1], indices[at + 2]};
        if (triangle[0] >= m_Influences.size() || triangle[1] >= m_Influences.size() ||
            triangle[2] >= m_Influences.size())
        {
            qkREPORT(qkERR_CORRUPT_DATA, "mshSkinMdl::Split: triangle at %u names a vertex without influences", at);
            every = false;
            continue;
        }
        bool taken = false;
        for (qkSharedSlot<mshSkinSplit>& slot : m_Splits)
        {
            if (slot.Get()->Accept(triangle, m_Influences))
            {
                taken = true;
                break;
            }
        }
        if (taken)
            continue;
        boost::shared_ptr<mshSkinSplit> split = qkSHARED_NEW(0, mshSkinSplit);
        split->m_BoneLimit = boneLimit;
        if (split->Accept(triangle, m_Influences))
        {
            qkSharedSlot<mshSkinSplit> slot;
            slot.Set(split);
            m_Splits.push_back(slot);
            continue;
        }
        qkREPORT(qkERR_CORRUPT_DATA, "mshSkinMdl::Split: triangle at %u needs more than %u bones, dropped", at,
                 boneLimit);
        every = false;
    }
    return every;
}

void mshSkinMdl::ClearSplits()
{
    m_Splits.clear();
}
