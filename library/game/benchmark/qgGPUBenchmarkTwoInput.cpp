// qgGPUBenchmarkTwoInput: the two-input pass's effect, quad and draw.
#include "qgGPUBenchmarkTwoInput.h"

#include "fxRenderTarget.h"
#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgRenderTextureDx.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "shdFXDefines.h"
#include "shdFXShader.h"
#include "shdPass.h"

namespace {

// Draws a viewport-sized quad that samples two render targets. The constructor loads the effect
// and prepares a four-vertex buffer and one pass; RenderPass then refills the quad from the
// current viewport on each call, so a changed target or viewport is followed. The caller sets
// m_Inputs beforehand. This struct must match the constructor's declaration: four position floats,
// then two texture coordinates.
struct QuadVertex
{
    float m_X, m_Y, m_Z, m_W;
    float m_U, m_V;
};

} // namespace

qgGPUBenchmarkTwoInput::qgGPUBenchmarkTwoInput(const char* path)
{
    const qkString file(path != nullptr ? path : SHADER_FILE);
    qgEngineDx* engine = qgEngineDx::Get();
    // Without an engine or the file nothing is created, and RenderPass returns early on the null
    // buffer.
    if (engine == nullptr || !qkFileExists(file, true))
        return;
    Load(file.c_str(), shdFXDefines());
    qgVBDeclaration declaration;
    // POSITIONT marks vertices as already transformed, so the corners are given in pixels and no
    // matrix applies.
    declaration.Add(pfD3DDECLTYPE_FLOAT4, pfD3DDECLUSAGE_POSITIONT);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 0);
    m_Buffer = engine->GetVBCtrl().CreateVBFromDeclaration(4, qgVBDx::USAGE_DYNAMIC | qgVBDx::USAGE_WRITEONLY,
                                                           declaration, pfD3DPT_TRIANGLEFAN);
    // The vertices are written later under FillVertexBuffer's own lock, so the initial one is
    // released here.
    if (m_Buffer)
        m_Buffer->Unlock();
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass, true);
    if (!pass || m_Shader == nullptr)
        return;
    // With culling and depth off, neither the quad's winding nor earlier depth values can reject
    // its pixels.
    pass->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    pass->SetRenderState(pfD3DRS_ZENABLE, 0);
    pass->SetRenderState(pfD3DRS_ZWRITEENABLE, 0);
    pass->SetRenderState(pfD3DRS_ZFUNC, pfD3DCMP_ALWAYS);
    m_Shader->AddPass(pass);
}

qgGPUBenchmarkTwoInput::~qgGPUBenchmarkTwoInput()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && m_Buffer)
        engine->GetVBCtrl().Destroy(m_Buffer);
}

void qgGPUBenchmarkTwoInput::FillVertexBuffer()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !m_Buffer)
        return;
    // Discarding lets the driver hand out fresh memory while the GPU still reads the last quad;
    // the old contents are lost, so all four vertices are rewritten.
    auto* v = static_cast<QuadVertex*>(m_Buffer->Lock(0, 4, pfD3DLOCK_DISCARD));
    if (v == nullptr)
        return;
    pfD3DVIEWPORT9 viewport;
    engine->GetDevice().GetViewport(viewport);
    const float x = float(viewport.X), y = float(viewport.Y);
    const float w = float(viewport.Width), h = float(viewport.Height);
    const float view[4] = {x, y, w, h};
    SetVector("ViewPort", view);
    // Corners run round the edge, as a fan needs: a 512 x 512 viewport at the origin gives (0,0),
    // (512,0), (512,512), (0,512).
    const float corners[4][4] = {{x, y, 0, 0}, {x + w, y, 1, 0}, {x + w, y + h, 1, 1}, {x, y + h, 0, 1}};
    for (int i = 0; i < 4; ++i)
        v[i] = {corners[i][0], corners[i][1], 0.0f, 1.0f, corners[i][2], corners[i][3]};
    m_Buffer->Unlock();
}

// The quad, the viewport vector and the textures are set before BeginPass, and CommitChanges
// follows it before the draw. An empty input binds a null texture.
void qgGPUBenchmarkTwoInput::RenderPass(uint32_t pass)
{
    if (!IsLoaded() || !m_Buffer)
        return;
    fxHLSL::RenderPass(pass);
    FillVertexBuffer();
    SetTexture("InputA", m_Inputs[0] ? m_Inputs[0]->GetTexture().get() : nullptr);
    SetTexture("InputB", m_Inputs[1] ? m_Inputs[1]->GetTexture().get() : nullptr);
    BeginPass(0);
    CommitChanges();
    m_Buffer->Activate(0);
    m_Buffer->Draw(0, 2);
    EndPass();
}
