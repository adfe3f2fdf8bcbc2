// stShadowSpriteCtrl: the shadow sprite batcher's buffer, its camera-facing corners and its draws.
#include "stShadowSpriteCtrl.h"

#include "pfRenderDevice.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgShadowMapCtrl.h"
#include "qgVBCtrl.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "shdBank.h"
#include "shdPass.h"
#include "shdShader.h"
#include "stCtrl.h"

#include <cmath>
#include <cstring>

namespace {

struct SpriteVertex
{
    float m_Position[3];
    float m_Tex[2];
};
// Three floats and two make 12 + 8 = 20 bytes, the step by which AddSprite moves the write
// position.
static_assert(sizeof(SpriteVertex) == 20, "a sprite vertex is 20 bytes");

bool SpritesOnRenderPath0()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->GetShadowMapCtrl().IsRenderPath0();
}

} // namespace

// The declaration comes first, in the member order of SpriteVertex, because the buffer is created
// from it. Without an engine there is no buffer, and Begin, AddSprite and Flush then do nothing
// with vertices.
stShadowSpriteCtrl::stShadowSpriteCtrl()
{
    m_Declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
    m_Declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 0);
    if (qgEngineDx* engine = qgEngineDx::Get())
        m_VertexBuffer = engine->GetVBCtrl().CreateVBFromDeclaration(
            BufferVertices, pfD3DUSAGE_DYNAMIC | pfD3DUSAGE_WRITEONLY, m_Declaration, pfD3DPT_TRIANGLELIST);
    // The bank hands the buffer over locked; each batch locks it again.
    if (m_VertexBuffer)
        m_VertexBuffer->Unlock();
    shdBank* bank = shdBank::GetEngineBank();
    m_Shader = bank != nullptr ? bank->CreateDefaultShaderObject() : shdBank().CreateDefaultShaderObject();
    boost::shared_ptr<shdPass> pass = qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass);
    pass->SetRenderState(15, 1);  // alpha test
    pass->SetRenderState(24, 4);  // alpha reference
    // With the reference of 4 above, a pixel of alpha 5 is kept and one of alpha 4 is dropped.
    pass->SetRenderState(25, 5);  // greater
    pass->SetRenderState(27, 0);  // no blending
    pass->SetBlend(2, 1);         // one, zero
    pass->SetColorOp(0, 2, 2, 0); // the texture
    pass->SetAlphaOp(0, 2, 2, 0);
    // Needed by the sprites: the two triangles that AddSprite writes have opposite windings, so
    // culling either side would remove half of each sprite.
    pass->SetRenderState(22, 1); // no culling
    if (SpritesOnRenderPath0())
        pass->SetPixelShader(qkString("stShadowMapPixelShader"), stCtrl::ShadowMapPixelShaderText);
    m_Shader->AddPass(pass);
}

stShadowSpriteCtrl::~stShadowSpriteCtrl()
{
    if (m_VertexBuffer)
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->GetVBCtrl().Destroy(m_VertexBuffer);
}

void stShadowSpriteCtrl::Begin()
{
    m_SpriteCount = 0;
    // A null write position means the buffer is not open for writing; it stays null when the lock
    // fails, and AddSprite then ignores its sprites.
    m_WritePosition = nullptr;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && m_VertexBuffer && m_VertexBuffer->Lock(0, BufferVertices, pfD3DLOCK_DISCARD) != nullptr)
        m_WritePosition = m_VertexBuffer->GetLockedVertices(0, BufferVertices);
    // The camera's axes turned about the world's y axis by at most 6 degrees (row vectors: inverse view × Ry).
    const float angle = std::sin(m_Time / 2.0f) * 0.10471976f;
    const float c = std::cos(angle), s = std::sin(angle);
    const float ry[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
    const float* inverse = engine != nullptr ? engine->GetInverseViewMatrix().GetElements() : ry;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += inverse[4 * i + k] * ry[4 * k + j];
            // Without an engine the sway rotation alone is stored.
            m_Orientation[4 * i + j] = engine != nullptr ? sum : ry[4 * i + j];
        }
}

void stShadowSpriteCtrl::AddSprite(const float position[3], const float box[6])
{
    // The full batch must be unlocked before it is drawn, and Begin then resets the count and
    // opens the buffer again. Sprite 201 is thus the first of a second draw.
    if (m_SpriteCount >= SpritesPerDraw)
    {
        Unlock();
        Flush();
        Begin();
    }
    if (m_WritePosition == nullptr)
        return;
    ++m_SpriteCount;
    // The width comes from the box's x extent and the height from its z extent: a box from (-2,
    // -2, 0) to (2, 2, 6) gives half sizes 2 and 3. The y extent affects only the centre.
    const float hx = (box[3] - box[0]) / 2.0f, hz = (box[5] - box[2]) / 2.0f;
    float centre[3], r[3], u[3];
    for (int a = 0; a < 3; ++a)
    {
        centre[a] = (box[a] + box[3 + a]) / 2.0f + position[a];
        // Row 0 of the orientation is the sprite's right and row 1 its up.
        r[a] = m_Orientation[a];
        u[a] = m_Orientation[4 + a];
    }
    auto corner = [&](float up, float right, float s, float t) {
        SpriteVertex v;
        for (int a = 0; a < 3; ++a)
            v.m_Position[a] = centre[a] + up * hz * u[a] + right * hx * r[a];
        v.m_Tex[0] = s;
        v.m_Tex[1] = t;
        std::memcpy(m_WritePosition, &v, sizeof(v));
        m_WritePosition += sizeof(v);
    };
    // Six vertices, since there is no index buffer: 120 bytes a sprite, so 200 sprites fill 1,200
    // of the 2,400 vertices.
    corner(-1, -1, 0, 1); // bottom-left
    corner(-1, 1, 1, 1);  // bottom-right
    corner(1, -1, 0, 0);  // top-left
    corner(-1, 1, 1, 1);  // bottom-right
    corner(1, -1, 0, 0);  // top-left
    corner(1, 1, 1, 0);   // top-right
}

// Must come before Flush. The cleared write position makes a second call harmless and stops
// further sprites until Begin.
void stShadowSpriteCtrl::Unlock()
{
    if (m_VertexBuffer && m_WritePosition != nullptr)
        m_VertexBuffer->Unlock();
    m_WritePosition = nullptr;
}

// The count is not reset here, so another call without Begin draws the same sprites again.
void stShadowSpriteCtrl::Flush()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (m_SpriteCount == 0 || engine == nullptr || !m_VertexBuffer)
        return;
    qkPROBASE_SCOPE("stShadowSpriteCtrl::Flush");
    static const float s_Identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The corners were already written in world space, with the tree's position added.
    engine->SetWorldMatrix(s_Identity);
    if (shdPass* pass = m_Shader->GetPass(0))
        pass->Activate();
    if (SpritesOnRenderPath0())
    {
        const float zero[4] = {0, 0, 0, 0};
        engine->GetDevice().SetShaderConstantF(true, 1, zero, 1);
    }
    m_VertexBuffer->Activate(0);
    m_VertexBuffer->Draw(0, 2 * uint32_t(m_SpriteCount));
}
