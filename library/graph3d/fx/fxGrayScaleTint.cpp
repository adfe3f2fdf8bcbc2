// fxGrayScaleTint: the tint's vertices, fixed-function stages and pixel shaders.
#include "fxGrayScaleTint.h"

#include "fxRenderTarget.h"
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "shdPass.h"
#include "shdPixelShader.h"
#include "shdPixelShaderBank.h"
#include "shdShader.h"

namespace {

// Turns an image into its luminance by a dot product with weights carried in the vertex colours,
// by pixel shader where available and by texture stages otherwise. Init builds the layout, the
// pass and then the shaders; SetStates applies the pass first and puts the chosen shader and its
// tint constant on top. The same vertices serve both ways, with the second colour read by the
// stages only.
struct TintVertex
{
    float m_X, m_Y, m_Z, m_Rhw;
    uint32_t m_Colour0, m_Colour1;
    float m_U, m_V;
};
static_assert(sizeof(TintVertex) == 32);

// These are Direct3D 9's own numeric values, passed straight to the pass.
constexpr uint32_t s_BlendDestColour = 9, s_TintSpecularEnable = 29, s_TintTextureFactor = 60;
constexpr uint32_t s_MultiplyAdd = 25, s_DotProduct3 = 24;
constexpr uint32_t s_TintArgDiffuse = 0, s_TintArgCurrent = 1, s_TintArgTexture = 2, s_TintArgSpecular = 4;

} // namespace

const char* const fxGrayScaleTint::TINT_TEXT = "ps.1.1\ntex t0\ndp3 r0, t0, v0\nmul_x4 r0, r0, c0\n";
// Saturating before the inversion keeps the result from going below zero: 0.3 times four is 1.2,
// held to 1 and inverted to 0.
const char* const fxGrayScaleTint::TINT_INVERSE_TEXT =
    "ps.1.1\ntex t0\ndp3 r0, t0, v0\nmul_x4_sat r0, r0, c0\nmov r0, 1-r0\n";

fxGrayScaleTint::~fxGrayScaleTint()
{
    m_TintShader.reset();
    m_InverseShader.reset();
}

void fxGrayScaleTint::Init()
{
    qgVBDeclaration declaration;
    declaration.Add(pfD3DDECLTYPE_FLOAT4, pfD3DDECLUSAGE_POSITIONT);
    declaration.AddIndexed(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR, 0);
    declaration.AddIndexed(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR, 1);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 0);
    CreateVertexBuffer(declaration);
    CreateShader();
    CreatePixelShaders();
}

void fxGrayScaleTint::CreateShader()
{
    fxLayer::CreateShader();
    shdPass* pass = m_Shader ? m_Shader->GetPass(0) : nullptr;
    if (pass == nullptr)
        return;
    // Without a pixel shader the stages give the luminance and the blend multiplies the frame by it.
    if (!HasPixelShaders())
        pass->SetBlend(s_BlendDestColour, pfD3DBLEND_ZERO);
    pass->SetRenderState(s_TintSpecularEnable, 0);
    // Gives texture times specular plus specular, because the dot product of the next stage reads
    // its inputs as signed values around one half. With a specular of one half, a texel of 0.6
    // becomes 0.8, which that stage expands back to 0.6.
    pass->SetColorOp(0, s_MultiplyAdd, s_TintArgTexture, s_TintArgSpecular, s_TintArgSpecular);
    pass->SetAlphaOp(0, pfD3DTOP_SELECTARG1, s_TintArgTexture, 1);
    pass->SetColorOp(1, s_DotProduct3, s_TintArgCurrent, s_TintArgDiffuse);
    pass->SetAlphaOp(1, pfD3DTOP_SELECTARG1, s_TintArgCurrent, 1);
    pass->SetRenderState(s_TintTextureFactor, m_Tint);
}

void fxGrayScaleTint::CreatePixelShaders()
{
    if (!HasPixelShaders())
        return;
    shdPixelShaderBank* bank = shdPixelShaderBank::GetEngineBank();
    if (bank == nullptr)
        return;
    m_TintShader = bank->Get("GrayScaleTint", TINT_TEXT);
    m_InverseShader = bank->Get("GrayScaleTintInv", TINT_INVERSE_TEXT);
}

void fxGrayScaleTint::FillVertexBuffer(float x, float y, float width, float height)
{
    auto* vertices = static_cast<TintVertex*>(LockVertices());
    if (vertices == nullptr)
        return;
    float hu = 0.0f, hv = 0.0f;
    // The shift starts at zero and is taken from m_Target, so the target must be set before the
    // vertices are filled.
    HalfTexel(m_Target.get(), hu, hv);
    // All four corners carry the same two colours, so interpolation leaves them constant over the
    // quad.
    vertices[0] = {x, y, 0.0f, 1.0f, LUMINANCE_WEIGHTS, SIGNED_HALF, hu, hv};
    vertices[1] = {x + width, y, 0.0f, 1.0f, LUMINANCE_WEIGHTS, SIGNED_HALF, 1.0f + hu, hv};
    vertices[2] = {x + width, y + height, 0.0f, 1.0f, LUMINANCE_WEIGHTS, SIGNED_HALF, 1.0f + hu, 1.0f + hv};
    vertices[3] = {x, y + height, 0.0f, 1.0f, LUMINANCE_WEIGHTS, SIGNED_HALF, hu, 1.0f + hv};
    UnlockVertices();
}

void fxGrayScaleTint::SetStates()
{
    // The pass took the tint when it was created; writing it again picks up a change made since.
    if (shdPass* pass = m_Shader ? m_Shader->GetPass(0) : nullptr)
        pass->SetRenderState(s_TintTextureFactor, m_Tint);
    fxLayer::SetStates();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !HasPixelShaders())
        return;
    // Unpacks alpha, red, green, blue bytes into the register's red, green, blue, alpha order.
    // 0x80FF4000 gives (1, 0.251, 0, 0.502).
    const float tint[4] = {float((m_Tint >> 16) & 0xFF) / 255.0f, float((m_Tint >> 8) & 0xFF) / 255.0f,
                           float(m_Tint & 0xFF) / 255.0f, float(m_Tint >> 24) / 255.0f};
    pfRenderDevice& device = engine->GetDevice();
    // One register from index 0: the c0 that both shader texts multiply by.
    device.SetShaderConstantF(true, 0, tint, 1);
    // Set after the base states so that the pass does not replace it. If the chosen shader is
    // null, the pixel shader stays as the pass left it.
    const boost::shared_ptr<shdPixelShader>& chosen = m_Inverse ? m_InverseShader : m_TintShader;
    if (chosen)
        device.SetPixelShader(chosen->GetDeviceShader());
}
