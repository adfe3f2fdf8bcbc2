// fxDynaGlow: the glow's effect, quad over four levels, halved weights and engine-owned single instance.
#include "fxDynaGlow.h"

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

// Combines four textures in one additive draw, with the quad, textures and weights refreshed at
// each RenderPass. The constructor loads the effect and builds its buffer and pass once; callers
// then fill m_Levels and m_Weights before rendering. GetInstance shares one object whose lifetime
// rests with the post-effect engine, while this file keeps only a weak reference to it.
qkSHARED_DECLARE(shdPass);
qkSHARED_DECLARE(fxDynaGlow);

namespace {

// The layout must match the declaration built in the constructor: 16 bytes of position, then four
// coordinate pairs of 8 bytes, 48 in all.
struct GlowVertex
{
    float m_X, m_Y, m_Z, m_W;
    float m_UV[fxDynaGlow::LEVEL_COUNT][2];
};

// Weak on purpose: the engine's list holds the strong reference, so this one does not keep the
// effect alive after the engine has dropped it.
boost::weak_ptr<fxHLSL> s_Instance;
// Used only for comparing addresses, so that an effect made for another engine is not handed out.
const fxEngine* s_InstanceEngine = nullptr;

// The level sampled through each coordinate set and stage: D, then A, B and C.
constexpr uint32_t s_LevelOfSet[fxDynaGlow::LEVEL_COUNT] = {3, 0, 1, 2};
// The effect's textures in stage order.
const char* const s_TextureNames[fxDynaGlow::LEVEL_COUNT] = {"TexD", "TexA", "TexB", "TexC"};

} // namespace

const char* const fxDynaGlow::WEIGHT_NAMES[LEVEL_COUNT] = {"m0", "m1", "m2", "th"};

fxDynaGlow::fxDynaGlow(const char* path)
{
    const qkString file(path != nullptr ? path : SHADER_FILE);
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !qkFileExists(file, true))
        return;
    Load(file.c_str(), shdFXDefines());
    qgVBDeclaration declaration;
    declaration.Add(pfD3DDECLTYPE_FLOAT4, pfD3DDECLUSAGE_POSITIONT);
    for (uint32_t set = 0; set < LEVEL_COUNT; ++set)
        declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, uint8_t(set));
    m_Buffer = engine->GetVBCtrl().CreateVBFromDeclaration(4, qgVBDx::USAGE_DYNAMIC | qgVBDx::USAGE_WRITEONLY,
                                                           declaration, pfD3DPT_TRIANGLEFAN);
    if (m_Buffer)
        m_Buffer->Unlock();
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass, true);
    if (!pass || m_Shader == nullptr)
        return;
    pass->SetRenderState(pfD3DRS_CULLMODE, pfD3DCULL_NONE);
    pass->SetRenderState(pfD3DRS_ZENABLE, 0);
    pass->SetRenderState(pfD3DRS_ZWRITEENABLE, 0);
    pass->SetRenderState(pfD3DRS_ZFUNC, pfD3DCMP_ALWAYS);
    // Source and target are added unscaled: a glow of 0.25 over a stored 0.5 gives 0.75.
    pass->SetBlend(pfD3DBLEND_ONE, pfD3DBLEND_ONE);
    for (uint32_t sampler = 0; sampler < LEVEL_COUNT; ++sampler)
    {
        // The half-texel shift takes the far edge's coordinates beyond 1. Clamping repeats the
        // border texel there, where wrapping would bring in the opposite side of the image.
        pass->SetSamplerState(sampler, pfD3DSAMP_ADDRESSU, pfD3DTADDRESS_CLAMP);
        pass->SetSamplerState(sampler, pfD3DSAMP_ADDRESSV, pfD3DTADDRESS_CLAMP);
    }
    pass->ResetTexCoordIndices();
    m_Shader->AddPass(pass);
}

fxDynaGlow::~fxDynaGlow()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && m_Buffer)
        engine->GetVBCtrl().Destroy(m_Buffer);
}

