// shdQKSkinning: cutting a skinned part for the card and drawing its pieces with their bone matrices.
#include "shdQKSkinning.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkProbaseScope.h"
#include "shdContext.h"
#include "shdQKInstancing.h"

#include <vector>

// Cuts a skinned mesh part into pieces small enough for the shader's bone array, then draws each
// with its own matrices. Setup runs once at load: it either fills the per-piece bone lists and
// buffers or hands the skin back to the processor. Draw walks those pieces, calling Gather to pick
// the matrices of each before sending them. One piece index addresses the bone list, skin buffer,
// geometry buffer and index buffer alike, so the caller must pass Draw the same buffer lists that
// Setup filled, empty beforehand.
shdQKSkinning::~shdQKSkinning() = default;

bool shdQKSkinning::Setup(uint32_t boneLimit, shdSkinSplitter::VertexFiller vertexFiller, const shdContext& meshPart,
                          qgVBDeclaration& declaration, qkVector<boost::shared_ptr<qgVBDx>>& vertexBuffers,
                          qkVector<boost::shared_ptr<qgIBDx>>& indexBuffers)
{
    const shdSkinSplitter* splitter = meshPart.m_SkinSplitter;
    if (meshPart.m_SkinMdl == nullptr || splitter == nullptr || meshPart.m_MeshData == nullptr)
        return false;
    // The mesh owns its skin and lets its shaders decide where it skins.
    mshSkinMdl& skin = *const_cast<mshSkinMdl*>(meshPart.m_SkinMdl);
    m_Bones.assign(boneLimit, qmMatrix());
    // Only the pointer is kept: matrices updated in place show at the next draw, and the palette
    // must outlive its use here.
    m_BoneMatrices = meshPart.m_BoneMatrices;
    if (!splitter->Split(skin, boneLimit, *meshPart.m_MeshData, meshPart.m_FirstIndex, meshPart.m_EndIndex))
    {
        // A dropped triangle would leave a hole: the whole part draws the processor's skinning instead.
        splitter->ClearPieces(skin);
        splitter->KeepOnProcessor(skin);
        m_KeptOnProcessor = true;
        // With no palette and no pieces, the owning shader falls back to drawing the whole part.
        m_BoneMatrices = nullptr;
        return false;
    }
    // This waits until the split has succeeded, so a failure leaves the layout plain, and comes
    // before the loop because the geometry buffers are created from the declaration.
    splitter->AddSkinElements(declaration, 1);
    splitter->HandToCard(skin);
    void* parameter = const_cast<qgTriMeshdata*>(meshPart.m_MeshData);
    for (uint32_t piece = 0; piece < splitter->GetPieceCount(skin); ++piece)
    {
        m_PieceBones.push_back(splitter->GetPieceBones(skin, piece));
        m_SkinBuffers.push_back(splitter->CreateSkinBuffer(skin, piece));
        vertexBuffers.push_back(splitter->CreateGeometryBuffer(skin, piece, vertexFiller, parameter, declaration, 0));
        indexBuffers.push_back(splitter->CreateIndexBuffer(skin, piece));
    }
    // Cleared last, since every call in the loop still reads the pieces from the skin.
    splitter->ClearPieces(skin);
    return true;
}

void shdQKSkinning::Gather(uint32_t piece)
{
    m_Bones.clear();
    if (m_BoneMatrices == nullptr || piece >= m_PieceBones.size())
        return;
    // A matrix's slot is its place in the piece's list: bones 7, 3, 12 fill slots 0, 1, 2. A bone
    // past the palette still takes a slot with a default matrix, so the ones after it do not
    // shift.
    for (const uint32_t bone : m_PieceBones[piece])
        m_Bones.push_back(bone < m_BoneMatrices->size() ? (*m_BoneMatrices)[bone] : qmMatrix());
}

uint32_t shdQKSkinning::Draw(const char* matrixName, pfEffect* effect,
                             const qkVector<boost::shared_ptr<qgVBDx>>& vertexBuffers,
                             const qkVector<boost::shared_ptr<qgIBDx>>& indexBuffers, qgVBDeclaration& declaration)
{
    qkPROBASE_SCOPE("shdQKSkinning::Draw");
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || effect == nullptr)
        return 0;
    std::vector<float>& floats = m_Floats;
    uint32_t drawn = 0;
    for (uint32_t piece = 0; piece < m_PieceBones.size(); ++piece)
    {
        // An incomplete piece is skipped and not counted, while the rest still draw. m_SkinBuffers
        // needs no size test because it grows together with m_PieceBones.
        if (piece >= vertexBuffers.size() || piece >= indexBuffers.size() || !vertexBuffers[piece] ||
            !indexBuffers[piece] || !m_SkinBuffers[piece])
            continue;
        Gather(piece);
        // Clearing keeps the allocated memory, so later pieces and frames can reuse it; 20 bones
        // take 320 floats.
        floats.clear();
        for (const qmMatrix& bone : m_Bones)
            floats.insert(floats.end(), bone.GetElements(), bone.GetElements() + 16);
        shdQKInstancing::SetEffectArray(*effect, matrixName, floats.data(), uint32_t(m_Bones.size()), 16,
                                        m_MatrixHandles);
        // The array changes between draws of the same pass, so it has to be committed before each
        // draw or the piece would use the previous bones.
        effect->CommitChanges();
        // The stream numbers must agree with Setup: skin elements were declared on stream 1,
        // geometry on stream 0.
        m_SkinBuffers[piece]->Activate(1);
        vertexBuffers[piece]->Activate(0);
        indexBuffers[piece]->Activate();
        engine->GetDevice().SetVertexDeclaration(declaration.GetD3DDeclaration());
        // Three indices make a triangle, so 300 indices give 100 primitives for both the draw call
        // and the counter.
        const uint32_t triangles = indexBuffers[piece]->GetCount() / 3;
        engine->GetDevice().DrawIndexedPrimitive(4, 0, 0, vertexBuffers[piece]->GetVertexCount(), 0, triangles);
        qgEngineDx::DeviceCounters& counters = engine->GetDeviceCounters();
        counters.m_Primitives += triangles;
        ++counters.m_DrawCalls;
        ++drawn;
    }
    return drawn;
}
