// fxPoissonBlur: the Poisson blur's effect, quad, taps and engine-owned single instance.
#include "fxPoissonBlur.h"

#include "fxEngine.h"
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

// Blurs m_Source by adding one quad to the current target, with corners, uv and tap offsets worked
// out afresh at each draw from the viewport, the source's size and m_Radius. The constructor loads
// the effect, makes the buffer and sets the pass's states; without an engine or the file it stops
// early, and RenderPass then does nothing. GetInstance gives the blur to the effect engine and
// keeps only a weak reference. Callers set m_Source and m_Radius before RenderPass, with the
// target and its viewport already in place.
qkSHARED_DECLARE(shdPass);
qkSHARED_DECLARE(fxPoissonBlur);

namespace {

// Position is in pixels, already transformed, with w = 1. The layout must match the declaration
// built in the constructor.
struct BlurVertex
{
    float m_X, m_Y, m_Z, m_W;
    float m_U, m_V;
};

// The engine's instance: the engine holds the only count, so the blur goes with it and a later call finds the
// weak reference expired.
boost::weak_ptr<fxHLSL> s_Instance;
// Only compared, never followed, so it may outlast the engine it names.
const fxEngine* s_InstanceEngine = nullptr;

} // namespace

// Each tap lies inside the unit circle, so no sample lands further than m_Radius texels from its
// pixel.
const float fxPoissonBlur::TAPS[TAP_COUNT][2] = {
    {-0.326212f, -0.40581f}, {-0.840144f, -0.07358f}, {-0.695914f, 0.457137f}, {-0.203345f, 0.620716f},
    {0.96234f, -0.194983f},  {0.473434f, -0.480026f}, {0.519456f, 0.767022f},  {0.185461f, -0.893124f},
    {0.507431f, 0.064425f},  {0.89642f, 0.412458f},   {-0.32194f, -0.932615f}, {-0.791559f, -0.59771f}};

fxPoissonBlur::fxPoissonBlur(const char* path)
{
    const qkString file(path != nullptr ? path : SHADER_FILE);
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !qkFileExists(file, true))
        return;
    Load(file.c_str(), shdFXDefines());
    qgVBDeclaration declaration;
    declaration.Add(pfD3DDECLTYPE_FLOAT4, pfD3DDECLUSAGE_POSITIONT);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 0);
    // Dynamic, because FillVertexBuffer rewrites the four corners at each draw.
    m_Buffer = engine->GetVBCtrl().CreateVBFromDeclaration(4, qgVBDx::USAGE_DYNAMIC | qgVBDx::USAGE_WRITEONLY,
                                                           declaration, pfD3DPT_TRIANGLEFAN);
    // The buffer is released unfilled here, so that FillVertexBuffer can lock it later.
    if (m_Buffer)
        m_Buffer->Unlock();
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass, true);
    if (!pass || m_Shader == nullptr)
        return;
    pass->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    // The quad is neither tested against depth nor written to it, so it covers the viewport
    // whatever was drawn before.
    pass->SetRenderState(pfD3DRS_ZENABLE, 0);
    pass->SetRenderState(pfD3DRS_ZWRITEENABLE, 0);
    pass->SetRenderState(pfD3DRS_ZFUNC, pfD3DCMP_ALWAYS);
    // One and one add the blur to what the target holds: 0.2 there and 0.3 from the blur give 0.5.
    pass->SetBlend(pfD3DBLEND_ONE, pfD3DBLEND_ONE);
    m_Shader->AddPass(pass);
}

fxPoissonBlur::~fxPoissonBlur()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && m_Buffer)
        engine->GetVBCtrl().Destroy(m_Buffer);
}

fxPoissonBlur* fxPoissonBlur::GetInstance()
{
    fxEngine* engine = fxEngine::Get();
    if (engine == nullptr)
        return nullptr;
    boost::shared_ptr<fxHLSL> held = s_Instance.lock();
    // A new engine (after the last one went) gets a blur of its own.
    if (held && s_InstanceEngine == engine)
        return static_cast<fxPoissonBlur*>(held.get());
    boost::shared_ptr<fxHLSL> made = qkSHARED_NEW(qkMEM_CAT_DEFAULT, fxPoissonBlur);
    if (!made)
        return nullptr;
    // The engine must take its count before made goes out of scope, or the pointer returned would
    // dangle.
    engine->AddHLSLEffect(made);
    s_Instance = made;
    s_InstanceEngine = engine;
    return static_cast<fxPoissonBlur*>(made.get());
}

void fxPoissonBlur::ComputeOffsets(float out[TAP_COUNT][4]) const
{
    const float width = m_Source ? float(m_Source->GetWidth()) : 0.0f;
    const float height = m_Source ? float(m_Source->GetHeight()) : 0.0f;
    // A missing source or a zero side gives zero offsets instead of a division by zero.
    const float sx = width > 0.0f ? m_Radius / width : 0.0f;
    const float sy = height > 0.0f ? m_Radius / height : 0.0f;
    for (uint32_t i = 0; i < TAP_COUNT; ++i)
    {
        // With radius 4 and a source 256 wide, sx is 0.015625, and the tap at x = 0.96234 moves by
        // about 0.015, or 3.85 texels.
        out[i][0] = TAPS[i][0] * sx;
        out[i][1] = TAPS[i][1] * sy;
        out[i][2] = 0.0f;
        out[i][3] = 0.0f;
    }
}

void fxPoissonBlur::FillVertexBuffer()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !m_Buffer)
        return;
    auto* v = static_cast<BlurVertex*>(m_Buffer->Lock(0, 4, pfD3DLOCK_DISCARD));
    if (v == nullptr)
        return;
    pfD3DVIEWPORT9 viewport;
    engine->GetDevice().GetViewport(viewport);
    const float x = float(viewport.X), y = float(viewport.Y);
    const float w = float(viewport.Width), h = float(viewport.Height);
    // The effect maps the quad's pixels into the viewport it is told of.
    const float view[4] = {x, y, w, h};
    SetVector("ViewPort", view);
    // Direct3D 9 puts pixel centres on whole coordinates, so half a texel lines pixels up with
    // texels: at 256 wide, u runs from 0.00195 to 1.00195.
    const std::pair<float, float> half = m_Source ? m_Source->GetHalfTexel() : std::pair<float, float>(0.0f, 0.0f);
    // The corners go round from the top left, as a fan needs.
    const float corners[4][4] = {{x, y, 0, 0}, {x + w, y, 1, 0}, {x + w, y + h, 1, 1}, {x, y + h, 0, 1}};
    for (int i = 0; i < 4; ++i)
        v[i] = {corners[i][0], corners[i][1], 0.0f, 1.0f, corners[i][2] + half.first, corners[i][3] + half.second};
    m_Buffer->Unlock();
}

void fxPoissonBlur::RenderPass(uint32_t pass)
{
    if (!IsLoaded() || !m_Buffer)
        return;
    fxHLSL::RenderPass(pass);
    // This also sets "ViewPort", so it belongs with the other parameters, ahead of BeginPass and
    // CommitChanges.
    FillVertexBuffer();
    SetTexture("MyTex", m_Source ? m_Source->GetTexture().get() : nullptr);
    SetFloat("Radius", m_Radius);
    float offsets[TAP_COUNT][4];
    ComputeOffsets(offsets);
    SetVectorArray("Poisson", &offsets[0][0], TAP_COUNT);
    BeginPass(0);
    CommitChanges();
    m_Buffer->Activate(0);
    m_Buffer->Draw(0, 2);
    EndPass();
}
