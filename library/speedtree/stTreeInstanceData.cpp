// stTreeInstanceData: the buffers of a tree model built from the runtime's geometry, and its level queries.
#include "stTreeInstanceData.h"

#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "pfTreeRuntime.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkFileSystem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "stCompositeTextureLoader.h"

#include <algorithm>
#include <cstring>

namespace {

// One vertex of every part: position, normal, texture coordinates 0, 1 and 2.
struct TreeVertex
{
    float m_Position[3];
    float m_Normal[3];
    float m_Tex0[2];
    float m_Tex1[2];
    float m_Tex2[2];
};
static_assert(sizeof(TreeVertex) == 48, "the tree vertex is 48 bytes");

// The first three floats hold the minimum and the last three the maximum. The box has to start
// inverted, as m_FoliageBox does, so that the first point sets both halves: (1, 2, 3) gives {1, 2,
// 3, 1, 2, 3}, and (0, 5, 3) after it gives {0, 2, 3, 1, 5, 3}. A box that gets no point stays
// inverted.
void Widen(float box[6], const float* p)
{
    for (int a = 0; a < 3; ++a)
    {
        box[a] = std::min(box[a], p[a]);
        box[3 + a] = std::max(box[3 + a], p[a]);
    }
}

// The Direct3D encoding of pixel shader 1.1: 0xFFFF in the high word, then the major and the minor
// version byte. Versions in this form can be compared as plain numbers.
constexpr uint32_t PixelShader11 = 0xFFFF0101u;
constexpr uint32_t RenderStateAlphaRef = 24;
// The two triangles of a leaf quad, 0-1-2 and 0-2-3, as six corner numbers. Leaves are drawn as a
// triangle list without indices, so corners 0 and 2 are stored twice.
const int s_Corners[6] = {0, 1, 2, 0, 2, 3};

// Needs an engine. This one test picks the leaf path: when true, the leaf buffers are written once
// at load and the corner table goes to the constants; when false, RenderLeaves refills them
// through FillLeafVertices.
bool HasPixelShaders()
{
    return qgEngineDx::Get()->GetPixelShaderVersion() >= PixelShader11;
}

void VertexConstant(uint32_t reg, float x, float y, float z, float w)
{
    const float v[4] = {x, y, z, w};
    qgEngineDx::Get()->GetDevice().SetShaderConstantF(false, reg, v, 1);
}

// Packs the material into 17 consecutive floats in the order of D3DMATERIAL9: diffuse, ambient,
// specular, emissive, power. The order of the copies is the layout, so it must not change.
void DeviceMaterial(const stTreeInstanceData::Material& m)
{
    float all[17];
    std::memcpy(all, m.m_Diffuse, 16);
    std::memcpy(all + 4, m.m_Ambient, 16);
    std::memcpy(all + 8, m.m_Specular, 16);
    std::memcpy(all + 12, m.m_Emissive, 16);
    all[16] = m.m_Power;
    qgEngineDx::Get()->SetMaterial(all);
}

// Takes floats 0 to 2 as diffuse, 6 to 8 as specular and 12 as power, and sets both alphas to 1.
// Ambient and emissive are not written, so they keep the defaults of Material: ones and zeros.
void ReadMaterial(const float* m, stTreeInstanceData::Material& out)
{
    out.m_Diffuse[0] = m[0], out.m_Diffuse[1] = m[1], out.m_Diffuse[2] = m[2], out.m_Diffuse[3] = 1.0f;
    out.m_Specular[0] = m[6], out.m_Specular[1] = m[7], out.m_Specular[2] = m[8], out.m_Specular[3] = 1.0f;
    out.m_Power = m[12];
}

} // namespace

stTreeInstanceData::stTreeInstanceData() = default;

stTreeInstanceData::~stTreeInstanceData()
{
    ReleaseBuffers();
}

// The order of the elements must follow TreeVertex, since no offsets are given: position at byte
// 0, normal at 12, and the texture pairs at 24, 32 and 40, which makes 48 bytes. Reset comes first
// because m_Declaration can be built more than once.
void stTreeInstanceData::BuildDeclaration(qgVBDeclaration& declaration)
{
    declaration.Reset();
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_NORMAL);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 0);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 1);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 2);
}

