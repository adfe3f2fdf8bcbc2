// shdFXComposite: the composite shader's load, technique by pass and shadow path, and per-draw parameters.
#include "shdFXComposite.h"

#include "dispDev.h"
#include "lgtLightMdl.h"
#include "pfEffect.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgPointerAttribute.h"
#include "qgRenderContext.h"
#include "qgShadowMapCtrl.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "qmMatrix.h"
#include "shdComposite.h"
#include "shdFXDefines.h"
#include "shdPass.h"
#include "shdStdmat.h"
#include "shdTexmapBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

// Blends two neighbouring textures of a composite material, chosen by a position between 0 and 1.
// LoadComposite turns the material into one pass, a texture list and a self-illumination colour,
// then loads the effect. For a draw, Begin picks up the position and the technique, and
// ActivateParameters turns the position into two textures and a weight and sends them with the
// matrix and light values. Begin has to come first, since ActivateParameters uses the position it
// stored. The shadow path of the engine decides the pass mask, the technique and some extra
// parameters.
qkSHARED_DECLARE(shdFXComposite);

namespace {

// The order is that of the handle indices: BindParameters stores a handle under the index of its
// name here, and ActivateParameters reads it back by the enumerator. A name added or moved here
// needs the same change there.
const char* const s_HandleNames[shdFXComposite::HandleCount] = {
    "WorldViewProj", "DiffTex0", "DiffTex1", "Coeff", "Ambient", "SelfIllum", "LightPosObjSpace", "LightColor"};

// One bit with two uses: LoadComposite puts it into the pass mask, and Begin tests it in the
// context's pass kind.
constexpr uint32_t s_ShadowPass = 8;

// Null without an engine, which the callers treat as having no shadow path.
const qgShadowMapCtrl* ShadowControl()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr ? &engine->GetShadowMapCtrl() : nullptr;
}

// The file part of entry i of a composite map, its name in the texture folder (empty when it is not a bitmap):
// the exporter stores the paths of its own machine.
qkString EntryFile(const shdComposite* composite, uint32_t i)
{
    // The cast lets a null from GetSubMap through as null, so an index past the end, an empty
    // entry and a map of another kind all end in the empty name.
    const auto* bitmap = composite != nullptr ? dynamic_cast<const shdTexmapBitmap*>(composite->GetSubMap(i)) : nullptr;
    if (bitmap == nullptr)
        return qkString();
    const std::string path = bitmap->m_Path.c_str();
    // Both kinds of slash count: "maps\wood/oak.dds" gives "oak.dds". A path without a separator
    // is used whole.
    const size_t separator = path.find_last_of("/\\");
    return qkString(separator == std::string::npos ? path.c_str() : path.c_str() + separator + 1);
}

} // namespace

shdFXComposite::~shdFXComposite() = default;

shdShader* shdFXComposite::NewInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, shdFXComposite);
}

bool shdFXComposite::Load(const char* file, const shdStdmat* material, void*, const qkString& textureFolder,
                          const shdFXDefines& definitions)
{
    // No mesh part is passed on, so this way of loading creates no buffers.
    return LoadComposite(material, nullptr, file, textureFolder, definitions);
}

