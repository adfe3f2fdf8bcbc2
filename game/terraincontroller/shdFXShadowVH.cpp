// shdFXShadowVH: the cloud-shadow effect's technique, pass, shadow attribute values and the values of a draw.
#include "shdFXShadowVH.h"

#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "shdFXDefines.h"
#include "shdPass.h"
#include "tcCloudShadowInputs.h"

// Multiplies a shadow map and two cloud layers onto the ground already drawn, with values taken
// from a tcCloudShadowInputs. Load adds the pass, loads the effect with the cloud define and picks
// a technique from the inputs. For a draw BeginShadow comes first, because it stores the shadow
// map, light position and matrices that SetDrawParameters later sends through the handles. When
// BeginShadow returns 0, the effect is not left begun and the caller has nothing to end.
const char* const shdFXShadowVH::HANDLE_NAMES[HandleCount] = {
    "Cloud1Tex",
    "Cloud2Tex",
    "UVCloudScaleOffset1",
    "UVCloudScaleOffset2",
    "CloudColor0",
    "CloudColor1",
    "fScale",
    "fZScale",
    "LightPos",
    "TsmViewport",
    "Tsm",
    "UVWorldViewProj",
    "ShadowTex",
    "ShadowDensity",
    "SunAmbient",
    "SunColor",
    "UVTerrainScale",
};

namespace {

constexpr uint32_t s_PixelShader20 = 0xFFFF0200u;
constexpr uint32_t s_DestColour = 9, s_SourceColour = 3, s_GreaterEqual = 7, s_Projected = 256;

void Colour(const uint32_t argb, float scale, float out[4])
{
    out[0] = float((argb >> 16) & 0xFF) / 255.0f * scale;
    out[1] = float((argb >> 8) & 0xFF) / 255.0f * scale;
    out[2] = float(argb & 0xFF) / 255.0f * scale;
    out[3] = float(argb >> 24) / 255.0f * scale;
}

} // namespace

shdFXShadowVH* shdFXShadowVH::Create()
{
    return qkNEW(7, shdFXShadowVH);
}

void shdFXShadowVH::GetHandles()
{
    shdFXShader::GetHandles();
    // The index ties the enum to HANDLE_NAMES, so both lists must keep the same order.
    // SetDrawParameters also adds a layer number to Cloud1Tex and UVCloudScaleOffset1, which needs
    // each pair to stay adjacent.
    for (uint32_t i = 0; i < HandleCount; ++i)
        m_Handles[i] = GetEffect() != nullptr ? GetEffect()->GetParameterByName(nullptr, HANDLE_NAMES[i]) : nullptr;
}

// The more capable case is tested first, so path 1 with pixel shaders 2.0 and the capability gives
// "t1", and "t2" is reached only when one of them is lacking. A missing engine counts as version
// 0, which leaves path 1 as the only one with a technique.
const char* shdFXShadowVH::ChooseTechniqueName(const tcCloudShadowInputs& inputs)
{
    const qgEngineDx* engine = qgEngineDx::Get();
    const uint32_t pixelShader = engine != nullptr ? engine->GetPixelShaderVersion() : 0;
    if (pixelShader >= s_PixelShader20 && inputs.m_Capability33)
        return inputs.m_RenderPath == 0 ? "t0" : "t1";
    if (inputs.m_RenderPath == 1)
        return "t2";
    qkREPORT(qkERR_ASSERT, "no shadowmap rendering path available.");
    return nullptr;
}

bool shdFXShadowVH::Load(const char* path, const tcCloudShadowInputs& inputs)
{
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(7, shdPass);
    pass->SetRenderState(27, 1); // alpha blending: twice the product of the pass colour and the ground's
    // Source times destination is added to destination times source, so a pass colour of 0.5
    // leaves the ground as it is, 0.25 halves it and 1 doubles it.
    pass->SetBlend(s_DestColour, s_SourceColour);
    pass->ResetTexCoordIndices();
    pass->SetRenderState(14, 0); // no z write
    pass->SetRenderState(15, 1); // alpha test
    pass->SetRenderState(24, 4);
    pass->SetRenderState(25, s_GreaterEqual);
    // This flag and the technique are both settled from the inputs given to Load; a later change
    // of the render path does not alter them until the effect is loaded again.
    if (inputs.m_RenderPath == 1)
        pass->SetTextureStageState(0, 24, s_Projected);
    AddPass(pass);
    shdFXDefines defines;
    defines.Add("_B_CLOUDS", "1");
    const bool loaded = path != nullptr && shdFXShader::Load(path, defines, 0);
    const char* name = ChooseTechniqueName(inputs);
    m_Technique = GetEffect() != nullptr && name != nullptr ? GetEffect()->GetTechniqueByName(name) : nullptr;
    if (m_Technique != nullptr)
        SetTechniqueHandle(m_Technique);
    GetHandles();
    return loaded && m_Technique != nullptr;
}