void stTreeInstanceData::Init(pfTreeRuntime& runtime, stCtrl* ctrl, const qkString& fileName, const qkString& folder,
                              const qkString& silhouettePath, const int32_t silhouetteSize[2])
{
    m_Ctrl = ctrl;
    qkRemoveExtension(m_ModelTitle, fileName);
    runtime.GetBoundingBox(m_BoundingBox);
    pfTreeRuntime::STextures textures;
    runtime.GetTextures(textures);
    // The level is set before the counts and the geometry are asked for, and the runtime is left
    // at it when Init returns.
    runtime.SetLodLevel(1.0f);
    // The three flags are set before a buffer is built, because BuildIndexedBuffers reads
    // m_HasBranches when it builds the fronds.
    m_HasBranches = runtime.GetBranchTriangleCount(-1.0f) != 0;
    m_HasFronds = runtime.GetFrondTriangleCount(-1.0f) != 0;
    m_HasLeaves = runtime.GetLeafTriangleCount(-1.0f) != 0;
    if (m_HasBranches)
        BuildIndexedBuffers(runtime, 0);
    if (m_HasFronds)
        BuildIndexedBuffers(runtime, 1);
    if (m_HasLeaves)
        BuildLeafBuffers(runtime);
    ReadMaterial(runtime.GetBranchMaterial(), m_BranchMaterial);
    ReadMaterial(runtime.GetLeafMaterial(), m_LeafMaterial);
    ReadMaterial(runtime.GetFrondMaterial(), m_FrondMaterial);
    if (textures.m_BranchTextureFilename[0] != '\0' && qgEngineDx::Get() != nullptr)
    {
        // The name is appended to the folder with no separator between them, so the folder must
        // end with its own.
        qkString bark = folder;
        bark.Append(textures.m_BranchTextureFilename);
        qgEngineDx::Get()->GetTextureCtrl().LoadTexture(m_BranchTexture, bark, 0);
    }
    if (!silhouettePath.IsEmpty() && qgEngineDx::Get() != nullptr && qkFileExists(silhouettePath, true))
        m_SilhouetteTexture = stCompositeTextureLoader::LoadSilhouette(silhouettePath, silhouetteSize);
}

// Part 0 is the branches and any other value the fronds. The part's buffers are stored in the
// members only after both have been made, so a return on the way leaves them null and the Begin
// and Render methods pass over the part.
void stTreeInstanceData::BuildIndexedBuffers(pfTreeRuntime& runtime, int part)
{
    pfTreeRuntime::SGeometry g;
    const uint32_t mask = part == 0 ? pfTreeRuntime::BranchGeometry : pfTreeRuntime::FrondGeometry;
    runtime.GetGeometry(g, mask, 0, 0, -1);
    const pfTreeRuntime::SIndexed& s = part == 0 ? g.m_Branches : g.m_Fronds;
    const uint32_t n = s.m_VertexCount;
    if (n < 2 || s.m_StripCount == 0)
        return;
    // Branches and fronds share m_Declaration. The fronds build it only when no branch buffer was
    // made from it before.
    if (part == 0 || !m_HasBranches || m_BranchVB == nullptr)
        BuildDeclaration(m_Declaration);
    // Without an engine there are no banks to make buffers in: the tree keeps its boxes and levels, which the
    // statistics and the culling read, and draws nothing.
    qgEngineDx* engine = qgEngineDx::Get();
    VertexBuffer vb;
    if (engine != nullptr)
    {
        vb = engine->GetVBCtrl().CreateVBFromDeclaration(n, pfD3DUSAGE_WRITEONLY, m_Declaration, pfD3DPT_TRIANGLESTRIP);
        if (vb == nullptr)
            return;
    }
    // With no engine the pointer is null, but the loop still runs, because the frond vertices have
    // to widen the foliage box.
    uint8_t* bytes = vb != nullptr ? vb->GetLockedVertices(0, n) : nullptr;
    for (uint32_t v = 0; v < n; ++v)
    {
        TreeVertex t;
        std::memcpy(t.m_Position, s.m_Coords + 3 * v, 12);
        std::memcpy(t.m_Normal, s.m_Normals + 3 * v, 12);
        std::memcpy(t.m_Tex0, s.m_TexCoords0 + 2 * v, 8);
        // The wind matrix number is stored times four, so matrix 3 becomes 12. The leaf vertices
        // use the same scale, and the weight goes beside it.
        t.m_Tex1[0] = float(s.m_WindMatrixIndices[v]) * 4.0f;
        t.m_Tex1[1] = s.m_WindWeights[v];
        std::memcpy(t.m_Tex2, s.m_TexCoords1 + 2 * v, 8);
        if (bytes != nullptr)
            std::memcpy(bytes + size_t(v) * sizeof(TreeVertex), &t, sizeof(t));
        if (part == 1)
            Widen(m_FoliageBox, t.m_Position);
    }
    if (vb != nullptr)
        vb->Unlock();
    // Every level is drawn from the start of the one level-0 strip.
    std::vector<uint32_t>& lengths = part == 0 ? m_BranchStripLengths : m_FrondStripLengths;
    const uint32_t levels = part == 0 ? runtime.GetNumBranchLodLevels() : runtime.GetNumFrondLodLevels();
    lengths.assign(levels, 0u);
    for (uint32_t i = 0; i < levels; ++i)
    {
        pfTreeRuntime::SGeometry level;
        runtime.GetGeometry(level, mask, int(i), int(i), -1);
        const pfTreeRuntime::SIndexed& ls = part == 0 ? level.m_Branches : level.m_Fronds;
        // A level without a strip gets length 0, which the draws reject because they need at least
        // three indices. The entry is kept so that the list stays indexed by level.
        lengths[i] = ls.m_StripCount != 0 ? ls.m_StripLengths[0] : 0u;
    }
    if (vb == nullptr)
        return;
    auto ib = std::make_shared<qgIBDx>();
    // Only the first strip of level 0 goes into the index buffer, the same strip number whose
    // length is recorded for each level above.
    const uint32_t count = s.m_StripLengths[0];
    if (!ib->Create(count, pfD3DUSAGE_WRITEONLY, qgIBDx::FORMAT_INDEX16))
        return;
    for (uint32_t i = 0; i < count; ++i)
        ib->SetIndex(i, s.m_Strips[0][i]);
    ib->Unlock();
    (part == 0 ? m_BranchVB : m_FrondVB) = vb;
    (part == 0 ? m_BranchIB : m_FrondIB) = ib;
    (part == 0 ? m_BranchVertexCount : m_FrondVertexCount) = n;
}

