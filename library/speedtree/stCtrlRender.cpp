// stCtrl: a frame of the queued trees (full detail by model, then the billboards) and the composite texture.
#include "stCtrl.h"

#include "dispDev.h"
#include "pfRenderDevice.h"
#include "pfTreeRuntime.h"
#include "qgEngineDx.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkFileSystem.h"
#include "qkProbaseScope.h"
#include "shdPass.h"
#include "shdShader.h"
#include "stCompositeTextureLoader.h"
#include "stTree.h"
#include "stTreeInstanceData.h"

#include <cmath>

namespace {

constexpr uint32_t RenderRS_AMBIENT = 139;
constexpr uint32_t RenderRS_CULLMODE = 22;
constexpr uint32_t RenderCULL_NONE = 1;
// The major version lies above the minor one in the low word, so a plain comparison orders
// versions: ps.2.0 is 0xFFFF0200 and passes a test against this value.
constexpr uint32_t RenderPixelShader11 = 0xFFFF0101u;

// Begins the shader with the pass of the normal or the shadow pass; false when it has no such pass.
bool BeginPass(const boost::shared_ptr<shdShader>& shader, bool shadowPass)
{
    // Pass 0 is the normal pass and pass 1 the shadow pass, in the order in which the build
    // methods add them.
    shdPass* pass = shader ? shader->GetPass(shadowPass ? 1 : 0) : nullptr;
    if (pass == nullptr)
        return false;
    shader->Begin(nullptr);
    pass->Activate();
    return true;
}

// The first tree stands for its whole list, because the drawing methods call the Begin methods on
// it and read its scale flag for all the others.
bool FirstHasRenderData(const qkVector<stTree*>& list)
{
    return !list.empty() && list[0] != nullptr && list[0]->GetRenderData() != nullptr;
}

} // namespace

uint32_t stCtrl::Render(uint32_t /*unused*/, bool shadowPass, bool lowDetailOnly)
{
    qkPROBASE_SCOPE("SpeedTree:Render");
    if (!m_Enable)
        return 0;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return 0;
    // Kept here and put back at the end, so that the frame's own light setup does not leak into
    // later drawing.
    const uint32_t ambient = engine->GetRenderState(RenderRS_AMBIENT);
    {
        // The inverse of the view matrix holds the eye in elements 12 to 14 and the viewing axis
        // in 8 to 10. A view that cannot be inverted falls back to the identity: eye at the
        // origin, looking along +z.
        qmMatrix inverse;
        if (!inverse.Inverse(engine->GetViewMatrix()))
            inverse.SetIdentity();
        const float eye[3] = {inverse[12], inverse[13], inverse[14]};
        float direction[3] = {inverse[8], inverse[9], inverse[10]};
        const float length =
            std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2]);
        // A zero axis is left as it is rather than divided by zero.
        if (length > 0.0f)
            for (float& d : direction)
                d /= length;
        pfTreeRuntime::SetCamera(eye, direction);
        qmMatrix viewProjection;
        viewProjection.SetProduct(engine->GetProjectionMatrix(), engine->GetViewMatrix());
        qmMatrix transposed;
        // The vertex programs' m4x4 takes one dot product per register, so the matrix is
        // transposed before it goes to c0 to c3.
        transposed.Transpose(viewProjection);
        engine->GetDevice().SetShaderConstantF(false, 0, transposed.GetElements(), 4);
    }
    SetupLightAttributes(true);
    SetupFogConstants();
    SetupScaleConstant(true);
    // The same version test decides whether the shaders get vertex programs at all. The four
    // matrices fill c54 to c69: k = 3 starts at 54 + 12 = 66.
    if (engine->GetPixelShaderVersion() >= RenderPixelShader11)
        for (uint32_t k = 0; k < 4; ++k)
            engine->GetDevice().SetShaderConstantF(false, 54 + 4 * k, m_WindMatrices[k], 4);
    uint32_t queued = 0;
    // The vector may hold more lists than are in use, and the smaller number keeps the index
    // within both.
    const uint32_t models = std::min<uint32_t>(m_ListsInUse, uint32_t(m_VisibleLists.size()));
    {
        qkPROBASE_SCOPE("Mesh Render");
        for (uint32_t i = 0; i < models; ++i)
        {
            const qkVector<stTree*>& list = m_VisibleLists[i];
            if (list.empty())
                continue;
            // Counts list entries, not draws: lists of 5, 0 and 2 trees return 7, also with
            // lowDetailOnly and with null entries among them.
            queued += uint32_t(list.size());
            if (lowDetailOnly)
                continue;
            Advance(list, false);
            RenderBranchAndFronds(list, shadowPass);
            RenderLeaves(list, shadowPass);
        }
    }
    {
        qkPROBASE_SCOPE("Low Detail Render");
        for (uint32_t i = 0; i < models; ++i)
        {
            const qkVector<stTree*>& list = m_VisibleLists[i];
            if (list.empty())
                continue;
            // The mesh loop skipped Advance in this mode, so it happens here. Either way a list is
            // advanced once per call and before it is drawn.
            if (lowDetailOnly)
                Advance(list, true);
            RenderLowDetail(list, shadowPass);
        }
    }
    engine->GetDispDev().ResetLights(true);
    engine->SetRenderState(RenderRS_AMBIENT, ambient);
    return queued;
}

