// qgRenderTargetDx: a texture that the engine renders into in place of the back buffer.
#include "qgRenderTargetDx.h"

#include "qgRenderTextureDx.h"
#include "qkBoost.h"
#include "qkMem.h"

// Brackets drawing into a texture: Begin saves the engine's current target and viewport, makes or
// remakes the texture when it does not fit, and starts its render; End closes that render and puts
// the saved pair back. Since a target remembers what it found, different targets can nest if they
// end in reverse order. The texture may be released between the two calls, because m_Rendering
// tells End whether a render is still open.
template class qkSharedSlot<qgRenderTextureDx>;

qgRenderTargetDx::qgRenderTargetDx(qgEngineDx& engine, const char* name) : m_Engine(engine), m_Name(name) {}

qgRenderTargetDx::~qgRenderTargetDx()
{
    // End goes first, so that a target destroyed while begun hands the engine its previous target
    // back instead of leaving it a pointer to this object.
    End();
    ReleaseTexture();
}

qgRenderTextureDx* qgRenderTargetDx::GetRenderTexture() const
{
    return m_Texture.Get().get();
}

const void* qgRenderTargetDx::GetTexture() const
{
    const qgRenderTextureDx* texture = GetRenderTexture();
    if (texture != nullptr && texture->GetD3DTexture() != nullptr)
        return texture->GetD3DTexture();
    return this;
}

void qgRenderTargetDx::GetSharedTexture(boost::shared_ptr<qgTextureDx>& result) const
{
    const boost::shared_ptr<qgRenderTextureDx>& texture = m_Texture.Get();
    if (texture && texture->GetD3DTexture() != nullptr)
        result = texture;
    else
        result.reset();
}

const void* qgRenderTargetDx::GetDepthTexture() const
{
    const qgRenderTextureDx* texture = GetRenderTexture();
    return texture != nullptr ? static_cast<const void*>(texture->GetDepthTexture()) : nullptr;
}

void qgRenderTargetDx::ReleaseTexture()
{
    // The render is closed while the slot still holds the texture. m_Begun stays as it was, so a
    // later End still restores the engine's target and viewport.
    if (m_Rendering && GetRenderTexture() != nullptr)
        GetRenderTexture()->EndRender();
    m_Rendering = false;
    m_Texture.Set(boost::shared_ptr<qgRenderTextureDx>());
}

void qgRenderTargetDx::SetUp(uint32_t width, uint32_t height, uint32_t clearColour)
{
    // Only stores the values: a texture of the old size stays in use until the next Begin compares
    // the sizes.
    m_Width = width;
    m_Height = height;
    m_ClearColour = clearColour;
}

bool qgRenderTargetDx::Begin()
{
    if (m_Begun)
        return false;
    m_Begun = true;
    ++m_Begins;
    m_Previous = m_Engine.GetCurrentRenderTarget();
    m_PreviousViewPort = m_Engine.GetDeviceViewPort();
    m_Engine.SetCurrentRenderTarget(this);
    // The texture lives on a started engine's device only; it follows the target's size.
    if (m_Engine.IsStarted() && m_Width != 0 && m_Height != 0)
    {
        qgRenderTextureDx* texture = GetRenderTexture();
        // A texture of another size, or one without its device texture, is let go (a holder of a count
        // keeps its own); the target makes a new one.
        if (texture != nullptr && (texture->GetTargetWidth() != m_Width || texture->GetTargetHeight() != m_Height ||
                                   texture->GetD3DTexture() == nullptr))
        {
            m_Texture.Set(boost::shared_ptr<qgRenderTextureDx>());
            texture = nullptr;
        }
        if (texture == nullptr)
        {
            m_Texture.Set(qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgRenderTextureDx, m_Name.c_str()));
            texture = GetRenderTexture();
            texture->SetDepthAsTexture(m_DepthAsTexture);
            texture->Create(m_Width, m_Height, qgRenderTextureDx::DisplayColorType, m_Engine.GetDepthBufferType());
        }
        if (texture->GetD3DTexture() != nullptr)
        {
            texture->SetClearColor(m_ClearColour);
            texture->BeginRender(nullptr, false, false, false);
            m_Rendering = true;
        }
    }
    // Set last, after BeginRender has set a viewport of its own, and also when there is no texture
    // to render into.
    m_Engine.SetViewPort({0, 0, m_Width, m_Height, 0.0f, 1.0f});
    return true;
}

void qgRenderTargetDx::End()
{
    if (!m_Begun)
        return;
    m_Begun = false;
    ++m_Ends;
    // The texture's pops come before the engine's saved viewport is set, so that the saved one has
    // the last word.
    if (m_Rendering && GetRenderTexture() != nullptr)
        GetRenderTexture()->EndRender();
    m_Rendering = false;
    m_Engine.SetCurrentRenderTarget(m_Previous);
    m_Engine.SetViewPort(m_PreviousViewPort);
    m_Previous = nullptr;
}
