// shdQKInstancedShader: the batched shaders' load, queueing, batched draw and shared values.
#include "shdQKInstancedShader.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgIBDx.h"
#include "qgLightsAttribute.h"
#include "qgRenderContext.h"
#include "qgShadowAttribute.h"
#include "qgShadowMapCtrl.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qmMatrix.h"
#include "shdLocalShaderSettings.h"
#include "shdPass.h"
#include "shdQKBuildingLocalSettings.h"
#include "shdQKLoader.h"
#include "shdShadowSettings.h"
#include "shdStdmat.h"
#include "shdStdmatLoader.h"
#include "shdTexmapBitmap.h"

#include <string>

// Works in two phases that share one Begin. While objects are being drawn, Begin finds no instance
// matrices in the context, so it appends the object's world matrix and opacity to this shader's
// batch and returns 0 passes. When the batch list is flushed, the context's attribute carries
// those matrices, and the same Begin selects a technique, sends the shared values and returns one
// pass a draw call. ActivateParameters then loads the next slice of instances and Draw issues it,
// so the two must alternate in that order. Load has to succeed beforehand, as it provides the
// effect, buffers and batch size.
qkSHARED_DECLARE(shdPass);

namespace {

constexpr uint32_t s_ForgetsBatch = 11;
constexpr uint32_t s_ShadowPass = 8;

// The file part of a map's path under the folder.
qkString BatchedFile(const qkString& folder, const shdTexmap* map)
{
    // The cast is unchecked, so the map must be a non-null bitmap map. Both slash styles count as
    // separators: "maps/wall.dds" gives the folder followed by "wall.dds", and a path without a
    // separator is used whole. Nothing is put between folder and file, so the folder has to bring
    // its own trailing separator.
    const std::string text = static_cast<const shdTexmapBitmap*>(map)->m_Path.c_str();
    const size_t separator = text.find_last_of("/\\");
    return folder + (separator == std::string::npos ? text : text.substr(separator + 1)).c_str();
}

} // namespace

void shdQKInstancedShader::SetByName(pfEffect* effect, const char* name, const float* values, uint32_t count)
{
    // A name the effect does not declare is skipped, which lets one list of shared values serve
    // effects that use only some of them.
    if (const pfEffectHandle handle = effect->GetParameterByName(nullptr, name))
        effect->SetFloatArray(handle, values, count);
}

shdQKInstancedShader::shdQKInstancedShader(shdQKInstanceBatchList* batches, const char* effectFile,
                                           const char* loadLabel)
    : m_Batches(batches), m_EffectFile(effectFile), m_LoadLabel(loadLabel)
{
    // Without a list m_Batch stays an unset iterator, so every use of it has to be guarded by
    // m_Batches.
    if (m_Batches != nullptr)
        m_Batch = m_Batches->AddBatch(this);
}

shdQKInstancedShader::~shdQKInstancedShader()
{
    // The batch leaves the list together with its shader, because a later flush would otherwise
    // call a destroyed shader. When the list has gone first, OnSetting has already cleared
    // m_Batches and the iterator must not be touched.
    if (m_Batches != nullptr)
        m_Batches->GetBatches().erase(m_Batch);
    m_DiffuseTexture.reset();
    m_SelfTexture.reset();
}

void shdQKInstancedShader::OnSetting(const shdSettings& settings)
{
    // Afterwards the destructor erases nothing, GetBatch returns null and Begin queues no more
    // objects.
    if (settings.m_Kind == s_ForgetsBatch)
        m_Batches = nullptr;
}

