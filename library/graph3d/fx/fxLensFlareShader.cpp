// fxLensFlareShader: the flare's effect, its two buffers, its parameters by pass and its draws.
#include "fxLensFlareShader.h"

#include "fxLensFlareElement.h"
#include "pfRenderTypes.h"
#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qgVBCtrl.h"
#include "qgVBDeclaration.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "shdPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Makes the flare's geometry and feeds the effect its values for each pass. LoadFlare writes both
// buffers once, and from then on placement comes from the matrix and scale that ActivateParameters
// sends. The caller sets the projection and the sun's position, which last until changed, and the
// current element, which a pass 0 uses up. Draw issues the element triangle and DrawDisc the disc,
// so the right parameters must be activated before either.
struct FlareVertex
{
    float m_X, m_Y, m_Z;
    uint32_t m_Colour;
    float m_U, m_V;
};
// FlareDeclaration describes 12 bytes of position, 4 of colour and 8 of uv; padding would shift
// the vertices against it.
static_assert(sizeof(FlareVertex) == 24);

const float s_FlareIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// a x b, row-major 4 x 4 matrices of row vectors.
void FlareMultiply(const float* a, const float* b, float* out)
{
    // The result is gathered apart, so out may be a or b, as when ActivateParameters multiplies
    // worldViewProj into itself.
    float product[16];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[r * 4 + k] * b[k * 4 + c];
            product[r * 4 + c] = sum;
        }
    std::memcpy(out, product, sizeof product);
}

// With row vectors the offset sits in the fourth row, elements 12 to 14.
void FlareTranslation(float x, float y, float z, float* out)
{
    std::memcpy(out, s_FlareIdentity, sizeof s_FlareIdentity);
    out[12] = x;
    out[13] = y;
    out[14] = z;
}

// The order and types must follow FlareVertex field by field.
void FlareDeclaration(qgVBDeclaration& declaration)
{
    declaration.Add(pfD3DDECLTYPE_FLOAT3, pfD3DDECLUSAGE_POSITION);
    declaration.Add(pfD3DDECLTYPE_D3DCOLOR, pfD3DDECLUSAGE_COLOR);
    declaration.AddIndexed(pfD3DDECLTYPE_FLOAT2, pfD3DDECLUSAGE_TEXCOORD, 0);
}

constexpr uint32_t s_OpaqueGreen = 0xFF00FF00u, s_OpaqueRed = 0xFFFF0000u, s_OpaqueBlue = 0xFF0000FFu;

} // namespace

fxLensFlareShader::fxLensFlareShader()
{
    std::memcpy(m_Projection, s_FlareIdentity, sizeof m_Projection);
    std::memcpy(m_LastWorldViewProj, s_FlareIdentity, sizeof m_LastWorldViewProj);
}

fxLensFlareShader::~fxLensFlareShader()
{
    // The engine may already be gone; then only this reference to the disc is dropped.
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine != nullptr && m_DiscBuffer)
        engine->GetVBCtrl().Destroy(m_DiscBuffer);
    m_DiscBuffer.reset();
}

void fxLensFlareShader::SetProjection(const float* matrix16)
{
    // Null restores the identity, which leaves x and y as normalised device coordinates.
    std::memcpy(m_Projection, matrix16 != nullptr ? matrix16 : s_FlareIdentity, sizeof m_Projection);
}

