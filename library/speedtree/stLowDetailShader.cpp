// stLowDetailShader: the billboard buffers of forty trees, the batches and their effect parameters.
#include "stLowDetailShader.h"

#include "pfEffect.h"
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgShadowMapCtrl.h"
#include "qgTextureDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "shdPass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// One billboard vertex: position, normal, texture coordinates, the tree's number in the batch in all four
// bytes of a colour read as blend indices.
struct BillboardVertex
{
    float m_Position[3];
    float m_Normal[3];
    float m_Tex[2];
    uint32_t m_Tree;
};
// Three floats of position, three of normal, two of texture and one packed integer make 12 + 12 +
// 8 + 4 = 36 bytes. The buffer is filled by raw copies at multiples of this size, so padding here
// would shift every vertex after the first.
static_assert(sizeof(BillboardVertex) == 36, "a billboard vertex is 36 bytes");

// A corner has no normal of its own: the four corners of a quad share the entry of s_Normals with
// the quad's index.
struct Corner
{
    float x, y, z, u, v;
};

// Quads A (plane y = 0), B (plane x = 0) and C (plane z = 0.5) in object units, with their normals: the
// top-left, top-right and bottom-left quarters of the low-detail texture.
const Corner s_Quads[3][4] = {
    {{-0.5f, 0, 1, 0, 0}, {0.5f, 0, 1, 0.5f, 0}, {0.5f, 0, 0, 0.5f, 0.5f}, {-0.5f, 0, 0, 0, 0.5f}},
    {{0, -0.5f, 1, 0.5f, 0}, {0, 0.5f, 1, 1, 0}, {0, 0.5f, 0, 1, 0.5f}, {0, -0.5f, 0, 0.5f, 0.5f}},
    {{-0.5f, 0.5f, 0.5f, 0, 0.5f},
     {0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
     {0.5f, -0.5f, 0.5f, 0.5f, 1},
     {-0.5f, -0.5f, 0.5f, 0, 1}},
};
const float s_Normals[3][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};

} // namespace

stLowDetailShader::stLowDetailShader() = default;

stLowDetailShader::~stLowDetailShader()
{
    // The vertex buffers go back through the engine's controller, so without an engine the loop is
    // skipped. Empty entries are passed over.
    if (qgEngineDx* engine = qgEngineDx::Get())
        for (const auto& vb : GetVertexBuffers())
            if (vb)
                engine->GetVBCtrl().Destroy(vb);
}

// The order matters: the declaration must be complete before CreateBuffers, which creates the
// vertex buffers from it, and FindHandles can look names up only after the effect is loaded. The
// result speaks for the effect alone; the pass and the buffers are added either way.
bool stLowDetailShader::Load()
{
    qkPROBASE_SCOPE("stLowDetailShader::Load");
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    pass->SetRenderState(27, 0); // no blending
    pass->SetRenderState(15, 1); // alpha test
    pass->SetRenderState(25, 7); // greater or equal
    // With the two states above, a pixel of alpha 8 is kept and one of alpha 7 is dropped, which
    // cuts out the foliage without blending.
    pass->SetRenderState(24, 8); // alpha reference
    // Each quad is a single sheet with one winding, so culling would make it vanish when seen from
    // behind.
    pass->SetRenderState(22, 1); // no culling
    for (uint32_t sampler = 0; sampler < 2; ++sampler)
    {
        // The quads' coordinates reach 0 and 1 at the texture's borders; wrapping would let
        // filtering bring in texels from the opposite edge. Both samplers need it, one for each
        // low-detail texture.
        pass->SetSamplerState(sampler, 1, 3); // clamp in U
        pass->SetSamplerState(sampler, 2, 3); // and V
    }
    AddPass(pass);
    SetPassMask(0x0FFFFFFFu);
    qgVBDeclaration& declaration = shdShader::GetDeclaration();
    // Emptied first, so that a repeated Load does not add the elements twice. The elements then
    // follow the member order of BillboardVertex and must change together with it.
    declaration.Reset();
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_NORMAL);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 0);
    declaration.Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_BLENDINDICES);
    CreateBuffers();
    const bool loaded = shdFXShader::Load(GetEffectPath().c_str(), shdFXDefines(), 0);
    FindHandles();
    return loaded;
}

// The path is a static inside the function, built at the first call, so it is ready even when
// another file's static initialiser sets it.
static qkString& EffectPathOf()
{
    static qkString s_Path(stLowDetailShader::EffectFile);
    return s_Path;
}

void stLowDetailShader::SetEffectPath(const qkString& path)
{
    // An empty path restores the default. The value is read in Load, so a shader that is already
    // loaded keeps its effect until it is loaded again.
    EffectPathOf() = path.IsEmpty() ? qkString(EffectFile) : path;
}

const qkString& stLowDetailShader::GetEffectPath()
{
    return EffectPathOf();
}

