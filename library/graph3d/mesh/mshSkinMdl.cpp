// mshSkinMdl: the skin model file, skinning on the processor and the cut into splits.
#include "mshSkinMdl.h"

#include "mshArrayIO.h"
#include "mshSkinSplit.h"
#include "qgEngineDx.h"
#include "qgTriMeshdata.h"
#include "qkBoost.h"
#include "qkProbaseScope.h"

#include <cmath>

namespace {

// Reads and writes the skin, deforms the source mesh into the output mesh and cuts triangles into
// bone-limited splits. Apply does not walk the influence lists themselves but flat arrays that
// BuildFlatInfluences makes from them, and m_FlatValid tells whether those still match. The
// influences' matrix pointers must have been set by a skin instance before the flat arrays are
// built, since influences without one are left out. Split needs only the lists and the mesh's
// indices, and works independently of Apply.
const char* const s_SkinSource = "mshSkinMdl";
// The first pixel shader version that feeds binormals and tangents: above 1.0.
constexpr uint32_t PIXEL_SHADER_1_0 = 0xFFFF0100u;
// The bytes of a bone (its smallest name and its matrix) and of an influence in the file.
constexpr uint32_t BONE_BYTES = 5 + 64;
// Four bytes of bone number, four of weight and twelve of offset; the matrix pointer is not in the
// file.
constexpr uint32_t INFLUENCE_BYTES = 20;

// The file holds the bone number before the weight, the reverse of the struct's order, so the
// fields go one by one.
bool SerializeInfluence(qkStreamIO& stream, mshSkinInfluence& influence)
{
    return stream.Serialize32(&influence.m_Bone) == 1 && stream.Serialize32(&influence.m_Weight) == 1 &&
           stream.Serialize(&influence.m_Offset, 4, 3) == 3;
}

// The vector times the upper 3 x 3 of the matrix, normalised (a zero vector stays zero).
inline P3f TurnAndNormalize(const P3f& d, const float* m)
{
    // Points are row vectors here: each result takes one column of the matrix. Elements 12 to 14,
    // the translation, are left out because a direction must not move.
    const float x = d.x * m[0] + d.y * m[4] + d.z * m[8];
    const float y = d.x * m[1] + d.y * m[5] + d.z * m[9];
    const float z = d.x * m[2] + d.y * m[6] + d.z * m[10];
    const float length = std::sqrt(x * x + y * y + z * z);
    // Written as a negation so that a NaN length also takes this way out, before the division.
    if (!(length > 0.0f))
        return P3f();
    const float scale = 1.0f / length;
    return P3f(x * scale, y * scale, z * scale);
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
    // The flat arrays describe the lists about to be replaced, so they are marked stale before
    // anything is read, whether or not the read succeeds.
    m_FlatValid = false;
    // The 0 is only a placeholder; the body overwrites it with the file's version. Bone numbers
    // are checked once the whole body is in.
    if (SerializeBody(stream, 0) && BonesInRange())
        return true;
    qkREPORT(qkERR_CORRUPT_DATA, "mshSkinMdl: the skin model is cut short or damaged, refused");
    m_BindMatrix = qmMatrix();
    m_Bones.clear();
    m_Influences.clear();
    return false;
}

// One routine serves both directions, so the layout is stated once. When reading, the counts come
// from the file and the vectors are resized to them; when writing, they come from the vectors.
// Either way the loops then run over the vectors.
bool mshSkinMdl::SerializeBody(qkStreamIO& stream, uint32_t version)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (stream.Serialize32(&version) != 1)
        return false;
    // Tests the version just read or written. The extra byte is written as zero and its value is
    // ignored on reading.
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
        // Checked before the resize, so that a damaged count is refused rather than turned into a
        // huge allocation.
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
        // Even an empty list takes four bytes in the file, its own count, which makes 4 the
        // smallest size per vertex.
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

// Stops at the first bad number, so one damaged file gives one report from here.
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
    // Cleared before the checks below, so a skin without meshes or with a bad count is not tried
    // again until it is marked dirty once more.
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
        // The flag holds back repeated reports while the mismatch lasts. A later successful check
        // resets it, so a new mismatch is reported again.
        if (!m_Refused)
            qkREPORT(qkERR_CORRUPT_DATA, "mshSkinMdl: %u influence lists for %u vertices, the mesh is not skinned",
                     uint32_t(vertices), uint32_t(source->m_Positions.size()));
        m_Refused = true;
        return;
    }
    m_Refused = false;
    const qgEngineDx* engine = qgEngineDx::Get();
    // The normals are optional: they are turned only if both meshes have one per vertex, because
    // the loop indexes them by vertex with no further check.
    const bool normals = source->m_Normals.size() == vertices && output->m_Normals.size() == vertices;
    const bool extra = engine != nullptr && engine->GetPixelShaderVersion() > PIXEL_SHADER_1_0 &&
                       !output->m_Binormals.empty() && !output->m_Tangents.empty() &&
                       source->m_Binormals.size() == vertices && source->m_Tangents.size() == vertices &&
                       output->m_Binormals.size() == vertices && output->m_Tangents.size() == vertices;
    if (!m_FlatValid)
        BuildFlatInfluences();
    P3f* outPositions = output->m_Positions.data();
    const P3f* inPositions = source->m_Positions.data();
    // These raw pointers hold through the loop because nothing in it resizes a vector.
    const float* const* matrices = m_FlatMatrices.data();
    const float* weights = m_FlatWeights.data();
    const uint32_t* starts = m_FlatStart.data();
    const float* const* turns = m_Turns.data();
    const P3f* inNormals = source->m_Normals.data();
    P3f* outNormals = output->m_Normals.data();
    for (size_t v = 0; v < vertices; ++v)
    {
        const P3f p = inPositions[v];
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        // The blend reads each bone matrix through the influence's pointer, with no lookup by bone number.
        const uint32_t first = starts[v];
        // The start array has one entry more than there are vertices, so this is valid for the
        // last one too. Vertices with 2 and 4 influences give starts 0, 2, 6, and the second
        // covers entries 2 to 5.
        const uint32_t end = starts[v + 1];
        const auto blend = [&](uint32_t k) {
            const float* m = matrices[k];
            // Weights are used as stored, without being brought to a sum of 1. Two bones that put
            // the point at x 2 and x 4, each with weight 0.5, give x 3.
            const float w = weights[k];
            x += (p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12]) * w;
            y += (p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13]) * w;
            z += (p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]) * w;
        };
        // Four influences, the common case, unrolled; the same sums in the same order as the loop.
        if (end - first == 4)
        {
            blend(first);
            blend(first + 1);
            blend(first + 2);
            blend(first + 3);
        }
        else
            for (uint32_t k = first; k < end; ++k)
                blend(k);
        outPositions[v] = P3f(x, y, z);
        // Only the first influence turns the normals; a vertex without influences keeps its normal.
        const float* turn = turns[v];
        if (turn == nullptr)
            continue;
        if (normals)
            outNormals[v] = TurnAndNormalize(inNormals[v], turn);
        if (extra)
        {
            output->m_Binormals[v] = TurnAndNormalize(source->m_Binormals[v], turn);
            output->m_Tangents[v] = TurnAndNormalize(source->m_Tangents[v], turn);
        }
    }
}

