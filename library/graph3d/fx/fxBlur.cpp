// fxBlur: the four-tap blur's vertices, pass, pixel shader and constants.
#include "fxBlur.h"

#include "fxRenderTarget.h"
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "shdPass.h"
#include "shdShader.h"

namespace {

// Written straight into the locked buffer, so it must match the declaration in Init: four floats
// of position and four sets of two, 16 + 32 = 48 bytes.
struct FourTapVertex
{
    float m_X, m_Y, m_Z, m_Rhw;
    float m_UV[4][2];
};
static_assert(sizeof(FourTapVertex) == 48);

constexpr uint32_t s_AddressClamp = 3;

} // namespace

// With c0 at 0.5 each lrp averages two values, so r0 becomes the mean of the four taps: 0.2, 0.4,
// 0.6 and 0.8 give 0.3 and 0.7, then 0.5. The last line multiplies by c1 and by 4, which undoes
// the quarter that SetStates puts into c1.
const char* const fxBlur::PIXEL_SHADER_TEXT = "ps.1.1\ntex t0\ntex t1\ntex t2\ntex t3\nlrp t0, c0, t0, t1\n"
                                              "lrp t2, c0, t2, t3\nlrp r0, c0, t0, t2\nmul_x4 r0, r0, c1\n";

void fxBlur::WriteFourTaps(void* out, float x, float y, float width, float height, float hu, float hv,
                           const float taps[4][2])
{
    // Corners run around the rectangle from the top-left. The half texel in each coordinate lines
    // texel centres up with pixel centres, which Direct3D 9 sets half a pixel apart.
    const float corners[4][4] = {{x, y, hu, hv},
                                 {x + width, y, 1.0f + hu, hv},
                                 {x + width, y + height, 1.0f + hu, 1.0f + hv},
                                 {x, y + height, hu, 1.0f + hv}};
    auto* vertices = static_cast<FourTapVertex*>(out);
    for (uint32_t i = 0; i < 4; ++i)
    {
        FourTapVertex& v = vertices[i];
        v.m_X = corners[i][0];
        v.m_Y = corners[i][1];
        v.m_Z = 0.0f;
        v.m_Rhw = 1.0f;
        for (uint32_t set = 0; set < 4; ++set)
        {
            v.m_UV[set][0] = corners[i][2] + taps[set][0];
            v.m_UV[set][1] = corners[i][3] + taps[set][1];
        }
    }
}

fxBlur::~fxBlur()
{
    m_Source.reset();
}

void fxBlur::Init()
{
    if (!HasPixelShaders())
        return;
    qgVBDeclaration declaration;
    declaration.Add(pfD3DDECLTYPE_FLOAT4, pfD3DDECLUSAGE_POSITIONT);
    for (uint32_t set = 0; set < 4; ++set)
        declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, set);
    CreateVertexBuffer(declaration);
    CreateShader();
    shdPass* pass = m_Shader ? m_Shader->GetPass(0) : nullptr;
    if (pass == nullptr)
        return;
    pass->SetPixelShader("fxBlurPixelShader", PIXEL_SHADER_TEXT);
    for (uint32_t stage = 0; stage < 4; ++stage)
    {
        // Each stage reads its own coordinate set, one per tap. Clamping makes a tap beyond the
        // border repeat the edge texel instead of fetching the opposite side.
        pass->SetTextureStageState(stage, pfD3DTSS_TEXCOORDINDEX, stage);
        pass->SetSamplerState(stage, pfD3DSAMP_ADDRESSU, s_AddressClamp);
        pass->SetSamplerState(stage, pfD3DSAMP_ADDRESSV, s_AddressClamp);
    }
    // Comes last, once the pass has its shader text.
    CreatePixelShaders();
}

void fxBlur::SetPassPixelShader(const char* name, const char* text)
{
    if (shdPass* pass = m_Shader ? m_Shader->GetPass(0) : nullptr)
        pass->SetPixelShader(name, text);
}

void fxBlur::SetConstant(uint32_t index, float x, float y, float z, float w)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
    {
        const float values[4] = {x, y, z, w};
        engine->GetDevice().SetShaderConstantF(true, index, values, 1);
    }
}

void fxBlur::FillVertexBuffer(float x, float y, float width, float height)
{
    void* vertices = LockVertices();
    if (vertices == nullptr)
        return;
    float hu = 0.0f, hv = 0.0f;
    HalfTexel(m_Source.get(), hu, hv);
    const float du = hu * m_OffsetScale, dv = hv * m_OffsetScale;
    // The taps form a square around the pixel. If a half texel is 1/512 and the scale 3, each lies
    // 3/512, or 1.5 texels, away along both axes. The offsets are baked into the vertices, so a
    // new source size or scale needs another fill.
    const float taps[4][2] = {{-du, dv}, {du, dv}, {du, -dv}, {-du, -dv}};
    WriteFourTaps(vertices, x, y, width, height, hu, hv, taps);
    UnlockVertices();
}

void fxBlur::SetStates()
{
    if (!m_Shader || m_Shader->GetNbPasses() == 0)
        return;
    m_Shader->RenderPass(0);
    // All four stages sample the same source; only their coordinates differ.
    for (uint32_t stage = 0; stage < 4; ++stage)
        if (m_Source)
            m_Source->Activate(stage);
    SetConstant(0, 0.5f, 0.5f, 0.5f, 0.5f);
    // Pixel shaders 1.1 hold constants to the range -1 to 1, so a quarter is stored and the shader
    // multiplies by 4: an intensity of 2 travels as 0.5.
    const float scaled = 0.25f * m_Intensity;
    SetConstant(1, scaled, scaled, scaled, 1.0f);
    // Runs last, so constants set there replace the two above.
    SetShaderConstants();
}