void stLowDetailShader::FindHandles()
{
    pfEffect* effect = GetEffect();
    // The names stand in the order of the enum Handle, because name i fills m_Handles[i]: index 5
    // is "Tsm" in both. A new parameter needs the same place in each.
    static const char* const s_Names[HandleCount] = {"WorldViewProj", "BlendFactor", "EyePos",        "EyeDir",
                                                     "AtiShadowBias", "Tsm",         "LowDetailTex0", "LowDetailTex1"};
    for (uint32_t i = 0; i < HandleCount; ++i)
        m_Handles[i] = effect != nullptr ? effect->GetParameterByName(nullptr, s_Names[i]) : nullptr;
    for (uint32_t i = 0; i < BatchSize; ++i)
    {
        // The longest name written is "SizeArray[39]", 13 characters and the terminator, so 24
        // bytes are enough.
        char name[24];
        std::snprintf(name, sizeof(name), "PosArray[%u]", i);
        m_PosHandles[i] = effect != nullptr ? effect->GetParameterByName(nullptr, name) : nullptr;
        std::snprintf(name, sizeof(name), "SizeArray[%u]", i);
        m_SizeHandles[i] = effect != nullptr ? effect->GetParameterByName(nullptr, name) : nullptr;
    }
}

void stLowDetailShader::InitTechnique()
{
    SetTechniqueHandle(GetEffect() != nullptr ? GetEffect()->GetTechniqueByName("t0") : nullptr);
}

void stLowDetailShader::CreateBuffers()
{
    // Three quads come first because Draw picks a pair by position in the lists: 0 for three
    // quads, 1 for two.
    BuildBillboardBuffers(true);
    BuildBillboardBuffers(false);
}

void stLowDetailShader::BuildBillboardBuffers(bool threeQuads)
{
    // Three quads take 12 vertices and 18 indices a tree, 480 and 720 for the batch; two quads
    // take 8 and 12, 320 and 480 for the batch.
    const uint32_t quads = threeQuads ? 3 : 2;
    const uint32_t vertices = 4 * quads, indices = 6 * quads;
    const size_t vbBefore = GetVertexBuffers().size(), ibBefore = GetIndexBuffers().size();
    CreateVB(vertices, BatchSize, pfD3DUSAGE_WRITEONLY, shdShader::GetDeclaration(), pfD3DPT_TRIANGLELIST);
    CreateIB(indices, BatchSize, pfD3DUSAGE_WRITEONLY, qgIBDx::FORMAT_INDEX16);
    // A list that has not grown means no buffer was added, and back() would then give an earlier
    // buffer or read an empty list.
    if (GetVertexBuffers().size() == vbBefore || GetIndexBuffers().size() == ibBefore)
        return;
    qgVBDx& vb = *GetVertexBuffers().back();
    qgIBDx& ib = *GetIndexBuffers().back();
    if (vb.Lock(0, vertices * BatchSize, 0) != nullptr)
        if (uint8_t* bytes = vb.GetLockedVertices(0, vertices * BatchSize))
            for (uint32_t tree = 0; tree < BatchSize; ++tree)
                for (uint32_t q = 0; q < quads; ++q)
                    for (uint32_t c = 0; c < 4; ++c)
                    {
                        const Corner& k = s_Quads[q][c];
                        // The multiplication repeats the tree's number in each byte: tree 39
                        // (0x27) becomes 0x27272727. The shader therefore reads the same index
                        // from whichever colour channel it takes.
                        const BillboardVertex v = {{k.x, k.y, k.z},
                                                   {s_Normals[q][0], s_Normals[q][1], s_Normals[q][2]},
                                                   {k.u, k.v},
                                                   tree * 0x01010101u};
                        // Vertices are ordered by tree, quad and corner: with three quads, tree 1,
                        // quad 2, corner 3 is vertex 12 + 8 + 3 = 23, at byte 828.
                        std::memcpy(bytes + size_t(tree * vertices + q * 4 + c) * sizeof(v), &v, sizeof(v));
                    }
    vb.Unlock();
    if (ib.Lock() != nullptr)
    {
        uint32_t at = 0;
        for (uint32_t tree = 0; tree < BatchSize; ++tree)
            for (uint32_t q = 0; q < quads; ++q)
            {
                // The quad's first vertex; its two triangles share the diagonal from corner 0 to
                // corner 2. With three quads, tree 1, quad 2 starts at 20 and gives 20, 21, 22,
                // 20, 22, 23. The highest index, 479, fits 16 bits.
                const uint32_t b = q * 4 + tree * vertices;
                for (uint32_t i : {b, b + 1, b + 2, b, b + 2, b + 3})
                    ib.SetIndex(at++, i);
            }
        ib.Unlock();
    }
}