// Makes one entry in m_LeafCounts and one in m_LeafVBs per leaf level, on each path through the
// loop. The entries are appended, so an index equals its level only if both lists were empty
// before.
void stTreeInstanceData::BuildLeafBuffers(pfTreeRuntime& runtime)
{
    BuildDeclaration(m_LeafDeclaration);
    qgEngineDx* engine = qgEngineDx::Get();
    const float* sizes = runtime.GetLeafLodSizeAdjustments();
    for (uint32_t i = 0; i < runtime.GetNumLeafLodLevels(); ++i)
    {
        pfTreeRuntime::SGeometry g;
        // The two -1 arguments leave out branches and fronds; the last one asks for leaf level i,
        // which is read from the first leaf set.
        runtime.GetGeometry(g, pfTreeRuntime::LeafGeometry, -1, -1, int(i));
        const pfTreeRuntime::SLeaf& set = g.m_Leaves0;
        const uint32_t n = set.m_IsActive ? set.m_LeafCount : 0u;
        m_LeafCounts.push_back(n);
        if (n == 0 || engine == nullptr)
        {
            // The buffers stay indexed by level; without an engine only the counts and the foliage box.
            for (uint32_t j = 0; j < n; ++j)
                Widen(m_FoliageBox, set.m_CenterCoords + 3 * j);
            m_LeafVBs.emplace_back();
            continue;
        }
        // Without vertex programs the processor rewrites the leaf corners each frame.
        const uint32_t usage =
            HasPixelShaders() ? uint32_t(pfD3DUSAGE_WRITEONLY) : uint32_t(pfD3DUSAGE_WRITEONLY | pfD3DUSAGE_DYNAMIC);
        VertexBuffer vb =
            engine->GetVBCtrl().CreateVBFromDeclaration(6 * n, usage, m_LeafDeclaration, pfD3DPT_TRIANGLELIST);
        if (vb == nullptr)
        {
            // The count is set back to 0 and a null buffer appended, so the later levels keep
            // their places and RenderLeaves skips this one.
            m_LeafCounts.back() = 0;
            m_LeafVBs.emplace_back();
            continue;
        }
        if (auto* bytes = vb->GetLockedVertices(0, 6 * n))
            for (uint32_t j = 0; j < n; ++j)
            {
                // The foliage box takes in the centres of the leaves, not their corners, so leaf
                // quads can reach beyond it.
                Widen(m_FoliageBox, set.m_CenterCoords + 3 * j);
                for (int k = 0; k < 6; ++k)
                {
                    const int c = s_Corners[k];
                    TreeVertex t;
                    // All six vertices of a leaf get the same centre. What tells them apart is the
                    // texture coordinates and the corner number in m_Tex2[0].
                    std::memcpy(t.m_Position, set.m_CenterCoords + 3 * j, 12);
                    std::memcpy(t.m_Normal, set.m_Normals + 3 * j, 12);
                    // Each leaf has eight floats, a pair for each of its four corners. Leaf 2,
                    // corner 3 reads floats 22 and 23.
                    t.m_Tex0[0] = set.m_TexCoords[8 * j + 2 * c];
                    t.m_Tex0[1] = set.m_TexCoords[8 * j + 2 * c + 1];
                    t.m_Tex1[0] = float(set.m_WindMatrixIndices[j]) * 4.0f;
                    t.m_Tex1[1] = set.m_WindWeights[j];
                    // This is the register of the corner's entry in the table that BeginLeaves
                    // loads from c4 on, four registers to a cluster. Cluster 0, corner 0 gives 4;
                    // cluster 2, corner 3 gives (2 + 1) * 4 + 3 = 15. Changing the table's start
                    // register means changing this sum here and in FillLeafVertices.
                    t.m_Tex2[0] = float((uint32_t(set.m_ClusterIndices[j]) + 1) * 4 + uint32_t(c));
                    t.m_Tex2[1] = sizes[i];
                    std::memcpy(bytes + (size_t(j) * 6 + size_t(k)) * sizeof(TreeVertex), &t, sizeof(t));
                }
            }
        vb->Unlock();
        m_LeafVBs.push_back(vb);
    }
}

