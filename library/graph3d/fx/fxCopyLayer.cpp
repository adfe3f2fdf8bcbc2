// fxCopyLayer: the copy layer's vertex layout, pass, quad and copy.
#include "fxCopyLayer.h"

#include "fxRenderTarget.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "shdPass.h"
#include "shdShader.h"

namespace {

// Draws a texture as a quad with the fixed-function stages, taking its texels unblended. Init
// fixes the vertex layout and the pass, FillVertexBuffer writes the corners and SetStates binds
// the pass and the texture. The last two read m_Source, so the source must be set before the layer
// is drawn.
struct CopyVertex
{
    float m_X, m_Y, m_Z, m_Rhw;
    float m_U, m_V;
};
static_assert(sizeof(CopyVertex) == 24);

} // namespace

fxCopyLayer::~fxCopyLayer()
{
    m_Source.reset();
}

void fxCopyLayer::Init()
{
    qgVBDeclaration declaration;
    declaration.Add(pfD3DDECLTYPE_FLOAT4, pfD3DDECLUSAGE_POSITIONT);
    declaration.Add(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD);
    CreateVertexBuffer(declaration);
    CreateShader();
}

void fxCopyLayer::CreateShader()
{
    fxLayer::CreateShader();
    shdPass* pass = m_Shader ? m_Shader->GetPass(0) : nullptr;
    if (pass == nullptr)
        return;
    pass->SetRenderState(pfD3DRS_ALPHABLENDENABLE, 0);
    pass->SetRenderState(pfD3DRS_ALPHATESTENABLE, 0);
    // Stage 0: select argument 1, the texture, for colour and alpha.
    pass->SetColorOp(0, pfD3DTOP_SELECTARG1, 2, 1);
    pass->SetAlphaOp(0, pfD3DTOP_SELECTARG1, 2, 1);
}

void fxCopyLayer::FillVertexBuffer(float x, float y, float width, float height)
{
    auto* vertices = static_cast<CopyVertex*>(LockVertices());
    if (vertices == nullptr)
        return;
    float du = 0.0f, dv = 0.0f;
    // The shift stays zero without a source or with a zero dimension, which also avoids a division
    // by zero.
    if (m_Source && m_Source->GetWidth() != 0 && m_Source->GetHeight() != 0)
    {
        // Direct3D 9 puts pixel centres on whole coordinates, so an unshifted quad would sample
        // texel edges. For a source 256 wide du is 0.5 / 256, about 0.00195, the centre of texel
        // 0.
        du = 0.5f / float(m_Source->GetWidth());
        dv = 0.5f / float(m_Source->GetHeight());
    }
    vertices[0] = {x, y, 0.0f, 1.0f, 0.0f + du, 0.0f + dv};
    vertices[1] = {x + width, y, 0.0f, 1.0f, 1.0f + du, 0.0f + dv};
    vertices[2] = {x + width, y + height, 0.0f, 1.0f, 1.0f + du, 1.0f + dv};
    vertices[3] = {x, y + height, 0.0f, 1.0f, 0.0f + du, 1.0f + dv};
    UnlockVertices();
}

void fxCopyLayer::SetStates()
{
    if (m_Shader && m_Shader->GetNbPasses() != 0)
        m_Shader->RenderPass(0);
    if (m_Source)
        m_Source->Activate(0);
}

void fxCopyLayer::Copy(fxRenderTarget& target, const boost::shared_ptr<qgTextureDx>& texture)
{
    // Set before the drawing because both the texel shift and the binding on stage 0 come from it.
    // The reset at the end drops the layer's reference, so the layer does not keep the texture
    // alive.
    m_Source = texture;
    target.Begin(true, true, true);
    RenderFullScreen();
    target.End();
    m_Source.reset();
}
