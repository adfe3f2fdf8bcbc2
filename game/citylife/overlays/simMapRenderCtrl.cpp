// simMapRenderCtrl: the map effects, the layer quad and its draw, and the device's loss and reset.
#include "simMapRenderCtrl.h"

#include "cVirtualTable.h"
#include "pfRenderDevice.h"
#include "qgTextureDx.h"
#include "qgVBDx.h"
#include "shdFXMapRender.h"
#include "shdFXMapRenderQuad.h"

#include <cstring>

// Draws a texture over the whole view with one effect and a four-corner strip. Init loads the
// effects and fills the buffer, DrawLayer uses them, and the two device callbacks drop and rebuild
// the buffer while the effects stay loaded. The corner order matters: left top, left bottom, right
// top, right bottom makes two triangles that share the diagonal.
const simMapRenderCtrl::QuadVertex simMapRenderCtrl::QUAD[4] = {
    {-1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f},
    {-1.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f},
    {1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f},
    {1.0f, -1.0f, 0.0f, 1.0f, 1.0f, 0.0f},
};

namespace {

// The primitive type of a triangle strip.
constexpr uint32_t s_TriangleStrip = 5;

} // namespace

simMapRenderCtrl::simMapRenderCtrl() = default;

simMapRenderCtrl::~simMapRenderCtrl()
{
    Shutdown();
}

bool simMapRenderCtrl::Init()
{
    // Starting from a clean state keeps a repeated Init from registering the listener twice.
    Shutdown();
    m_Running = true;
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted())
        return true;
    engine->AddDynamicTextureOwner(this);
    m_Listening = true;
    m_MapEffect = std::make_unique<shdFXMapRender>();
    // An effect that fails to load is dropped, so a null pointer is the one sign of a missing
    // effect that the other methods test.
    if (!m_MapEffect->LoadFile(cVirtualTable::PathOrName(shdFXMapRender::FILE).c_str()))
        m_MapEffect.reset();
    m_QuadEffect = std::make_unique<shdFXMapRenderQuad>();
    if (!m_QuadEffect->LoadFile(cVirtualTable::PathOrName(shdFXMapRenderQuad::FILE).c_str()))
        m_QuadEffect.reset();
    MakeQuad();
    return true;
}

bool simMapRenderCtrl::MakeQuad()
{
    m_Quad.reset();
    // The buffer takes its layout from the quad effect and cannot be made without it.
    if (m_QuadEffect == nullptr)
        return false;
    auto quad = std::make_unique<qgVBDx>();
    if (!quad->CreateFromDeclaration(4, 0, m_QuadEffect->GetLayout(), 0, s_TriangleStrip))
        return false;
    // A new buffer comes locked.
    void* bytes = quad->IsLocked() ? quad->GetLockedPointer() : quad->Lock(0, 0, 0);
    if (bytes == nullptr)
        return false;
    std::memcpy(bytes, QUAD, sizeof(QUAD));
    quad->Unlock();
    m_Quad = std::move(quad);
    return true;
}

void simMapRenderCtrl::Shutdown()
{
    // Only a registered listener is removed, which makes repeated calls and a call from the
    // destructor harmless.
    if (m_Listening)
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->RemoveDynamicTextureOwner(this);
    m_Listening = false;
    m_Quad.reset();
    m_QuadEffect.reset();
    m_MapEffect.reset();
    m_Running = false;
}

bool simMapRenderCtrl::DrawLayer(qgTextureDx* texture)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (!m_Running || texture == nullptr || m_QuadEffect == nullptr || m_Quad == nullptr || engine == nullptr ||
        !engine->IsStarted())
        return false;
    m_QuadEffect->SetLayerTexture(texture);
    // A failed Begin returns before any pass is opened, so there is no End to match and the draw
    // is not counted.
    if (!m_QuadEffect->Begin(nullptr))
        return false;
    m_QuadEffect->SetParameters(nullptr);
    engine->GetDevice().SetVertexDeclaration(m_QuadEffect->GetLayout().GetD3DDeclaration());
    m_Quad->Activate(0);
    texture->Activate(0);
    m_QuadEffect->BeginPass(0);
    engine->DrawPrimitive(s_TriangleStrip, 0, 2);
    m_QuadEffect->EndPass();
    m_QuadEffect->End();
    ++m_Draws;
    return true;
}

void simMapRenderCtrl::OnLostDevice()
{
    m_Quad.reset();
}

void simMapRenderCtrl::OnResetDevice()
{
    // A reset that arrives after Shutdown must not bring the buffer back.
    if (m_Running)
        MakeQuad();
}