void stTreeInstanceData::GetBillboardingInfos(pfTreeRuntime& runtime, bool& billboard, float& alpha) const
{
    pfTreeRuntime::SGeometry g;
    runtime.GetGeometry(g, pfTreeRuntime::BillboardGeometry);
    billboard = g.m_Billboard0.m_IsActive || g.m_Billboard1.m_IsActive;
    alpha = g.m_Billboard0.m_AlphaTestValue;
}

uint32_t stTreeInstanceData::GetTriangleCount(pfTreeRuntime& runtime, float lod) const
{
    runtime.SetLodLevel(lod);
    pfTreeRuntime::SGeometry g;
    runtime.GetGeometry(g, pfTreeRuntime::AllGeometry);
    uint32_t count = 0;
    if (g.m_Branches.m_DiscreteLodLevel >= 0)
        for (uint32_t length : m_BranchStripLengths)
            count += length;
    if (g.m_Fronds.m_DiscreteLodLevel >= 0)
        for (uint32_t length : m_FrondStripLengths)
            count += length;
    // During a change of level both leaf sets can be active, so both are added. A leaf is a quad
    // of two triangles: sets of 30 and 20 leaves add 100.
    for (const pfTreeRuntime::SLeaf* set : {&g.m_Leaves0, &g.m_Leaves1})
        if (set->m_IsActive && set->m_DiscreteLodLevel >= 0)
            count += 2 * set->m_LeafCount;
    return count;
}

// Each buffer is handed to the bank before its pointer is dropped, as Destroy needs the pointer.
// With the engine gone only the pointers are dropped. A second call finds them empty and does
// nothing, so the destructor may follow an explicit release.
void stTreeInstanceData::ReleaseBuffers()
{
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        qgVBCtrl& bank = engine->GetVBCtrl();
        if (m_BranchVB)
            bank.Destroy(m_BranchVB);
        if (m_FrondVB)
            bank.Destroy(m_FrondVB);
        for (const VertexBuffer& vb : m_LeafVBs)
            if (vb)
                bank.Destroy(vb);
    }
    m_BranchVB.reset();
    m_BranchIB.reset();
    m_FrondVB.reset();
    m_FrondIB.reset();
    m_LeafVBs.clear();
}

// Drops this object's references only; a texture that is also held elsewhere lives on.
void stTreeInstanceData::ReleaseTextures()
{
    m_LowDetailTextures[0].reset();
    m_LowDetailTextures[1].reset();
    m_BranchTexture.reset();
    m_SilhouetteTexture.reset();
}

void stTreeInstanceData::SetupMaterialConstants(pfTreeRuntime& runtime, const Material& material)
{
    const float adjustment = runtime.GetLeafLightingAdjustment();
    if (!HasPixelShaders())
        return;
    VertexConstant(70, adjustment, 0.0f, 0.0f, 0.0f);
    qgEngineDx::Get()->GetDevice().SetShaderConstantF(false, 74, material.m_Diffuse, 1);
    qgEngineDx::Get()->GetDevice().SetShaderConstantF(false, 75, material.m_Ambient, 1);
}

