// shdQKCar: the car shader's load, batches and shader-wide values.
#include "shdQKCar.h"

#include "qgEngineDx.h"
#include "qgRenderContext.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qmMatrix.h"
#include "shdLocalShaderSettings.h"
#include "shdPass.h"
#include "shdQKLoader.h"
#include "shdQKSunParameters.h"
#include "shdStdmat.h"
#include "shdStdmatLoader.h"
#include "shdTexmapBitmap.h"

#include <string>

namespace {

// The file part of a map's path under the folder.
qkString CarFile(const qkString& folder, const shdTexmap* map)
{
    // The cast is unchecked, so the map must be a non-null shdTexmapBitmap; Load tests each map
    // for null before it calls this.
    const std::string text = static_cast<const shdTexmapBitmap*>(map)->m_Path.c_str();
    // Either slash counts, whichever comes last: "maps\cars/body.dds" gives "body.dds", and a bare
    // "body.dds" is kept whole. The name is appended directly, so the folder has to bring its own
    // trailing separator.
    const size_t separator = text.find_last_of("/\\");
    return folder + (separator == std::string::npos ? text : text.substr(separator + 1)).c_str();
}

void CarSet(pfEffect* effect, const char* name, const float* values, uint32_t count)
{
    shdQKSetFloats(*effect, name, values, count);
}

} // namespace

shdQKCar::~shdQKCar()
{
    m_DiffuseTexture.reset();
    m_ReflTexture.reset();
    m_SelfTexture.reset();
}

shdShader* shdQKCar::NewInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, shdQKCar);
}

// Collects the defines while it sets up the pass and the textures, since the effect is loaded with
// them at the end. A null material is accepted: it leaves out the material states and the maps and
// takes the ordinary blend.
bool shdQKCar::Load(const shdStdmat* material, const shdContext* meshPart, const char* effectFile,
                    const qkString& textureFolder)
{
    qkPROBASE_SCOPE("shdQKCar::Load");
    m_Material = material;
    m_EffectFile = effectFile != nullptr ? effectFile : "";
    m_TextureFolder = textureFolder;
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass, true);
    if (!pass)
        return false;
    AddPass(pass);
    SetPassMask(2);
    if (material != nullptr)
        shdStdmatLoader::ApplyMaterialStates(*material, *pass);
    pass->SetRenderState(27, 1);
    shdFXDefines& defines = GetDefines();
    if (material != nullptr && material->m_Value10 == 1)
    {
        pass->SetBlend(5, 2);
        defines.Add("_ADD_BLEND", "1");
    }
    else
        pass->SetBlend(5, 6);
    qgEngineDx* engine = qgEngineDx::Get();
    qgTextureCtrl* textures = engine != nullptr ? &engine->GetTextureCtrl() : nullptr;
    const shdTexmap* diffuse = material != nullptr ? material->GetBitmapMap(0) : nullptr;
    const shdTexmap* reflection = material != nullptr ? material->GetBitmapMap(3) : nullptr;
    const shdTexmap* specular = material != nullptr ? material->GetBitmapMap(5) : nullptr;
    const shdTexmap* self = material != nullptr ? material->GetBitmapMap(4) : nullptr;
    if (diffuse != nullptr)
    {
        // The specular map counts only beside a diffuse map, because both files are loaded into
        // the one diffuse texture. The define depends on the material alone and is added even when
        // there is no texture control to load with.
        if (specular != nullptr)
        {
            defines.Add("_SPEC_MAP", "1");
            if (textures != nullptr)
                textures->LoadTextureWithAlphaMap(m_DiffuseTexture, CarFile(textureFolder, diffuse),
                                                  CarFile(textureFolder, specular), 0);
        }
        else if (textures != nullptr)
            textures->LoadTexture(m_DiffuseTexture, CarFile(textureFolder, diffuse), 0);
    }
    SetOverrideTexture(m_DiffuseTexture.get());
    if (reflection != nullptr && textures != nullptr)
        textures->LoadTexture(m_ReflTexture, CarFile(textureFolder, reflection), 0);
    if (self != nullptr)
    {
        defines.Add("_SELF_MAP", "1");
        if (textures != nullptr)
            textures->LoadTexture(m_SelfTexture, CarFile(textureFolder, self), 0);
    }
    qgVBDeclaration& declaration = shdShader::GetDeclaration();
    declaration.Reset();
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_NORMAL);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 0);
    // Setup takes both the layout and the defines, so it stands after the declaration is filled
    // and before the effect is loaded.
    m_Instancing.Setup(meshPart, MAX_BATCH, declaration, defines, "_INSTANCING");
    // An instance count of 0 is raised to 1, so a part without instances still gets a buffer for a
    // single car.
    if (meshPart != nullptr)
        CreateBuffer(meshPart->GetMeshPart(), std::max(1u, meshPart->m_InstanceCount));
    // The effect is loaded even without a mesh part, although the result is then false regardless.
    const bool loaded = shdFXShader::Load(m_EffectFile.c_str(), defines, 0);
    return meshPart != nullptr && loaded;
}