// Stores pointers to the matrix elements, not copies, and Apply reuses them from call to call. A
// palette whose storage moves therefore needs the influences pointed again and this rebuilt; going
// through the non-const GetInfluences marks that.
void mshSkinMdl::BuildFlatInfluences()
{
    m_FlatMatrices.clear();
    m_FlatWeights.clear();
    m_FlatStart.resize(m_Influences.size() + 1);
    m_Turns.assign(m_Influences.size(), nullptr);
    for (size_t v = 0; v < m_Influences.size(); ++v)
    {
        m_FlatStart[v] = uint32_t(m_FlatMatrices.size());
        const mshInfluenceList& list = m_Influences[v];
        // Only the first list entry counts: if it has no matrix the vertex gets no turn, even when
        // later influences still blend its position.
        if (!list.empty() && list[0].m_BoneMatrix != nullptr)
            m_Turns[v] = list[0].m_BoneMatrix->GetElements();
        // Influences not pointed at a palette yet take no part, as in the lists.
        for (const mshSkinInfluence& influence : list)
        {
            if (influence.m_BoneMatrix == nullptr)
                continue;
            m_FlatMatrices.push_back(influence.m_BoneMatrix->GetElements());
            m_FlatWeights.push_back(influence.m_Weight);
        }
    }
    // The closing entry, which ends the last vertex's range.
    m_FlatStart[m_Influences.size()] = uint32_t(m_FlatMatrices.size());
    m_FlatValid = true;
}

bool mshSkinMdl::Split(uint32_t boneLimit, const qgTriMeshdata& meshData, uint32_t first, uint32_t end)
{
    qkPROBASE_SCOPE("mshSkinMdl::Split");
    const qkVector<uint16_t>& indices = meshData.m_Indices;
    if (end > indices.size())
        end = uint32_t(indices.size());
    bool every = true;
    // The sum is made in 64 bits so that it cannot wrap near the top of the 32-bit range. One or
    // two indices left at the end are ignored: with first 0 and end 8, triangles at 0 and 3 are
    // taken, and 6 + 3 exceeds 8.
    for (uint32_t at = first; uint64_t(at) + 3 <= end; at += 3)
    {
        const uint32_t triangle[3] = {indices[at], indices[at + 1], indices[at + 2]};
        // Checked before any split sees the triangle, since its vertex numbers refer to the
        // influence lists handed over with it.
        if (triangle[0] >= m_Influences.size() || triangle[1] >= m_Influences.size() ||
            triangle[2] >= m_Influences.size())
        {
            qkREPORT(qkERR_CORRUPT_DATA, "mshSkinMdl::Split: triangle at %u names a vertex without influences", at);
            every = false;
            continue;
        }
        bool taken = false;
        // First fit: the splits are tried in the order they were made, so the result depends on
        // the triangle order. Splits from earlier calls are tried as well, each with the bone
        // limit it was given then.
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
        // The limit must be set before the split is offered its first triangle. The split joins
        // the list only if it accepts, so a refused one is released at the end of this pass.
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

// Split only appends, so a cut that is to start afresh needs this call first; otherwise its
// triangles may land in splits left from an earlier range.
void mshSkinMdl::ClearSplits()
{
    m_Splits.clear();
}
