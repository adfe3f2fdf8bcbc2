// shdQKWaterReflection: the water reflection's pass, fog variants and values of a pass.
#include "shdQKWaterReflection.h"

#include "P3f.h"
#include "dispDev.h"
#include "qgEngineDx.h"
#include "qgMatrixAttribute.h"
#include "qgRenderContext.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "shdContext.h"
#include "shdPass.h"
#include "shdQKLoader.h"
#include "shdQKSunParameters.h"

// Prepares the water's single pass and feeds its effect. Load sets up the pass, the vertex layout
// and the effect's file name but compiles nothing. Begin stores the context's texture matrix and
// has FindEffect pick or compile the variant for the current fog switches; ActivateParameters then
// computes the matrices and sends them with the loader's water settings and textures. The current
// effect and m_UVMatrix, both set in Begin, are the state that ActivateParameters relies on.
const float shdQKWaterReflection::DEFAULT_WATER_PARAMETERS[12] = {
    0.10f, 0.22f, 0.30f, 0.85f, 0.00004f, 0.04f, 0.6f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f,
};

namespace {

// Clip-space x and y to texture space before the perspective divide.
const float s_ClipToTexture[16] = {-0.5f, 0.0f, 0.0f, 0.0f, 0.0f, -0.5f, 0.0f, 0.0f,
                                   0.0f,  0.0f, 1.0f, 0.0f, 0.5f, 0.5f,  0.0f, 1.0f};

// Unpacks a colour stored as alpha, red, green, blue from the high byte down into red, green,
// blue, alpha floats from 0 to 1. 0xFF0A96C8 gives about (0.039, 0.588, 0.784, 1).
void WaterColour(pfEffect& effect, const char* name, const qgColor& colour)
{
    const uint32_t argb = colour.m_Value;
    const float values[4] = {float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                             float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f};
    shdQKSetFloats(effect, name, values, 4);
}

} // namespace

shdQKWaterReflection::~shdQKWaterReflection()
{
    // The variants go before the base lets its own reference to the current one go.
    m_Variants.clear();
}

shdShader* shdQKWaterReflection::NewInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, shdQKWaterReflection);
}

bool shdQKWaterReflection::Load(const shdContext* meshPart)
{
    // A second load replaces the pass of the first.
    SetPasses(qkVector<boost::shared_ptr<shdPass>>());
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass, true);
    if (!pass)
        return false;
    AddPass(pass);
    // Mask 2 replaces the base's default of 1, so IsInPass(1) is now false and IsInPass(2) true.
    SetPassMask(2);
    pass->SetRenderState(27, 1);
    pass->SetBlend(5, 6);
    qgVBDeclaration& declaration = shdShader::GetDeclaration();
    // The declaration outlives a load, so without the reset a second Load would add a second
    // position element.
    declaration.Reset();
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
    SetFxFileName(EFFECT_FILE);
    if (meshPart != nullptr)
        CreateBuffer(meshPart->GetMeshPart(), 1);
    return true;
}

uint32_t shdQKWaterReflection::Begin(qgRenderContext* context)
{
    // Start from identity at each Begin, or a context without the attribute would be drawn with
    // the matrix of the previous one.
    m_UVMatrix.SetIdentity();
    if (context != nullptr)
        if (const auto* attribute =
                dynamic_cast<const qgMatrixAttribute*>(context->GetAttribute(qgMatrixAttribute::Kind)))
        {
            m_UVMatrix = attribute->m_Matrix;
            if (attribute->m_Flag0)
                return 0;
        }
    qgEngineDx* engine = qgEngineDx::Get();
    // Without an engine both switches stay false and the variant without fog is chosen.
    bool depthFog = false, heightFog = false;
    if (engine != nullptr)
    {
        dispDev& device = engine->GetDispDev();
        depthFog = device.GetFog().m_Enable;
        heightFog = device.GetEffectFog().m_Enable;
    }
    FindEffect(depthFog, heightFog);
    return shdFXShader::Begin(context);
}