uint32_t shdFXShadowVH::BeginShadow(const tcCloudShadowInputs& inputs)
{
    if (m_Technique == nullptr || !shdFXShader::Begin(nullptr))
        return 0;
    // With the attribute disabled the members keep what the last enabled call stored. Enabled but
    // without a map, only the texture is cleared, which is enough to give 0 passes below.
    if (inputs.m_AttributeEnabled)
    {
        if (inputs.m_HasShadowMap && inputs.m_ShadowTexture != nullptr)
        {
            m_ShadowTexture = inputs.m_ShadowTexture;
            for (int i = 0; i < 3; ++i)
                m_LightPosition[i] = inputs.m_LightPosition[i];
            m_UV[0] = inputs.m_UVMatrices[0];
            m_UV[1] = inputs.m_UVMatrices[1];
        }
        else
            m_ShadowTexture = nullptr;
    }
    const uint32_t passes = m_ShadowTexture != nullptr ? inputs.m_ShadowPassCount : 0;
    // The base Begin has already succeeded here, so it must be closed before 0 is returned.
    if (passes == 0)
        End();
    return passes;
}

bool shdFXShadowVH::BeginPass(uint32_t pass)
{
    // Stored before the base is called, so GetCurrentPass gives the requested pass even if the
    // base fails to begin it.
    m_CurrentPass = int32_t(pass);
    return shdFXShader::BeginPass(pass);
}

void shdFXShadowVH::SetDrawParameters(const tcCloudShadowInputs& inputs, bool mappy, uint32_t cellsX, uint32_t cellsY,
                                      float cellSize, float heightScale)
{
    // The alphas are opacities and the shader gets what remains: a shadow alpha of 0.3 gives a
    // density of 0.7. Both values are stored before the effect check, so the getters follow the
    // inputs even without an effect.
    m_LastShadowDensity = mappy ? 1.0f : 1.0f - inputs.m_ShadowAlpha;
    m_LastCloudColour = mappy ? 1.0f : 1.0f - inputs.m_CloudAlpha;
    if (GetEffect() == nullptr)
        return;
    SetMatrices();
    SetVector(m_Handles[LightPos], m_LightPosition[0], m_LightPosition[1], m_LightPosition[2], 1.0f);
    // Clip space to texture space: scaling (0.5, -0.5, 1), then translation (0.5, 0.5, z).
    qmMatrix viewport(true);
    // Maps x from -1..1 to 0..1 and flips y, since texture rows run downwards: y = 1 becomes 0 and
    // y = -1 becomes 1.
    viewport[0] = 0.5f;
    viewport[5] = -0.5f;
    viewport[12] = 0.5f;
    viewport[13] = 0.5f;
    viewport[14] = inputs.m_RenderPath == 1 ? inputs.m_DepthBias : 0.0f;
    SetMatrix(m_Handles[TsmViewport], viewport.GetElements());
    SetMatrix(m_Handles[Tsm], inputs.m_LightTransform.GetElements());
    qmMatrix uv;
    // The two matrices stored by BeginShadow are combined here; a matrix product depends on the
    // order of its factors, so they cannot be swapped.
    uv.SetProduct(m_UV[0], m_UV[1]);
    SetMatrix(m_Handles[UVWorldViewProj], uv.GetElements());
    if (m_ShadowTexture != nullptr && m_Handles[ShadowTex] != nullptr)
        GetEffect()->SetTexture(m_Handles[ShadowTex], m_ShadowTexture);
    const float density = m_LastShadowDensity, cloud = m_LastCloudColour;
    SetVector(m_Handles[ShadowDensity], density, density, density, density);
    float ambient[4], sun[4];
    Colour(inputs.m_SunAmbient, 1.0f, ambient);
    // At intensity 1 a full channel goes out as 0.5, the value that is neutral under this pass's
    // doubling blend.
    Colour(inputs.m_SunDiffuse, inputs.m_SunIntensity * 0.5f, sun);
    SetVector(m_Handles[SunAmbient], ambient);
    SetVector(m_Handles[SunColor], sun);
    // A layer without a texture (none loaded) reads the other layer's; with neither there is no cloud to shade
    // the ground, where an unbound sampler would have covered it all.
    qgTextureDx* const* clouds = inputs.m_CloudTexture;
    for (uint32_t layer = 0; layer < 2; ++layer)
    {
        SetVector(m_Handles[UVCloudScaleOffset1 + layer], inputs.m_CloudOffset[layer][0],
                  inputs.m_CloudOffset[layer][1], inputs.m_CloudScale, 1.0f);
        SetTexture(m_Handles[Cloud1Tex + layer], clouds[layer] != nullptr ? clouds[layer] : clouds[1 - layer]);
    }
    const float shade = clouds[0] != nullptr || clouds[1] != nullptr ? cloud : 1.0f;
    SetVector(m_Handles[CloudColor0], shade, shade, shade, shade);
    SetVector(m_Handles[CloudColor1], 1.0f, 1.0f, 1.0f, 1.0f);
    // The cloud layers lie over the map as over the roads and carpets: the weather's scale counts the cloud
    // picture's repeats across the map, not per world unit.
    const float width = float(cellsX) * cellSize, height = float(cellsY) * cellSize;
    // Reciprocals of the map's size turn a world position into 0..1 across the map: 100 cells of
    // 800 units give 1 / 80000 = 0.0000125. An empty map gives 0 instead of a division by zero.
    SetVector(m_Handles[UVTerrainScale], width > 0.0f ? 1.0f / width : 0.0f, height > 0.0f ? 1.0f / height : 0.0f, 0.0f,
              1.0f);
    SetFloat(m_Handles[fScale], cellSize);
    SetFloat(m_Handles[fZScale], heightScale);
    // Values changed after a pass has begun reach the device only through a commit; outside a
    // pass, beginning the next one applies them.
    if (GetEffect()->IsInPass())
        GetEffect()->CommitChanges();
}