bool fxLensFlareShader::LoadFlare(const char* path)
{
    if (!LoadFile(path, static_cast<const pfEffectDefine*>(nullptr)))
        return false;
    for (int i = 0; i < 3; ++i)
        AddPass(qkSHARED_NEW(qkMEM_CAT_DEFAULT, shdPass));
    qgVBDeclaration declaration;
    FlareDeclaration(declaration);
    CreateVB(3, 1, 0, declaration, pfD3DPT_TRIANGLELIST);
    if (!GetVertexBuffers().empty() && GetVertexBuffers()[0])
    {
        qgVBDx& buffer = *GetVertexBuffers()[0];
        if (auto* v = static_cast<FlareVertex*>(buffer.Lock(0, 3, qgVBDx::LOCK_DISCARD | qgVBDx::LOCK_NOSYSLOCK)))
        {
            // One triangle whose uv square [0, 1]² is the quad from (-0.25, -0.25) to (0.25, 0.25).
            v[0] = {-0.25f, -0.25f, 0.0f, s_OpaqueGreen, 0.0f, 0.0f};
            // The uv grows by 2 over one unit of position, so u = 1 falls at x = -0.25 + 0.5 =
            // 0.25. The long edge, where u + v = 2, just touches the quad's far corner (0.25,
            // 0.25).
            v[1] = {0.75f, -0.25f, 0.0f, s_OpaqueRed, 2.0f, 0.0f};
            v[2] = {-0.25f, 0.75f, 0.0f, s_OpaqueBlue, 0.0f, 2.0f};
            buffer.Unlock();
        }
    }
    // Without an engine there is no disc, yet the load succeeds; DrawDisc then draws nothing.
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return true;
    // A repeated load gives the old disc back to the engine before replacing it.
    if (m_DiscBuffer)
        engine->GetVBCtrl().Destroy(m_DiscBuffer);
    // Ten vertices are the centre and nine rim points.
    m_DiscBuffer = engine->GetVBCtrl().CreateVBFromDeclaration(10, 0, declaration, pfD3DPT_TRIANGLEFAN);
    if (m_DiscBuffer)
    {
        if (auto* v = static_cast<FlareVertex*>(m_DiscBuffer->GetLockedPointer()))
        {
            v[0] = {0.0f, 0.0f, 0.0f, s_OpaqueGreen, 0.0f, 0.0f};
            constexpr float quarterPi = 0.78539816f;
            // At k = 8 the angle is a full turn, so v[9] meets v[1] again and closes the fan;
            // without it the last eighth would be open.
            for (int k = 0; k <= 8; ++k)
                v[1 + k] = {
                    std::cos(float(k) * quarterPi), std::sin(float(k) * quarterPi), 0.0f, s_OpaqueGreen, 0.0f, 0.0f};
        }
        m_DiscBuffer->Unlock();
    }
    return true;
}

void fxLensFlareShader::ActivateParameters(uint32_t passIndex)
{
    pfEffect* effect = GetEffect();
    if (effect == nullptr)
        return;
    float worldViewProj[16];
    float translation[16];
    if (passIndex == 0)
    {
        // Nothing is sent without an element, and the last matrix kept stays that of an earlier
        // pass.
        if (m_Current == nullptr)
            return;
        FlareTranslation(m_Current->m_PosX, m_Current->m_PosY, -0.5f, translation);
        const float c = std::cos(m_Current->m_Rotation), s = std::sin(m_Current->m_Rotation);
        // For row vectors: a quarter turn takes (1, 0) to (0, 1). Rotation comes before
        // translation so that the element turns about its own centre, not around the screen's.
        const float rotation[16] = {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        FlareMultiply(rotation, translation, worldViewProj);
        FlareMultiply(worldViewProj, m_Projection, worldViewProj);
        SetMatrix(effect->GetParameterByName(nullptr, "WorldViewProj"), worldViewProj);
        SetFloat(effect->GetParameterByName(nullptr, "Scale"), m_Current->m_Scale);
        SetFloat(effect->GetParameterByName(nullptr, "Alpha"), m_Current->m_Alpha);
        SetTexture(effect->GetParameterByName(nullptr, "DiffTex"), m_Current->m_Texture.get());
        SetFloat(effect->GetParameterByName(nullptr, "Depth"), 0.01f);
        // Dropped so that no pointer to an element outlives its draw; SetCurrentElement is needed
        // before each pass 0.
        m_Current = nullptr;
    }
    else
    {
        FlareTranslation(m_SunScreen[0], m_SunScreen[1], -0.5f, translation);
        FlareMultiply(translation, m_Projection, worldViewProj);
        SetMatrix(effect->GetParameterByName(nullptr, "WorldViewProj"), worldViewProj);
        SetFloat(effect->GetParameterByName(nullptr, "Scale"), 0.1f);
        SetFloat(effect->GetParameterByName(nullptr, "Alpha"), 1.0f);
        SetFloat(effect->GetParameterByName(nullptr, "Depth"), passIndex == 1 ? 0.0f : 1.0f);
    }
    std::memcpy(m_LastWorldViewProj, worldViewProj, sizeof m_LastWorldViewProj);
}

void fxLensFlareShader::Draw(uint32_t) const
{
    if (GetVertexBuffers().empty() || !GetVertexBuffers()[0])
        return;
    qgVBDx& buffer = *GetVertexBuffers()[0];
    buffer.Activate(0);
    buffer.Draw(0, 1);
}

void fxLensFlareShader::DrawDisc() const
{
    if (!m_DiscBuffer)
        return;
    m_DiscBuffer->Activate(0);
    // A fan of n triangles takes n + 2 vertices, so 8 use all ten.
    m_DiscBuffer->Draw(0, 8);
}