void shdQKWaterReflection::FindEffect(bool depthFog, bool heightFog)
{
    qkPROBASE_SCOPE("shdQKWaterReflection::FindEffect");
    // Depth fog alone gives 0x0100, height fog alone 0x0001, both 0x0101 and neither 0.
    const uint16_t key = uint16_t((depthFog ? 0x100u : 0u) | (heightFog ? 1u : 0u));
    const auto found = m_Variants.find(key);
    if (found != m_Variants.end())
    {
        // The stored effect may be an empty pointer from a failed compile; ActivateParameters then
        // returns without setting anything.
        SetEffect(found->second);
        return;
    }
    // The fog switches are added to a local copy, not to the shader's own defines.
    shdFXDefines defines = GetDefines();
    if (depthFog)
        defines.Add("_FOG_D", "1");
    if (heightFog)
        defines.Add("_FOG_H", "1");
    // The name is held in a local string across LoadFile and set again below, so the next variant
    // starts from the same file whatever LoadFile does to the stored name.
    const qkString file = GetFxFileName();
    // A variant that does not compile is kept empty too: it is not compiled again at every Begin.
    if (!LoadFile(file.c_str(), defines))
        SetEffect(boost::shared_ptr<pfEffect>());
    SetFxFileName(file.c_str());
    m_Variants.emplace(key, GetEffectRef());
}

void shdQKWaterReflection::ActivateParameters(uint32_t)
{
    pfEffect* effect = GetEffect();
    qgEngineDx* engine = qgEngineDx::Get();
    if (effect == nullptr || engine == nullptr)
        return;
    const qmMatrix& world = engine->GetWorldMatrix();
    qmMatrix viewProjection, worldViewProjection, clipToTexture, uvProjection;
    // Products apply from right to left: a vertex goes through world, then view, then projection.
    viewProjection.SetProduct(engine->GetProjectionMatrix(), engine->GetViewMatrix());
    worldViewProjection.SetProduct(viewProjection, world);
    shdQKSetFloats(*effect, "WorldViewProj", worldViewProjection.GetElements(), 16);
    std::copy(s_ClipToTexture, s_ClipToTexture + 16, clipToTexture.GetElements());
    // After the divide u is 0.5 - 0.5 * x / w, so clip x -1 maps to 1 and +1 to 0; v follows y in
    // the same way. The context's matrix is applied last, in texture space.
    uvProjection.SetProduct(clipToTexture, worldViewProjection);
    uvProjection.SetProduct(m_UVMatrix, uvProjection);
    shdQKSetFloats(*effect, "UVProj", uvProjection.GetElements(), 16);
    shdQKSetFloats(*effect, "World", world.GetElements(), 16);
    const shdQKLoader& loader = GetShdQKLoader();
    boost::shared_ptr<qgTextureDx> reflection, waves;
    loader.GetReflectionTexture(reflection);
    loader.GetWavesBumpTexture(waves);
    SetTexture(effect->GetParameterByName(nullptr, "ReflTex"), reflection.get());
    SetTexture(effect->GetParameterByName(nullptr, "NormTex"), waves.get());
    const shdQKWaterSettings& water = loader.GetSettings().m_Water;
    // The scroll grows with the animation time: 100 at the default speed of 0.001 gives 0.1.
    const float scroll = water.m_AnimationTime * water.m_Speed;
    shdQKSetFloats(*effect, "Scroll0", &scroll, 1);
    shdQKSetFloats(*effect, "Scale0", &water.m_Scale, 1);
    shdQKSetFloats(*effect, "PerturbationScale", &water.m_Perturbation, 1);
    float eye[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    GetEyePosition(eye);
    shdQKSetFloats(*effect, "EyePos", eye, 4);
    qmMatrix inverseWorld;
    P3f eyeObject(eye[0], eye[1], eye[2]);
    // When the world matrix has no inverse, the eye's world position is sent unchanged as the
    // object-space one.
    if (inverseWorld.Inverse(world))
        eyeObject = qmTransformPoint(eyeObject, inverseWorld);
    const float eyeObjectValues[4] = {eyeObject.x, eyeObject.y, eyeObject.z, 1.0f};
    shdQKSetFloats(*effect, "EyePosObj", eyeObjectValues, 4);
    const float waterFresnel[4] = {water.m_WaterFresnelBias, water.m_WaterFresnelPower, 0.0f, 1.0f};
    shdQKSetFloats(*effect, "WaterFresnel", waterFresnel, 4);
    WaterColour(*effect, "WaterColor", water.m_SurfaceColor);
    WaterColour(*effect, "WaterDeepColor", water.m_DeepColor);
    const float reflFresnel[4] = {water.m_ReflFresnelBias, water.m_ReflFresnelPower, 0.0f, 1.0f};
    shdQKSetFloats(*effect, "ReflFresnel", reflFresnel, 4);
    const float opacityFresnel[4] = {water.m_Opacity, 1.0f, 0.0f, 1.0f};
    shdQKSetFloats(*effect, "OpacityFresnel", opacityFresnel, 4);
    SetFog(effect->GetParameterByName(nullptr, "FogDepthConstant"),
           effect->GetParameterByName(nullptr, "FogHeightConstant"));
}