bool shdQKInstancedShader::Load(const shdStdmat* material, const shdContext* meshPart, const qkString& textureFolder)
{
    qkPROBASE_SCOPE("shdQKInstancedShader::Load");
    m_Material = material;
    m_TextureFolder = textureFolder;
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass, true);
    if (!pass)
        return false;
    // The material's states go in first, so the states set further down override them.
    if (material != nullptr)
        shdStdmatLoader::ApplyMaterialStates(*material, *pass);
    AddPass(pass);
    SetPassMask(1u | s_ShadowPass);
    pass->SetRenderState(27, 0);
    shdFXDefines& defines = GetDefines();
    qgEngineDx* engine = qgEngineDx::Get();
    qgTextureCtrl* textures = engine != nullptr ? &engine->GetTextureCtrl() : nullptr;
    const shdTexmap* diffuse = material != nullptr ? material->GetBitmapMap(0) : nullptr;
    const shdTexmap* opacity = material != nullptr ? material->GetBitmapMap(1) : nullptr;
    // A real opacity map both fills the alpha channel and switches on the three states 15, 24 and
    // 25. A map from GetDiffuseAlphaMap only fills the alpha channel and leaves those states as
    // the material set them. Without an engine no texture is loaded and the override texture is
    // null.
    if (diffuse != nullptr && textures != nullptr)
    {
        if (opacity != nullptr)
        {
            textures->LoadTextureWithAlphaMap(m_DiffuseTexture, BatchedFile(textureFolder, diffuse),
                                              BatchedFile(textureFolder, opacity), 0);
            pass->SetRenderState(15, 1);
            pass->SetRenderState(24, 128);
            pass->SetRenderState(25, 7);
        }
        else if (const shdTexmap* alpha = GetDiffuseAlphaMap(material))
            textures->LoadTextureWithAlphaMap(m_DiffuseTexture, BatchedFile(textureFolder, diffuse),
                                              BatchedFile(textureFolder, alpha), 0);
        else
            textures->LoadTexture(m_DiffuseTexture, BatchedFile(textureFolder, diffuse), 0);
    }
    SetOverrideTexture(m_DiffuseTexture.get());
    if (const shdTexmap* self = material != nullptr ? material->GetBitmapMap(4) : nullptr)
    {
        if (textures != nullptr)
            textures->LoadTexture(m_SelfTexture, BatchedFile(textureFolder, self), 0);
        defines.Add("_SELFILLUM", "1");
    }
    // The kind's defines have to be in place before the effect is loaded below. Anything LoadKind
    // added to the vertex declaration would be lost, since the declaration is reset next.
    LoadKind(material, defines);
    qgVBDeclaration& declaration = shdShader::GetDeclaration();
    declaration.Reset();
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_NORMAL);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 0);
    declaration.Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_BLENDINDICES);
    // Setup comes before the buffers and the effect because it can still extend the declaration
    // and add the _INSTANCING define.
    m_Instancing.Setup(meshPart, MAX_BATCH, declaration, defines, "_INSTANCING");
    // The buffer holds at least as many copies as a draw call uses: an instance count of 4 gives 4
    // copies and a batch size of 4, 16 gives 16 copies and a batch size of 10, and 0 still gives
    // one of each.
    if (meshPart != nullptr)
        CreateBuffer(meshPart->GetMeshPart(), std::max(1u, meshPart->m_InstanceCount));
    // The effect is loaded even without a mesh part, but the result is then false because no
    // buffers exist to draw from.
    const bool loaded = shdFXShader::Load(m_EffectFile.c_str(), defines, 0);
    return meshPart != nullptr && loaded;
}