bool shdFXComposite::LoadComposite(const shdStdmat* material, const shdMeshPart* context, const char* effectFile,
                                   const qkString& textureFolder, const shdFXDefines& defines)
{
    m_Material = material;
    m_TextureFolder = textureFolder;
    const qgShadowMapCtrl* shadows = ShadowControl();
    const bool shadowPath = shadows != nullptr && (shadows->IsRenderPath0() || shadows->IsRenderPath1());
    // The mask is 1 + 8 = 9 on either shadow path and 1 otherwise. It is settled at load time, so
    // a later change of the render path doesn't reach a shader already loaded.
    SetPassMask(1u | (shadowPath ? s_ShadowPass : 0u));

    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    // Source times one plus destination times zero, with blending off: the composite is drawn
    // opaque, and the mixing of its textures is left to the effect.
    pass->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 0);
    pass->SetRenderState(pfD3DRS_SRCBLEND, pfD3DBLEND_ONE);
    pass->SetRenderState(pfD3DRS_DESTBLEND, pfD3DBLEND_ZERO);
    for (uint32_t stage = 0; stage < 8; ++stage)
        pass->SetTextureStageState(stage, pfD3DTSS_TEXCOORDINDEX, stage);

    if (material != nullptr)
    {
        float colour[4];
        material->GetColorD(colour);
        // The same quarter scale that ActivateParameters applies to the ambient and light colours,
        // which keeps the three in proportion; 1.0 becomes 0.25. Change them together.
        for (int i = 0; i < 4; ++i)
            m_SelfIllum[i] = colour[i] * 0.25f;
    }
    // Slot 0 holds the colour maps and slot 1 the optional alpha maps. The static casts rest on
    // GetMapKind5 returning maps of the composite kind only.
    const auto* textures = material != nullptr ? static_cast<const shdComposite*>(material->GetMapKind5(0)) : nullptr;
    const auto* alphas = material != nullptr ? static_cast<const shdComposite*>(material->GetMapKind5(1)) : nullptr;
    if (alphas != nullptr)
    {
        pass->SetRenderState(pfD3DRS_ALPHATESTENABLE, 1);
        // With the greater-or-equal test, an alpha of 128 is drawn and 127 is dropped, so the
        // alpha maps cut holes and no blending is needed.
        pass->SetRenderState(pfD3DRS_ALPHAREF, 128);
        pass->SetRenderState(pfD3DRS_ALPHAFUNC, pfD3DCMP_GREATEREQUAL);
    }
    else
        pass->SetRenderState(pfD3DRS_ALPHATESTENABLE, 0);
    AddPass(pass);

    m_TextureCount = 0;
    qgEngineDx* engine = qgEngineDx::Get();
    // Entries past MaxTextures are ignored, which keeps the index inside m_Textures.
    const uint32_t count = textures != nullptr ? std::min(textures->GetNbSubMaps(), MaxTextures) : 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        qkString name(textureFolder);
        name.Append(EntryFile(textures, i).c_str());
        // Drops the texture of an earlier load, so that a name which can't be loaded doesn't leave
        // the old image in the slot.
        m_Textures[i].reset();
        if (engine != nullptr)
        {
            if (alphas != nullptr)
            {
                qkString alpha(textureFolder);
                // Colour and alpha maps are paired by index: entry i of slot 1 belongs to entry i
                // of slot 0.
                alpha.Append(EntryFile(alphas, i).c_str());
                engine->GetTextureCtrl().LoadTextureWithAlphaMap(m_Textures[i], name, alpha, 0);
            }
            else
                engine->GetTextureCtrl().LoadTexture(m_Textures[i], name, 0);
        }
        // Counts the entry even when it has no texture, so the blend positions of the entries
        // after it don't shift.
        ++m_TextureCount;
    }

    // The result speaks for the effect alone; the buffers are made afterwards whether it loaded or
    // not.
    const bool loaded = shdFXShader::Load(effectFile, defines, 0);
    if (context != nullptr)
        CreateBuffer(*context, 1);
    return loaded;
}

void shdFXComposite::InitTechnique()
{
    pfEffect* effect = GetEffect();
    // Only the starting choice; Begin selects again for each draw by pass and shadow path.
    SetTechniqueHandle(effect != nullptr ? effect->GetTechniqueByName("t0") : nullptr);
}

void shdFXComposite::BindParameters()
{
    // Handles belong to one effect, so those of an earlier one are cleared first. A parameter that
    // the effect lacks keeps a null handle.
    std::fill(std::begin(m_Handles), std::end(m_Handles), nullptr);
    pfEffect* effect = GetEffect();
    if (effect == nullptr)
        return;
    for (uint32_t i = 0; i < effect->GetParameterCount(); ++i)
    {
        const pfEffectHandle handle = effect->GetParameter(i);
        const std::string& name = effect->GetParameterDesc(handle)->m_Name;
        for (uint32_t h = 0; h < HandleCount; ++h)
            if (name == s_HandleNames[h])
                m_Handles[h] = handle;
    }
}

uint32_t shdFXComposite::Begin(qgRenderContext* context)
{
    // Nothing to blend: nothing is drawn.
    pfEffect* effect = GetEffect();
    if (m_TextureCount == 0 || effect == nullptr)
        return 0;
    if (context != nullptr)
    {
        qgRenderAttribute* attribute = context->GetAttribute(qgPointerAttribute::Kind);
        // The kind is checked again on the attribute itself because the static cast below depends
        // on it. The pointer is read as a float and its value copied; without an attribute or
        // pointer the last position stays in use.
        if (attribute != nullptr && attribute->GetKind() == qgPointerAttribute::Kind)
            if (const void* value = static_cast<qgPointerAttribute*>(attribute)->m_Pointer)
                m_BlendPosition = *static_cast<const float*>(value);
    }
    const qgShadowMapCtrl* shadows = ShadowControl();
    // Stays "t0" outside the shadow pass and when neither shadow path is active. If the effect has
    // no technique of the chosen name, the handle set before remains.
    const char* technique = "t0";
    if (context != nullptr && (context->m_PassKind & s_ShadowPass) != 0 && shadows != nullptr)
        technique = shadows->IsRenderPath1() ? "tGF3ShadowMap" : shadows->IsRenderPath0() ? "tR9700ShadowMap" : "t0";
    // The shader's own technique, which the base Begin makes current on the shared effect.
    if (const pfEffectHandle handle = effect->GetTechniqueByName(technique))
        SetTechniqueHandle(handle);
    return shdFXShader::Begin(context);
}