uint32_t shdQKCar::Begin(qgRenderContext* context)
{
    // Without a context or local settings the car is drawn fully opaque, so the last object's
    // opacity never carries over.
    const shdLocalShaderSettings* local = context != nullptr ? context->m_LocalSettings : nullptr;
    m_OpacityCoeff = local != nullptr ? local->m_Opacity : 1.0f;
    if (shdFXShader::Begin(context) == 0)
        return 0;
    // The instancing's count replaces the one from the effect's Begin, so the caller's pass loop
    // runs over batches.
    return m_Instancing.Begin(context);
}

bool shdQKCar::RenderPass(uint32_t) const
{
    // The index given here numbers a batch, not a pass of the effect, which is why it is not
    // handed on.
    return shdFXShader::RenderPass(0);
}

void shdQKCar::ActivateParameters(uint32_t)
{
    qkPROBASE_SCOPE("shdQKCar");
    pfEffect* effect = GetEffect();
    qgEngineDx* engine = qgEngineDx::Get();
    if (effect == nullptr || engine == nullptr)
        return;
    // Holds only for the first batch of a Begin. With 23 cars in batches of 10 there are three
    // batches, and the later two reuse the values sent here.
    if (m_Instancing.GetNext() == 0)
    {
        CarSet(effect, "OpaCoef", &m_OpacityCoeff, 1);
        SetTexture(effect->GetParameterByName(nullptr, "DiffTex"), m_DiffuseTexture.get());
        SetTexture(effect->GetParameterByName(nullptr, "ReflTex"), m_ReflTexture.get());
        SetTexture(effect->GetParameterByName(nullptr, "SelfTex"), m_SelfTexture.get());
        CarSet(effect, "View", engine->GetViewMatrix().GetElements(), 16);
        qmMatrix viewProjection;
        viewProjection.SetProduct(engine->GetProjectionMatrix(), engine->GetViewMatrix());
        CarSet(effect, "ViewProj", viewProjection.GetElements(), 16);
        // Only a single car takes its world matrix from the engine; batched cars get theirs
        // through the instance arrays, which is also why ViewProj leaves the world out.
        if (m_Instancing.GetBatchSize() < 2)
            CarSet(effect, "World", engine->GetWorldMatrix().GetElements(), 16);
        shdQKSetSunParameters(*this, *effect);
        const shdQKSettings& settings = GetShdQKLoader().GetSettings();
        const float selfIllum[4] = {settings.m_SelfIllum, settings.m_SelfIllum, settings.m_SelfIllum,
                                    settings.m_SelfIllum};
        CarSet(effect, "SelfIllumCoeff", selfIllum, 4);
    }
    // Runs for each batch, outside the test above, because the instance data changes from one
    // batch to the next.
    m_Instancing.Activate("InstancingMatrix", "InstancingValue", effect);
}

void shdQKCar::Draw(uint32_t bufferIndex) const
{
    // The threshold has to match the one in ActivateParameters, or a car would be drawn without
    // the matrix its path expects.
    if (m_Instancing.GetBatchSize() < 2)
        shdFXShader::Draw(bufferIndex);
    else
        m_Instancing.Draw(*const_cast<shdQKCar*>(this), bufferIndex);
}