uint32_t shdQKInstancedShader::Begin(qgRenderContext* context)
{
    qkPROBASE_SCOPE("shdQKInstancedShader::Begin");
    qgRenderAttribute* found = context != nullptr ? context->GetAttribute(qgLightsAttribute::Kind) : nullptr;
    const auto* instances = found != nullptr && found->GetKind() == qgLightsAttribute::Kind
                                ? static_cast<const qgLightsAttribute*>(found)
                                : nullptr;
    const uint32_t passKind = context != nullptr ? context->m_PassKind : 1;
    // The presence of a matrix list, not the pass kind, tells a flush from an ordinary object
    // draw.
    if (instances != nullptr && instances->m_Matrices != nullptr)
    {
        qgRenderAttribute* shadowFound = context->GetAttribute(qgShadowAttribute::Kind);
        const auto* shadow = shadowFound != nullptr && shadowFound->GetKind() == qgShadowAttribute::Kind
                                 ? static_cast<const qgShadowAttribute*>(shadowFound)
                                 : nullptr;
        const int32_t path = shdShadowSettings::GetRenderPath();
        // Pass kind 8 on path 1 takes tNVShadowCast, another pass with shadows on and path 0 takes
        // tAtiShadowReceive, and a pass without shadows takes t0. On any other path the shadow
        // cases give null, and the technique selected earlier stays.
        const char* technique = "t0";
        if (passKind == s_ShadowPass)
            technique = path == 1 ? "tNVShadowCast" : path == 0 ? "tAtiShadowCast" : nullptr;
        else if (shadow != nullptr && shadow->m_ShadowsOn)
            technique = path == 1 ? "tNVShadowReceive" : path == 0 ? "tAtiShadowReceive" : nullptr;
        if (technique != nullptr && GetEffect() != nullptr)
            if (pfEffectHandle handle = GetEffect()->GetTechniqueByName(technique))
                SetTechniqueHandle(handle);
        // The base call has to succeed before any parameter is sent. Its pass count is then
        // dropped in favour of the number of draw calls the instances need.
        if (shdFXShader::Begin(context) == 0)
            return 0;
        SetDrawParameters(context);
        return m_Instancing.Begin(context);
    }
    if (m_Batches == nullptr)
        return 0;
    if (!QueuesInPass(passKind))
        return 0;
    // Objects without a building settings record count as fully opaque. At an opacity of 0.01 or
    // less the object is left out of the batch, which saves an instance slot for something
    // practically invisible.
    float opacity = 1.0f;
    if (const shdLocalShaderSettings* local = context != nullptr ? context->m_LocalSettings : nullptr)
        if (const auto* record = dynamic_cast<const shdQKBuildingLocalSettings*>(local->GetShaderRecord()))
            opacity = record->m_Opacity;
    if (opacity <= 0.01f)
        return 0;
    qgEngineDx* engine = qgEngineDx::Get();
    // Value and matrix are pushed as a pair, because Activate reads both lists with the same
    // index. The world matrix must be copied now: by the time of the flush the engine's current
    // one belongs to some other object.
    m_Batch->m_Values.push_back(P4f(opacity, opacity, opacity, opacity));
    m_Batch->m_Matrices.push_back(engine != nullptr ? engine->GetWorldMatrix() : qmMatrix());
    return 0;
}

bool shdQKInstancedShader::RenderPass(uint32_t) const
{
    // Each draw call repeats the effect's only used pass; what differs between calls is the
    // instance slice ActivateParameters has loaded.
    return shdFXShader::RenderPass(0);
}

void shdQKInstancedShader::ActivateParameters(uint32_t)
{
    qkPROBASE_SCOPE("MobilierActivate");
    // Every call moves on to the next slice, so it must run exactly once before each Draw. A
    // second call would skip instances.
    m_Instancing.Activate("InstancingMatrix", "InstancingValue", GetEffect());
}

void shdQKInstancedShader::Draw(uint32_t bufferIndex) const
{
    // The instancing helper takes a non-const shader while this override is const, hence the cast.
    m_Instancing.Draw(*const_cast<shdQKInstancedShader*>(this), bufferIndex);
}