// Call it once the positions and sizes are filled, then call RenderNextBatch as many times as the
// result says. Without an engine or an effect the result is 0 and nothing has begun.
uint32_t stLowDetailShader::BeginBatches(bool shadowPass)
{
    qgEngineDx* engine = qgEngineDx::Get();
    pfEffect* effect = GetEffect();
    m_BatchStart = 0;
    m_BatchCount = 0;
    if (engine == nullptr || effect == nullptr)
        return 0;
    const char* technique = !shadowPass ? "t0" : engine->GetShadowMapCtrl().IsRenderPath0() ? "ATIShadow" : "NVShadow";
    SetTechniqueHandle(effect->GetTechniqueByName(technique));
    Begin(nullptr);
    for (uint32_t stage = 0; stage < 2; ++stage)
        if (m_LowDetailTextures[stage])
            m_LowDetailTextures[stage]->Activate(stage);
    // The effect's passes set their texture parameters on the stages: a model with one set blends it with itself.
    const qgTextureDx* first = m_LowDetailTextures[0] ? m_LowDetailTextures[0].get() : m_LowDetailTextures[1].get();
    const qgTextureDx* second = m_LowDetailTextures[1] ? m_LowDetailTextures[1].get() : first;
    if (first != nullptr)
    {
        SetTexture(m_Handles[LowDetailTex0], first);
        SetTexture(m_Handles[LowDetailTex1], second);
    }
    // The product is brought up to date with the transforms first.
    engine->GetWorldViewProj();
    // The matrix holds view and projection only; a tree's place in the world comes from its entry
    // in "PosArray".
    SetMatrix(m_Handles[WorldViewProj], engine->GetViewProjMatrix().GetElements());
    SetFloat(m_Handles[BlendFactor], m_BlendFactor);
    const float* eye = engine->GetEyePosition();
    SetVector(m_Handles[EyePos], eye[0], eye[1], eye[2], 1.0f);
    const float* camera = engine->GetInverseViewMatrix().GetElements();
    // The third row of the inverse view is the camera's z axis in world space. It is scaled to
    // length 1, and a zero row is left alone to avoid dividing by zero.
    float dir[3] = {camera[8], camera[9], camera[10]};
    const float length = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    if (length > 0.0f)
        for (float& d : dir)
            d /= length;
    SetVector(m_Handles[EyeDir], dir[0], dir[1], dir[2], 0.0f);
    SetFloat(m_Handles[AtiShadowBias], engine->GetShadowMapCtrl().GetDistanceBias());
    // Rounded up, so a part batch counts: 80 trees give 2, 81 give 3 and none give 0.
    return uint32_t((m_Positions.size() + BatchSize - 1) / BatchSize);
}

bool stLowDetailShader::RenderNextBatch(uint32_t)
{
    // With 90 trees the calls take 40, 40 and 10. Past the end the count is 0, and Draw returns
    // without drawing.
    const uint32_t left = m_BatchStart < m_Positions.size() ? uint32_t(m_Positions.size()) - m_BatchStart : 0u;
    m_BatchCount = std::min(BatchSize, left);
    const bool drawn = RenderPass(0);
    // Moved on only after the pass, since ActivateParameters reads its entries from m_BatchStart.
    m_BatchStart += m_BatchCount;
    return drawn;
}

void stLowDetailShader::ActivateParameters(uint32_t)
{
    qkPROBASE_SCOPE("ActivateParameters");
    pfEffect* effect = GetEffect();
    if (effect == nullptr)
        return;
    if (m_HasShadowTextureMatrix)
        SetMatrix(m_Handles[Tsm], m_ShadowTextureMatrix);
    qkPROBASE_SCOPE("SetVectorArray");
    for (uint32_t i = 0; i < m_BatchCount && m_BatchStart + i < m_Positions.size(); ++i)
    {
        // Entry i of the batch goes to array element i, the number stored in that tree's vertices.
        // Where the size list is shorter than the positions, the element keeps its previous value.
        if (m_PosHandles[i] != nullptr)
            effect->SetVector(m_PosHandles[i], m_Positions[m_BatchStart + i].data());
        if (m_SizeHandles[i] != nullptr && m_BatchStart + i < m_Sizes.size())
            effect->SetVector(m_SizeHandles[i], m_Sizes[m_BatchStart + i].data());
    }
}

void stLowDetailShader::Draw(uint32_t) const
{
    qgEngineDx* engine = qgEngineDx::Get();
    const size_t pair = m_ThreeQuads ? 0 : 1;
    if (engine == nullptr || m_BatchCount == 0 || GetVertexBuffers().size() <= pair || GetIndexBuffers().size() <= pair)
        return;
    // Trees lie in the buffers in batch order, so a short batch draws just the front part: 10
    // trees of three quads use 120 vertices and 60 triangles.
    const uint32_t vertices = m_ThreeQuads ? 12 : 8, triangles = m_ThreeQuads ? 6 : 4;
    GetVertexBuffers()[pair]->Activate(0);
    GetIndexBuffers()[pair]->Activate();
    engine->DrawIndexedPrimitive(0, 0, m_BatchCount * vertices, 0, m_BatchCount * triangles, pfD3DPT_TRIANGLELIST);
}