void stTreeInstanceData::BeginBranch(pfTreeRuntime& runtime)
{
    qgEngineDx* engine = qgEngineDx::Get();
    // The bark is bound to stage 0 before the buffers are tested, so it is set even for a model
    // without branch buffers.
    if (m_BranchTexture)
        m_BranchTexture->Activate(0);
    if (!m_BranchVB || !m_BranchIB)
        return;
    m_BranchIB->Activate();
    m_BranchVB->Activate(0);
    engine->GetDevice().SetVertexDeclaration(m_Declaration.GetD3DDeclaration());
    DeviceMaterial(m_BranchMaterial);
    SetupMaterialConstants(runtime, m_BranchMaterial);
}

// Binds only the two buffers. It sets no vertex declaration, material or constants, so the fronds
// are drawn with those in force from the calls before it, such as BeginBranch.
void stTreeInstanceData::BeginFronds(pfTreeRuntime&)
{
    if (!m_FrondVB || !m_FrondIB || m_FrondStripLengths.empty())
        return;
    m_FrondVB->Activate(0);
    m_FrondIB->Activate();
}

void stTreeInstanceData::BeginLeaves(pfTreeRuntime& runtime)
{
    if (m_LeafCounts.empty())
        return;
    qgEngineDx* engine = qgEngineDx::Get();
    engine->GetDevice().SetVertexDeclaration(m_LeafDeclaration.GetD3DDeclaration());
    DeviceMaterial(m_LeafMaterial);
    SetupMaterialConstants(runtime, m_LeafMaterial);
    pfTreeRuntime::SGeometry g;
    runtime.GetGeometry(g, pfTreeRuntime::LeafGeometry, -1, -1, 0);
    uint32_t count = 0;
    const float* table = runtime.GetLeafBillboardTable(count);
    // The count is in floats and the device takes vectors of four: 64 floats fill the 16 registers
    // c4 to c19. Without pixel shaders the table is not loaded, since FillLeafVertices adds the
    // offsets itself.
    if (HasPixelShaders() && count >= 4)
        engine->GetDevice().SetShaderConstantF(false, 4, table, count / 4);
}

// Draws one tree with the state BeginBranch has bound, so BeginBranch of the same model must come
// first. Per tree only the position constant and the index count change.
void stTreeInstanceData::RenderBranch(pfTreeRuntime& runtime, int32_t, const float position[3])
{
    qkPROBASE_SCOPE("RenderBranch");
    if (!m_BranchVB || !m_BranchIB)
        return;
    const int level = runtime.GetDiscreteBranchLodLevel(runtime.GetLodLevel());
    // A negative level means no branches at this distance. The test for fewer than three indices
    // also guards the subtraction below: the length is unsigned, and 1 - 2 would wrap to a huge
    // count.
    if (level < 0 || m_BranchVertexCount == 0 || size_t(level) >= m_BranchStripLengths.size() ||
        m_BranchStripLengths[size_t(level)] < 3)
        return;
    VertexConstant(52, position[0], position[1], position[2], 0.0f);
    qkPROBASE_SCOPE("DrawIndexedPrimitive");
    // A strip of n indices makes n - 2 triangles, so a level of 120 indices draws 118. The whole
    // vertex range is named because the levels share one vertex buffer.
    qgEngineDx::Get()->DrawIndexedPrimitive(0, 0, m_BranchVertexCount, 0, m_BranchStripLengths[size_t(level)] - 2,
                                            pfD3DPT_TRIANGLESTRIP);
}

void stTreeInstanceData::RenderFronds(pfTreeRuntime& runtime, float extraAlpha, int32_t, const float position[3])
{
    qkPROBASE_SCOPE("RenderFronds");
    if (!m_FrondVB || !m_FrondIB || m_FrondStripLengths.empty() || runtime.GetDiscreteFrondLodLevel(-1.0f) == -1)
        return;
    pfTreeRuntime::SGeometry g;
    runtime.GetGeometry(g, pfTreeRuntime::FrondGeometry);
    qgEngineDx* engine = qgEngineDx::Get();
    // The alpha reference has 8 bits, so the sum is capped at 255: 200 + 84 gives 255, not 284. It
    // is set before the level is tested, so it changes even when no frond is drawn.
    engine->SetRenderState(RenderStateAlphaRef, uint32_t(std::min(255.0f, extraAlpha + g.m_Fronds.m_AlphaTestValue)));
    const int level = g.m_Fronds.m_DiscreteLodLevel;
    if (level == -1 || size_t(level) >= m_FrondStripLengths.size() || m_FrondStripLengths[size_t(level)] < 3)
        return;
    VertexConstant(52, position[0], position[1], position[2], 0.0f);
    engine->DrawIndexedPrimitive(0, 0, m_FrondVertexCount, 0, m_FrondStripLengths[size_t(level)] - 2,
                                 pfD3DPT_TRIANGLESTRIP);
}