void stCtrl::Advance(const qkVector<stTree*>& list, bool forceBillboards)
{
    // The visible trees lie apart in memory: each tree is asked for a few ahead, and its runtime once the tree
    // itself has come.
    constexpr size_t treeAhead = 8, runtimeAhead = 4;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i)
    {
        // The bound stops the look-ahead at the end of the list: with 10 trees, i = 1 asks for
        // tree 9 and i = 2 asks for nothing.
        if (i + treeAhead < count && list[i + treeAhead] != nullptr)
            __builtin_prefetch(list[i + treeAhead]);
        // GetRuntime reads the tree itself, hence the shorter distance: tree 9 is asked for at i =
        // 1, its runtime at i = 5, and it is advanced at i = 9.
        if (i + runtimeAhead < count && list[i + runtimeAhead] != nullptr)
            if (const pfTreeRuntime* runtime = list[i + runtimeAhead]->GetRuntime())
                __builtin_prefetch(runtime);
        if (stTree* tree = list[i])
            tree->Advance(forceBillboards);
    }
}

void stCtrl::RenderBranchAndFronds(const qkVector<stTree*>& list, bool shadowPass)
{
    if (shadowPass && m_ShadowTech == stEShadowTech_NONE)
        return;
    // The render data is tested first, because a successful BeginPass has begun the shader and
    // must be matched by the End below.
    if (!FirstHasRenderData(list) || !BeginPass(m_BranchShader, shadowPass))
        return;
    stTree& first = *list[0];
    const bool follows = first.GetRenderData()->m_FollowsGlobalScale;
    first.BeginBranch();
    SetupScaleConstant(follows);
    float eye[3];
    ComputeEyePos(eye);
    bool wind = true;
    for (stTree* tree : list)
    {
        if (tree == nullptr)
            continue;
        // The wind constants are uploaded once for the list, by the first tree that is not null.
        if (wind)
            tree->SetupVertexShaderWindConstant();
        wind = false;
        SetupATIShadowConstants(shadowPass, eye, tree->GetPosition());
        tree->RenderBranch();
    }
    if (m_CompositeTexture)
    {
        m_CompositeTexture->Activate(0);
        m_CompositeTexture->Activate(1);
    }
    qgEngineDx* engine = qgEngineDx::Get();
    // The normal branch pass culls clockwise faces, but fronds are drawn from both sides. The
    // change has to come after the branch loop and after the pass was activated, which would set
    // culling again.
    if (engine->GetRenderState(RenderRS_CULLMODE) != RenderCULL_NONE)
        engine->SetRenderState(RenderRS_CULLMODE, RenderCULL_NONE);
    first.BeginFronds();
    SetupScaleConstant(follows);
    wind = true;
    for (stTree* tree : list)
    {
        if (tree == nullptr)
            continue;
        if (wind)
            tree->SetupVertexShaderWindConstant();
        wind = false;
        SetupATIShadowConstants(shadowPass, eye, tree->GetPosition());
        tree->RenderFronds();
    }
    m_BranchShader->End();
}

void stCtrl::RenderLeaves(const qkVector<stTree*>& list, bool shadowPass)
{
    if (shadowPass && m_ShadowTech == stEShadowTech_NONE)
        return;
    // With FAST the leaf shader has no shadow pass; sprites take its place, and this must be
    // decided before BeginPass looks for pass 1.
    if (shadowPass && m_ShadowTech == stEShadowTech_FAST)
    {
        RenderLeafSprites(list);
        return;
    }
    if (!FirstHasRenderData(list) || !BeginPass(m_LeafShader, shadowPass))
        return;
    if (m_CompositeTexture)
    {
        m_CompositeTexture->Activate(0);
        m_CompositeTexture->Activate(1);
    }
    SetupLightAttributes(true);
    float eye[3];
    ComputeEyePos(eye);
    stTree& first = *list[0];
    first.BeginLeaves();
    SetupScaleConstant(first.GetRenderData()->m_FollowsGlobalScale);
    bool wind = true;
    for (stTree* tree : list)
    {
        if (tree == nullptr)
            continue;
        if (wind)
            tree->SetupVertexShaderWindConstant();
        wind = false;
        SetupATIShadowConstants(shadowPass, eye, tree->GetPosition());
        tree->RenderLeaves();
    }
    m_LeafShader->End();
}

void stCtrl::SetCompositeTexture(const qkString& folder, const qkString& file)
{
    if (file.IsEmpty())
        return;
    if (m_CompositeName.IsEmpty() || !(m_CompositeName == file))
    {
        // ClearTextures walks the cache that ReleaseTrees empties, so it goes first. It also
        // clears the folder, which is why the folder is stored only at the end.
        ClearTextures();
        ReleaseTrees();
    }
    // Without an engine the names are still stored, but no texture is loaded.
    if (qgEngineDx::Get() != nullptr)
        m_CompositeTexture = stCompositeTextureLoader::LoadComposite(file);
    m_CompositeName = file;
    m_CompositePath = folder;
}

void stCtrl::ClearTextures()
{
    m_CompositePath = qkString();
    m_CompositeTexture.reset();
    // The models stay cached and give up only their textures. This precedes RemoveUnused, so that
    // the texture controller no longer finds them held here.
    for (CacheEntry& entry : m_Cache)
        if (entry.m_Model)
            entry.m_Model->ReleaseTextures();
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetTextureCtrl().RemoveUnused();
}
