// mshMorph: morph weights and the blend of the targets into the output mesh data.
#include "mshMorph.h"

#include "mshMorphData.h"
#include "qgTriMeshdata.h"
#include "qkBoost.h"
#include "qkProbaseScope.h"

#include <algorithm>
#include <cmath>

// Blends weighted morph targets into the output copy of a mesh data. The constructor loads the
// targets and starts every weight at zero, SetWeights turns percents into factors, and Apply
// rebuilds the output from the source plus the weighted deltas. The flags of the morph data choose
// the streams that take part. SetWeights does not mark the morph dirty, so MarkDirty has to be
// called before Apply for new weights to show; mshMesh::Render does so.
template class qkSharedSlot<mshMorphData>;

namespace {

constexpr float SMALLEST_WEIGHT = 0.01f;

// Adds weight x delta over the elements both hold (their counts agree once the morph data accepted a target).
template <class T> void AddMorphDelta(qkVector<T>& out, const qkVector<T>& delta, float weight)
{
    const size_t count = std::min(out.size(), delta.size());
    // Adds in place, so targets pile up: 2 with a delta of 4 at weight 0.25 becomes 3, and the
    // next target starts from 3.
    for (size_t i = 0; i < count; ++i)
        out[i] = out[i] + delta[i] * weight;
}

// Each vector to unit length; a zero vector stays zero.
void NormalizeMorphed(qkVector<P3f>& vectors)
{
    for (P3f& v : vectors)
    {
        const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        // For (3, 4, 0) the length is 5 and the result (0.6, 0.8, 0). The test keeps a zero length
        // from dividing.
        const float scale = length > 0.0f ? 1.0f / length : 0.0f;
        v = P3f(v.x * scale, v.y * scale, v.z * scale);
    }
}

// The factor 255.99 maps 1.0 to 255 without reaching 256, which would spill into the next channel;
// 0.5 gives 127. Clamping comes first, as blended sums can leave 0 to 1.
uint32_t MorphChannel(float value)
{
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    return uint32_t(clamped * 255.99f);
}

} // namespace

mshMorph::mshMorph(const char* path) : mshDeformer(KIND_MORPH)
{
    boost::shared_ptr<mshMorphData> data = qkSHARED_NEW(23, mshMorphData);
    data->Load(path);
    m_MorphData.Set(data);
    // Sized after Load, when the target count is known. Apply uses the index of a weight as the
    // index of its target.
    m_Weights.assign(data->GetTargetCount(), 0.0f);
}

mshMorph::~mshMorph() = default;

uint32_t mshMorph::GetTargetCount() const
{
    return m_MorphData.Get()->GetTargetCount();
}

const qkString& mshMorph::GetTargetName(uint32_t i) const
{
    return m_MorphData.Get()->GetTargetName(i);
}

void mshMorph::SetWeights(const qkVector<float>* percents)
{
    if (percents == nullptr)
        return;
    // Surplus percents are ignored, and targets beyond a short list keep their earlier weights.
    const size_t count = std::min(percents->size(), m_Weights.size());
    // 50 becomes 0.5. Nothing is clamped, so 150 gives 1.5 and overshoots the target.
    for (size_t i = 0; i < count; ++i)
        m_Weights[i] = (*percents)[i] * 0.01f;
}

void mshMorph::Apply()
{
    if (!m_Dirty)
        return;
    m_Dirty = false;
    qkPROBASE_SCOPE("mshMorph::Apply");
    const mshMorphData& data = *m_MorphData.Get();
    const qgTriMeshdata* source = m_Source.Get().get();
    qgTriMeshdata* output = m_Output.Get().get();
    if (source == nullptr || output == nullptr)
        return;
    const bool* flags = data.m_Flags;
    // Each flagged stream starts again from the source; otherwise the deltas of earlier calls
    // would add up. Streams without a flag keep the copy made by SetSource.
    if (flags[mshMorphData::STREAM_POSITIONS])
        output->m_Positions = source->m_Positions;
    if (flags[mshMorphData::STREAM_NORMALS])
        output->m_Normals = source->m_Normals;
    if (flags[mshMorphData::STREAM_BINORMALS])
        output->m_Binormals = source->m_Binormals;
    if (flags[mshMorphData::STREAM_TANGENTS])
        output->m_Tangents = source->m_Tangents;
    if (flags[mshMorphData::STREAM_TEXTURE0])
        output->m_TexCoords[0] = source->m_TexCoords[0];
    if (flags[mshMorphData::STREAM_TEXTURE1])
        output->m_TexCoords[1] = source->m_TexCoords[1];
    // Colours are summed as floats, starting from the morph data's own base colours and not from
    // the packed colours of the source.
    if (flags[mshMorphData::STREAM_COLORS])
        m_ColorSums = data.m_BaseColors;
    for (uint32_t k = 0; k < m_Weights.size(); ++k)
    {
        const float weight = m_Weights[k];
        // Written as a negated comparison so that a NaN weight is skipped too, along with negative
        // ones and those below one percent.
        if (!(weight >= SMALLEST_WEIGHT) || !data.IsTargetAccepted(k))
            continue;
        const qgTriMeshdata& delta = data.m_Targets[k];
        if (flags[mshMorphData::STREAM_POSITIONS])
            AddMorphDelta(output->m_Positions, delta.m_Positions, weight);
        if (flags[mshMorphData::STREAM_NORMALS])
            AddMorphDelta(output->m_Normals, delta.m_Normals, weight);
        if (flags[mshMorphData::STREAM_BINORMALS])
            AddMorphDelta(output->m_Binormals, delta.m_Binormals, weight);
        if (flags[mshMorphData::STREAM_TANGENTS])
            AddMorphDelta(output->m_Tangents, delta.m_Tangents, weight);
        if (flags[mshMorphData::STREAM_TEXTURE0])
            AddMorphDelta(output->m_TexCoords[0], delta.m_TexCoords[0], weight);
        if (flags[mshMorphData::STREAM_TEXTURE1])
            AddMorphDelta(output->m_TexCoords[1], delta.m_TexCoords[1], weight);
        if (flags[mshMorphData::STREAM_COLORS])
            AddMorphDelta(m_ColorSums, data.m_ColorDeltas[k], weight);
    }
    // Adding deltas changes the length of direction vectors, so they are scaled back once all
    // targets are in.
    if (flags[mshMorphData::STREAM_NORMALS])
        NormalizeMorphed(output->m_Normals);
    if (flags[mshMorphData::STREAM_BINORMALS])
        NormalizeMorphed(output->m_Binormals);
    if (flags[mshMorphData::STREAM_TANGENTS])
        NormalizeMorphed(output->m_Tangents);
    if (flags[mshMorphData::STREAM_COLORS])
    {
        output->m_Colors.resize(m_ColorSums.size());
        for (size_t v = 0; v < m_ColorSums.size(); ++v)
        {
            const P4f& c = m_ColorSums[v];
            // Packs w into the top byte, then x, y and z: x 1, y 0.5, z 0, w 1 gives 0xFFFF7F00.
            output->m_Colors[v] =
                MorphChannel(c.w) << 24 | MorphChannel(c.x) << 16 | MorphChannel(c.y) << 8 | MorphChannel(c.z);
        }
    }
}