void stTreeInstanceData::RenderLeaves(pfTreeRuntime& runtime, float extraAlpha, const float position[3])
{
    qkPROBASE_SCOPE("RenderLeaves");
    if (m_LeafVBs.empty() || m_LeafCounts.empty())
        return;
    pfTreeRuntime::SGeometry g;
    {
        qkPROBASE_SCOPE("GetLeavesGeometry");
        runtime.GetGeometry(g, pfTreeRuntime::LeafGeometry);
    }
    qgEngineDx* engine = qgEngineDx::Get();
    // Each of the two sets is drawn from the buffer of its own level and with its own alpha
    // reference, which lets two levels overlap while one fades into the other.
    for (const pfTreeRuntime::SLeaf* set : {&g.m_Leaves0, &g.m_Leaves1})
    {
        const int level = set->m_DiscreteLodLevel;
        if (level < 0 || size_t(level) >= m_LeafVBs.size() || !m_LeafVBs[size_t(level)] || !set->m_IsActive)
            continue;
        qgVBDx& buffer = *m_LeafVBs[size_t(level)];
        if (!HasPixelShaders())
            FillLeafVertices(set, buffer);
        if (m_LeafCounts[size_t(level)] == 0)
            continue;
        buffer.Activate(0);
        const float x = extraAlpha + set->m_AlphaTestValue;
        // A set at 254 or above is faded out.
        if (!(x < 254.0f))
            continue;
        VertexConstant(52, position[0], position[1], position[2], 0.0f);
        engine->SetRenderState(RenderStateAlphaRef, uint32_t(std::max(0.0f, x)));
        // Draw takes a triangle count: 50 leaves are 300 vertices and 100 triangles.
        buffer.Draw(0, 2 * m_LeafCounts[size_t(level)]);
    }
}

void stTreeInstanceData::FillLeafVertices(const void* leafSet, qgVBDx& buffer)
{
    const auto& set = *static_cast<const pfTreeRuntime::SLeaf*>(leafSet);
    // The set is cut to what the buffer holds, six vertices a leaf, so that a larger set cannot
    // write past its end.
    const uint32_t n = std::min(set.m_LeafCount, buffer.GetVertexCount() / 6);
    // The discard lock hands out memory with undefined contents, so every vertex to be drawn has
    // to be written again. It requires the dynamic usage that BuildLeafBuffers chooses when there
    // are no pixel shaders.
    if (n == 0 || buffer.Lock(0, 6 * n, pfD3DLOCK_DISCARD) == nullptr)
        return;
    if (uint8_t* bytes = buffer.GetLockedVertices(0, 6 * n))
        for (uint32_t j = 0; j < n; ++j)
        {
            const float* offsets = set.CornerOffsets(j);
            for (int k = 0; k < 6; ++k)
            {
                const int c = s_Corners[k];
                TreeVertex t;
                for (int a = 0; a < 3; ++a)
                    t.m_Position[a] = set.m_CenterCoords[3 * j + a] + offsets[4 * c + a] * set.m_SizeAdjustment;
                std::memcpy(t.m_Normal, set.m_Normals + 3 * j, 12);
                t.m_Tex0[0] = set.m_TexCoords[8 * j + 2 * c];
                t.m_Tex0[1] = set.m_TexCoords[8 * j + 2 * c + 1];
                t.m_Tex1[0] = float(set.m_WindMatrixIndices[j]) * 4.0f;
                t.m_Tex1[1] = set.m_WindWeights[j];
                t.m_Tex2[0] = float((uint32_t(set.m_ClusterIndices[j]) + 1) * 4 + uint32_t(c));
                t.m_Tex2[1] = set.m_SizeAdjustment;
                std::memcpy(bytes + (size_t(j) * 6 + size_t(k)) * sizeof(TreeVertex), &t, sizeof(t));
            }
        }
    buffer.Unlock();
}
