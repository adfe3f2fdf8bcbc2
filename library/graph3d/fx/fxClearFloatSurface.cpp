// fxClearFloatSurface: loading the clear effect, its quad over the viewport and its draw.
#include "fxClearFloatSurface.h"

#include "pfRenderDevice.h"
#include "qgEngineDx.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkFileSystem.h"
#include "qkMem.h"
#include "shdFXDefines.h"
#include "shdFXShader.h"
#include "shdPass.h"

#include <algorithm>

// Loads an effect and draws one quad with it over the current viewport, passing a stored colour to
// the shader. The constructor prepares the shader, its pass and a four-corner vertex buffer, and
// RenderPass later fills that buffer and draws. The buffer and m_Colour are the state carried
// between calls, so a colour once set serves each later draw until it is changed.
qkSHARED_DECLARE(shdPass);

fxClearFloatSurface::fxClearFloatSurface(const char* path)
{
    const qkString file(path != nullptr ? path : SHADER_FILE);
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !qkFileExists(file, true))
        return;
    Load(file.c_str(), shdFXDefines());
    qgVBDeclaration declaration;
    declaration.Add(pfD3DDECLTYPE_FLOAT4, pfD3DDECLUSAGE_POSITIONT);
    m_Buffer = engine->GetVBCtrl().CreateVBFromDeclaration(4, qgVBDx::USAGE_DYNAMIC | qgVBDx::USAGE_WRITEONLY,
                                                           declaration, pfD3DPT_TRIANGLEFAN);
    if (m_Buffer)
        m_Buffer->Unlock();
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    // Without a shader there is nothing to attach a pass to. The buffer may already exist then,
    // and the destructor still hands it back.
    if (!pass || m_Shader == nullptr)
        return;
    pass->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    pass->SetRenderState(pfD3DRS_ZENABLE, 0);
    pass->SetRenderState(pfD3DRS_ZWRITEENABLE, 0);
    pass->SetRenderState(pfD3DRS_ZFUNC, pfD3DCMP_ALWAYS);
    m_Shader->AddPass(pass);
}

fxClearFloatSurface::~fxClearFloatSurface()
{
    qgEngineDx* engine = qgEngineDx::Get();
    // The buffer goes back through the engine's buffer control, so this is skipped when the engine
    // has already gone.
    if (engine != nullptr && m_Buffer)
        engine->GetVBCtrl().Destroy(m_Buffer);
}

void fxClearFloatSurface::SetClearColor(float r, float g, float b, float a)
{
    m_Colour[0] = r, m_Colour[1] = g, m_Colour[2] = b, m_Colour[3] = a;
}

void fxClearFloatSurface::RenderPass(uint32_t pass)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (!IsLoaded() || !m_Buffer || engine == nullptr)
        return;
    SetVector("ClearColor", m_Colour);
    fxHLSL::RenderPass(pass);
    pfD3DVIEWPORT9 viewport;
    engine->GetDevice().GetViewport(viewport);
    const float x = float(viewport.X), y = float(viewport.Y);
    const float w = float(viewport.Width), h = float(viewport.Height);
    // The effect maps the quad's pixels into the viewport it is told of.
    const float view[4] = {x, y, w, h};
    SetVector("ViewPort", view);
    if (auto* v = static_cast<float*>(m_Buffer->Lock(0, 4, pfD3DLOCK_DISCARD)))
    {
        // Four floats per corner, clockwise from the top left as the triangle fan needs. A
        // viewport at (0, 0) of 640 by 480 gives (0, 0), (640, 0), (640, 480), (0, 480), drawn as
        // two triangles.
        const float quad[16] = {x, y, 0, 1, x + w, y, 0, 1, x + w, y + h, 0, 1, x, y + h, 0, 1};
        std::copy(quad, quad + 16, v);
        m_Buffer->Unlock();
    }
    BeginPass(0);
    CommitChanges();
    m_Buffer->Activate(0);
    m_Buffer->Draw(0, 2);
    EndPass();
}