void shdFXComposite::Blend(uint32_t count, float position, uint32_t& first, uint32_t& second, float& coeff)
{
    // n = count - 1; c = n x position; f = floor(c); g = min(f + 1, n); the factor c - g + 1 (the fraction of
    // c, and 1 at the list's end). One texture blends with itself at 1.
    const uint32_t n = count > 0 ? count - 1 : 0;
    // The clamp keeps c between 0 and n, so the conversion to an unsigned index below can't meet a
    // negative value. Four textures at 0.5 give n = 3 and c = 1.5, hence textures 1 and 2.
    const float c = float(n) * std::clamp(position, 0.0f, 1.0f);
    const uint32_t f = std::min(uint32_t(std::floor(c)), n);
    const uint32_t g = std::min(f + 1, n);
    first = f;
    second = g;
    // The weight belongs to the second texture: 1.5 - 2 + 1 = 0.5 in that case. At position 0 it
    // is 0 with textures 0 and 1; at position 1 both indices are 3 and it is 1.
    coeff = n == 0 ? 1.0f : c - float(g) + 1.0f;
}

void shdFXComposite::ActivateParameters(uint32_t)
{
    pfEffect* effect = GetEffect();
    qgEngineDx* engine = qgEngineDx::Get();
    // The texture count is part of the guard because Blend answers index 0 even for an empty list.
    if (effect == nullptr || engine == nullptr || !engine->IsStarted() || m_TextureCount == 0)
        return;
    if (const qmMatrix* wvp = engine->GetWorldViewProj())
        SetMatrixTranspose(m_Handles[WorldViewProj], wvp->GetElements());
    uint32_t first = 0, second = 0;
    float k = 1.0f;
    Blend(m_TextureCount, m_BlendPosition, first, second, k);
    SetTexture(m_Handles[DiffTex0], m_Textures[first].get());
    SetTexture(m_Handles[DiffTex1], m_Textures[second].get());
    SetVector(m_Handles[Coeff], k, k, k, k);
    dispDev& device = engine->GetDispDev();
    float ambient[4];
    device.GetAmbient(ambient);
    SetVector(m_Handles[Ambient], ambient[0] * 0.25f, ambient[1] * 0.25f, ambient[2] * 0.25f, ambient[3] * 0.25f);
    SetVector(m_Handles[SelfIllum], m_SelfIllum);
    // Only the first lit light counts. Without one, neither light parameter is written here, so
    // the effect keeps the values it had.
    if (const lgtLightMdl* light = device.GetLitLightCount() != 0 ? device.GetLitLight(0) : nullptr)
    {
        qmMatrix inverse;
        inverse.Inverse(engine->GetWorldMatrix());
        const float* p = light->GetWorldPosition();
        // The inverse world matrix takes the light into the object's own space. For an object
        // moved by (10, 0, 0), a light at (12, 5, 0) arrives as (2, 5, 0).
        const P3f local = qmTransformPoint(P3f(p[0], p[1], p[2]), inverse);
        SetVector(m_Handles[LightPosObjSpace], local.x, local.y, local.z, 1.0f);
        float diffuse[4];
        light->GetDiffuseValue(diffuse);
        SetVector(m_Handles[LightColor], diffuse[0] * 0.25f, diffuse[1] * 0.25f, diffuse[2] * 0.25f,
                  diffuse[3] * 0.25f);
    }
    const qgShadowMapCtrl* shadows = ShadowControl();
    if (shadows != nullptr && shadows->IsRenderPath0())
    {
        const qmMatrix& camera = engine->GetInverseViewMatrix();
        // The origin of view space is the camera itself, so the inverse view matrix turns it into
        // the eye's world position.
        const P3f eye = qmTransformPoint(P3f(0.0f, 0.0f, 0.0f), camera);
        // These three parameters aren't among the names BindParameters knows, so they are looked
        // up by name on each call. They are set whenever this shadow path is active, whatever the
        // pass.
        SetVector(effect->GetParameterByName(nullptr, "EyePos"), eye.x, eye.y, eye.z, 1.0f);
        SetFloat(effect->GetParameterByName(nullptr, "R9700ShadowMapBias"), shadows->GetDistanceBias());
        SetMatrixTranspose(effect->GetParameterByName(nullptr, "World"), engine->GetWorldMatrix().GetElements());
    }
}

void shdFXComposite::Copy(const shdShader& other)
{
    shdFXShader::Copy(other);
    // A shader of another type gives only its base part; the members below stay as they were.
    const auto* composite = dynamic_cast<const shdFXComposite*>(&other);
    if (composite == nullptr)
        return;
    std::copy(std::begin(composite->m_Handles), std::end(composite->m_Handles), std::begin(m_Handles));
    // Copies all slots, not just the first m_TextureCount, so no texture from this shader's
    // earlier state remains in a later slot.
    for (uint32_t i = 0; i < MaxTextures; ++i)
        m_Textures[i] = composite->m_Textures[i];
    m_TextureCount = composite->m_TextureCount;
    std::copy(std::begin(composite->m_SelfIllum), std::end(composite->m_SelfIllum), std::begin(m_SelfIllum));
    m_Material = composite->m_Material;
    m_TextureFolder = composite->m_TextureFolder;
}

void shdFXComposite::Dump(qkString& out) const
{
    out.Append(GetName().c_str());
    out.Append("\n");
    out.Append("shdFXComposite\n");
}