fxDynaGlow* fxDynaGlow::GetInstance()
{
    fxEngine* engine = fxEngine::Get();
    if (engine == nullptr)
        return nullptr;
    // The lock holds a strong reference during the check, so the object cannot vanish between the
    // test and the cast.
    boost::shared_ptr<fxHLSL> held = s_Instance.lock();
    if (held && s_InstanceEngine == engine)
        return static_cast<fxDynaGlow*>(held.get());
    boost::shared_ptr<fxHLSL> made = qkSHARED_NEW(qkMEM_CAT_DEFAULT, fxDynaGlow);
    if (!made)
        return nullptr;
    // The engine must take its reference before this function returns: the local pointer ends
    // here, and the weak one would not keep the effect. The raw pointer returned is therefore good
    // only as long as something holds the effect, and callers must not delete it.
    engine->AddHLSLEffect(made);
    s_Instance = made;
    s_InstanceEngine = engine;
    return static_cast<fxDynaGlow*>(made.get());
}

void fxDynaGlow::FillVertexBuffer()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !m_Buffer)
        return;
    // Discarding the old contents is fine because all four vertices are written again below.
    auto* v = static_cast<GlowVertex*>(m_Buffer->Lock(0, 4, pfD3DLOCK_DISCARD));
    if (v == nullptr)
        return;
    pfD3DVIEWPORT9 viewport;
    engine->GetDevice().GetViewport(viewport);
    const float x = float(viewport.X), y = float(viewport.Y);
    const float w = float(viewport.Width), h = float(viewport.Height);
    // The effect maps the quad's pixels into the viewport it is told of.
    const float view[4] = {x, y, w, h};
    SetVector("ViewPort", view);
    // Each row is x, y, u, v, clockwise from the top left for the triangle fan.
    const float corners[4][4] = {{x, y, 0, 0}, {x + w, y, 1, 0}, {x + w, y + h, 1, 1}, {x, y + h, 0, 1}};
    for (int i = 0; i < 4; ++i)
    {
        v[i].m_X = corners[i][0];
        v[i].m_Y = corners[i][1];
        v[i].m_Z = 0.0f;
        v[i].m_W = 1.0f;
        for (uint32_t set = 0; set < LEVEL_COUNT; ++set)
        {
            // The shift is worked out per set because the levels may differ in size. Set 1, for
            // instance, looks up s_LevelOfSet[1] = 0 and so uses m_Levels[0]; a missing level
            // gives no shift.
            const boost::shared_ptr<fxRenderTarget>& level = m_Levels[s_LevelOfSet[set]];
            const std::pair<float, float> half = level ? level->GetHalfTexel() : std::pair<float, float>(0.0f, 0.0f);
            v[i].m_UV[set][0] = corners[i][2] + half.first;
            v[i].m_UV[set][1] = corners[i][3] + half.second;
        }
    }
    m_Buffer->Unlock();
}

void fxDynaGlow::RenderPass(uint32_t pass)
{
    if (!IsLoaded() || !m_Buffer)
        return;
    fxHLSL::RenderPass(pass);
    FillVertexBuffer();
    for (uint32_t stage = 0; stage < LEVEL_COUNT; ++stage)
    {
        const boost::shared_ptr<fxRenderTarget>& level = m_Levels[s_LevelOfSet[stage]];
        if (level)
            level->BindTexture(stage);
        // The effect binds its textures by stage when its changes are committed.
        SetTexture(s_TextureNames[stage], level ? level->GetTexture().get() : nullptr);
    }
    for (uint32_t i = 0; i < LEVEL_COUNT; ++i)
    {
        // The shader receives half of each weight, repeated in all four components: the default
        // 0.25 arrives as 0.125 and the default 1.0 as 0.5.
        const float half = m_Weights[i] * 0.5f;
        const float weight[4] = {half, half, half, half};
        SetVector(WEIGHT_NAMES[i], weight);
    }
    BeginPass(0);
    // The textures and weights set above have to reach the device before the draw, so the commit
    // stands between BeginPass and Draw.
    CommitChanges();
    m_Buffer->Activate(0);
    m_Buffer->Draw(0, 2);
    EndPass();
}
