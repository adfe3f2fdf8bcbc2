// fxGrayscaleToNormalMap: the normal-map effect's vertices, pass, pixel shader and conversion.
#include "fxGrayscaleToNormalMap.h"

#include "fxRenderTarget.h"
#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "shdPass.h"
#include "shdShader.h"

#include <algorithm>

namespace {

// Draws one quad whose four coordinate sets each reach a different neighbouring texel, so the
// pixel shader can turn height differences into a normal. Init builds buffer, shader and pixel
// shader once; Convert then stores both targets and calls RenderFullScreen, which goes through the
// base layer to FillVertexBuffer, SetStates and Draw. Target, texture and source are shared state
// between those steps, and both inputs are dropped after a draw, so they have to be set again for
// the next one.
struct NormalMapVertex
{
    float m_X, m_Y, m_Z, m_Rhw;
    float m_UV[4][2];
};
// FillVertexBuffer indexes the locked memory as an array of this struct, so its size must equal
// the declaration made in Init: 16 bytes of position plus 4 x 8 of coordinates.
static_assert(sizeof(NormalMapVertex) == 48);

constexpr uint32_t s_NormalArgTextureFactor = 3;

} // namespace

// r0 becomes (dx, dy, 0, 0), doubled squares go into t1, and the halved dot product gives 1 - dx²
// - dy² for blue and alpha. With left 0.6, right 0.4 and above equal to below, dx is 0.2 and the
// result is (0.7, 0.5, 0.96, 0.96).
const char* const fxGrayscaleToNormalMap::PIXEL_SHADER_TEXT =
    "ps.1.1\ntex t0\ntex t1\ntex t2\ntex t3\nsub    r0, t0, t1\nsub    r1, t3, t2\nmul\tt0, r0, c0\n"
    "mad\tr0, r1, c1, t0\nmul_x2 t1, r0, r0\ndp3_d2 r1, 1-t1, c2\nadd\tr0, r0, c3\nmad\tr0, r1, c4, r0\n";

fxGrayscaleToNormalMap::~fxGrayscaleToNormalMap()
{
    m_Texture.reset();
    m_Source.reset();
}

void fxGrayscaleToNormalMap::Init()
{
    // Leaving buffer and shader empty is enough to disable drawing: LockVertices then returns
    // null, and SetStates and Draw return early.
    if (!HasPixelShaders())
        return;
    qgVBDeclaration declaration;
    declaration.Add(pfD3DDECLTYPE_FLOAT4, pfD3DDECLUSAGE_POSITIONT);
    for (uint32_t set = 0; set < 4; ++set)
        declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, set);
    CreateVertexBuffer(declaration);
    CreateShader();
    CreatePixelShaders();
}

void fxGrayscaleToNormalMap::CreateShader()
{
    // The base puts its own pixel shader on pass 0, so CreatePixelShaders has to run after this to
    // set the normal-map one there.
    fxLayer::CreateShader();
    shdPass* pass = m_Shader ? m_Shader->GetPass(0) : nullptr;
    const qgEngineDx* engine = qgEngineDx::Get();
    if (pass == nullptr || engine == nullptr)
        return;
    const uint32_t stages = std::min<uint32_t>(4, engine->GetNbTextureStages());
    for (uint32_t stage = 0; stage < stages; ++stage)
    {
        pass->SetTextureStageState(stage, pfD3DTSS_TEXCOORDINDEX, stage);
        pass->SetColorOp(stage, pfD3DTOP_SELECTARG1, s_NormalArgTextureFactor, 1);
        pass->SetAlphaOp(stage, pfD3DTOP_SELECTARG1, s_NormalArgTextureFactor, 1);
    }
}

void fxGrayscaleToNormalMap::CreatePixelShaders()
{
    if (shdPass* pass = m_Shader ? m_Shader->GetPass(0) : nullptr)
        pass->SetPixelShader(PIXEL_SHADER_NAME, PIXEL_SHADER_TEXT);
}

void fxGrayscaleToNormalMap::RenderFullScreen()
{
    // No clear is needed because the quad covers the viewport and the one-by-zero blend overwrites
    // it.
    if (m_Target)
        m_Target->Begin(false, false, false);
    fxLayer::RenderFullScreen();
    EndTarget();
    m_Texture.reset();
    m_Source.reset();
}

void fxGrayscaleToNormalMap::FillVertexBuffer(float x, float y, float width, float height)
{
    auto* vertices = static_cast<NormalMapVertex*>(LockVertices());
    if (vertices == nullptr)
        return;
    float hu = 0.0f, hv = 0.0f;
    HalfTexel(m_Target.get(), hu, hv);
    // A 256-texel-wide target gives hu = 1/512 and du = 1/256, one whole texel.
    const float du = hu * 2.0f, dv = hv * 2.0f;
    const float corners[4][4] = {{x, y, hu, hv},
                                 {x + width, y, 1.0f + hu, hv},
                                 {x + width, y + height, 1.0f + hu, 1.0f + hv},
                                 {x, y + height, hu, 1.0f + hv}};
    // Left, right, below, above.
    const float taps[4][2] = {{-du, 0.0f}, {du, 0.0f}, {0.0f, dv}, {0.0f, -dv}};
    for (uint32_t i = 0; i < 4; ++i)
    {
        NormalMapVertex& v = vertices[i];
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
    UnlockVertices();
}

void fxGrayscaleToNormalMap::SetStates()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !m_Shader || m_Shader->GetNbPasses() == 0)
        return;
    m_Shader->RenderPass(0);
    for (uint32_t stage = 0; stage < 4; ++stage)
    {
        // Each tex instruction samples the stage of its own number, hence one image on four
        // stages. A texture set beforehand wins over the source, even one passed to Convert.
        if (m_Texture)
            m_Texture->Activate(stage);
        else if (m_Source)
            m_Source->Activate(stage);
    }
    const float constants[5][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {0.5f, 0.5f, 0, 0}, {0, 0, 1, 1}};
    engine->GetDevice().SetShaderConstantF(true, 0, constants[0], 5);
}

void fxGrayscaleToNormalMap::Convert(const boost::shared_ptr<fxRenderTarget>& destination,
                                     const boost::shared_ptr<fxRenderTarget>& source)
{
    m_Target = destination;
    m_Source = source;
    RenderFullScreen();
}