// Runs once a flushed batch, from Begin, so only values common to all its instances belong here;
// those of single instances go through ActivateParameters. Without an engine or effect nothing is
// set.
void shdQKInstancedShader::SetDrawParameters(qgRenderContext* context)
{
    qgEngineDx* engine = qgEngineDx::Get();
    pfEffect* effect = GetEffect();
    if (engine == nullptr || effect == nullptr)
        return;
    if (m_DiffuseTexture)
        m_DiffuseTexture->Activate(0);
    if (m_SelfTexture)
        m_SelfTexture->Activate(1);
    // The effect binds its texture parameters at every pass: the maps go by name too, or its pass would bind none.
    SetTexture(effect->GetParameterByName(nullptr, "DiffTex"), m_DiffuseTexture.get());
    SetTexture(effect->GetParameterByName(nullptr, "SelfTex"), m_SelfTexture.get());
    qgRenderAttribute* shadowFound = context != nullptr ? context->GetAttribute(qgShadowAttribute::Kind) : nullptr;
    if (shadowFound != nullptr && shadowFound->GetKind() == qgShadowAttribute::Kind)
    {
        const auto& shadow = *static_cast<const qgShadowAttribute*>(shadowFound);
        const qgShadowMapCtrl& controller = engine->GetShadowMapCtrl();
        const float z = controller.IsRenderPath1() ? controller.GetDepthBufferBias() : 0.0f;
        // Maps clip space to texture space with y flipped: x from -1..1 becomes 0..1 by 0.5x +
        // 0.5, and y = 1 becomes 0 by -0.5y + 0.5. The translation sits in elements 12 to 14,
        // where z carries the depth bias, which is zero except on render path 1.
        const float viewport[16] = {0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, z, 1};
        SetByName(effect, "TsmViewport", viewport, 16);
        SetByName(effect, "Tsm", shadow.m_Matrices[2].GetElements(), 16);
        qmMatrix product;
        product.SetProduct(shadow.m_Matrices[0], shadow.m_Matrices[1]);
        SetByName(effect, "g_ShadowMatrix", product.GetElements(), 16);
        // The shared shadow texture and the caster position are sent only outside the
        // shadow-casting pass. The fourth component of the position carries the distance bias.
        if (context->m_PassKind != s_ShadowPass && shadow.m_Shared)
        {
            engine->GetDevice().SetTexture(2, shadow.m_Shared.get());
            const float caster[4] = {shadow.m_Vector.x, shadow.m_Vector.y, shadow.m_Vector.z,
                                     controller.GetDistanceBias()};
            SetByName(effect, "ShadowCasterPos", caster, 4);
        }
    }
    qmMatrix viewProjection, worldViewProjection;
    // SetProduct takes the transform that is applied last as its first argument: view before
    // projection here, and world before both further down.
    viewProjection.SetProduct(engine->GetProjectionMatrix(), engine->GetViewMatrix());
    SetByName(effect, "ViewProj", viewProjection.GetElements(), 16);
    const shdQKLoader& loader = GetShdQKLoader();
    const float* sun[3] = {loader.GetSunDirection(), loader.GetSunColor(), loader.GetSunAmbient()};
    const char* const names[3] = {"g_SunDir", "g_SunColor", "g_SunAmbient"};
    for (uint32_t i = 0; i < 3; ++i)
    {
        const float value[4] = {sun[i][0], sun[i][1], sun[i][2], 1.0f};
        SetByName(effect, names[i], value, 4);
    }
    const float self = loader.GetSettings().m_SelfIllum;
    SetByName(effect, "SelfIllumCoeff", &self, 1);
    worldViewProjection.SetProduct(viewProjection, engine->GetWorldMatrix());
    SetByName(effect, "WorldViewProj", worldViewProjection.GetElements(), 16);
    qgRenderAttribute* found = context != nullptr ? context->GetAttribute(qgLightsAttribute::Kind) : nullptr;
    if (found != nullptr && found->GetKind() == qgLightsAttribute::Kind)
    {
        const auto& instances = *static_cast<const qgLightsAttribute*>(found);
        // World receives only the batch's first matrix. The check for an empty list protects the
        // access to element 0.
        if (instances.m_Matrices != nullptr && !instances.m_Matrices->empty())
            SetByName(effect, "World", (*instances.m_Matrices)[0].GetElements(), 16);
    }
    float eye[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    GetEyePosition(eye);
    // Set again so that the effect receives a w of 1 whatever GetEyePosition stored there.
    eye[3] = 1.0f;
    SetByName(effect, "EyePos", eye, 4);
    // Comes last so that a kind can replace any shared value set above.
    SetKindParameters(effect);
}
