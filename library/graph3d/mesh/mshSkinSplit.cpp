// mshSkinSplit: accepting triangles, and the skin stream, geometry and index buffers of a split.
#include "mshSkinSplit.h"

#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qkBoost.h"

#include <algorithm>
#include <cstring>

namespace {

// Gathers triangles into one bone-limited group and turns that group into vertex and index
// buffers. Accept grows the palette, the vertex map and the index list; the Create methods only
// read them. The split vertex numbers tie the buffers together: they place each record in the skin
// stream, are handed to the geometry filler, and are what the index buffer holds. Buffers are
// sized from the group as it stands, so accept every triangle before creating them.
constexpr uint32_t SKIN_VERTEX_BYTES = 20;

} // namespace

mshSkinSplit::~mshSkinSplit() = default;

// Bones are settled for all three corners before any vertex is numbered, so a refused triangle
// leaves no vertices or indices behind. With a limit of 4 and palette {7, 9}, a triangle using
// bones 9, 3, 5, 8 finds 9, adds 3 and 5 at positions 2 and 3, then is refused at 8.
bool mshSkinSplit::Accept(const uint32_t vertices[3], const qkVector<mshInfluenceList>& influences)
{
    for (int corner = 0; corner < 3; ++corner)
    {
        for (const mshSkinInfluence& influence : influences[vertices[corner]])
        {
            if (std::find(m_Palette.begin(), m_Palette.end(), influence.m_Bone) != m_Palette.end())
                continue;
            // Tested only for a bone not yet held, so a full palette still takes triangles whose
            // bones are all in it.
            if (m_Palette.size() >= m_BoneLimit)
                return false;
            m_Palette.push_back(influence.m_Bone);
        }
    }
    for (int corner = 0; corner < 3; ++corner)
    {
        const auto found = m_VertexMap.find(vertices[corner]);
        uint32_t number = 0;
        if (found != m_VertexMap.end())
            number = found->second;
        else
        {
            // The map's size before insertion is the next free number, which keeps split numbers
            // dense from 0: source vertices 10, 12, 10 become 0, 1, 0.
            number = uint32_t(m_VertexMap.size());
            m_VertexMap.emplace(vertices[corner], number);
        }
        m_Indices.push_back(uint16_t(number));
    }
    return true;
}

void mshSkinSplit::AddSkinDeclaration(qgVBDeclaration& declaration, uint32_t stream)
{
    declaration.AddElement(stream, pfD3DDECLTYPE_D3DCOLOR, 0, pfD3DDECLUSAGE_BLENDINDICES, 0);
    declaration.AddElement(stream, pfD3DDECLTYPE_FLOAT4, 0, pfD3DDECLUSAGE_BLENDWEIGHT, 0);
}

boost::shared_ptr<qgVBDx> mshSkinSplit::CreateSkinStream(const qkVector<mshInfluenceList>& influences) const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return boost::shared_ptr<qgVBDx>();
    qgVBDeclaration declaration;
    AddSkinDeclaration(declaration, 0);
    boost::shared_ptr<qgVBDx> buffer = engine->GetVBCtrl().CreateVBFromDeclaration(
        uint32_t(m_VertexMap.size()), pfD3DUSAGE_WRITEONLY, declaration, pfD3DPT_TRIANGLELIST);
    if (!buffer)
        return buffer;
    uint8_t* memory = static_cast<uint8_t*>(buffer->GetLockedPointer());
    if (memory == nullptr)
        memory = static_cast<uint8_t*>(buffer->Lock(0, 0, 0));
    if (memory == nullptr)
        return boost::shared_ptr<qgVBDx>();
    for (const auto& [source, split] : m_VertexMap)
    {
        uint8_t bones[4] = {0, 0, 0, 0};
        float weights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const mshInfluenceList& list = influences[source];
        // Influences past the fourth are left out of the sum too, so the kept ones are scaled up:
        // 0.5, 0.2, 0.1, 0.1, 0.1 sums to 0.9 and the first becomes about 0.56.
        const size_t used = std::min<size_t>(list.size(), 4);
        float sum = 0.0f;
        for (size_t j = 0; j < used; ++j)
        {
            const auto at = std::find(m_Palette.begin(), m_Palette.end(), list[j].m_Bone);
            bones[j] = at != m_Palette.end() ? uint8_t(at - m_Palette.begin()) : uint8_t(255);
            weights[j] = list[j].m_Weight;
            sum += weights[j];
        }
        // A vertex without weight keeps its zeros rather than dividing by nothing.
        if (sum != 0.0f)
            for (float& weight : weights)
                weight /= sum;
        // The map runs in source order, so the record is placed by its split number: split vertex
        // 3 starts at byte 60, with bones in 60 to 63 and weights in 64 to 79.
        uint8_t* record = memory + size_t(split) * SKIN_VERTEX_BYTES;
        std::memcpy(record, bones, 4);
        std::memcpy(record + 4, weights, 16);
    }
    buffer->Unlock();
    return buffer;
}

boost::shared_ptr<qgVBDx> mshSkinSplit::CreateGeometryBuffer(VertexFiller filler, void* parameter,
                                                             const qgVBDeclaration& declaration, uint32_t stream) const
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || filler == nullptr)
        return boost::shared_ptr<qgVBDx>();
    boost::shared_ptr<qgVBDx> buffer = engine->GetVBCtrl().CreateVBFromDeclarationStream(
        uint32_t(m_VertexMap.size()), pfD3DUSAGE_WRITEONLY, declaration, stream, pfD3DPT_TRIANGLELIST);
    if (!buffer)
        return buffer;
    void* memory = buffer->GetLockedPointer();
    if (memory == nullptr)
        memory = buffer->Lock(0, 0, 0);
    if (memory == nullptr)
        return boost::shared_ptr<qgVBDx>();
    // The filler gets the start of the buffer and is called in ascending source order, so it must
    // find the place from the split number itself.
    for (const auto& [source, split] : m_VertexMap)
        filler(source, split, memory, parameter);
    buffer->Unlock();
    return buffer;
}

boost::shared_ptr<qgIBDx> mshSkinSplit::CreateIndexBuffer() const
{
    boost::shared_ptr<qgIBDx> buffer = qkSHARED_NEW(0, qgIBDx);
    if (!buffer->Create(uint32_t(m_Indices.size()), pfD3DUSAGE_WRITEONLY, qgIBDx::FORMAT_INDEX16))
        return boost::shared_ptr<qgIBDx>();
    void* memory = buffer->GetLockedPointer();
    if (memory == nullptr)
        memory = buffer->Lock();
    if (memory == nullptr)
        return boost::shared_ptr<qgIBDx>();
    if (!m_Indices.empty())
        std::memcpy(memory, m_Indices.data(), m_Indices.size() * 2);
    buffer->Unlock();
    return buffer;
}
