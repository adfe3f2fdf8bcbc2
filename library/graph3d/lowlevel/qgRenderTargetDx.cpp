// qgRenderTargetDx: a texture that the engine renders into in place of the back buffer.
#include "qgRenderTargetDx.h"

#include "qgRenderTextureDx.h"

qgRenderTargetDx::qgRenderTargetDx(qgEngineDx& engine, const char* name) : m_Engine(engine), m_Name(name) {}

qgRenderTargetDx::~qgRenderTargetDx()
{
    End();
    ReleaseTexture();
}

const void* qgRenderTargetDx::GetTexture() const
{
    if (m_Texture && m_Texture->GetD3DTexture() != nullptr)
        return m_Texture->GetD3DTexture();
    return this;
}

const void* qgRenderTargetDx::GetDepthTexture() const
{
    return m_Texture ? static_cast<const void*>(m_Texture->GetDepthTexture()) : nullptr;
}

void qgRenderTargetDx::ReleaseTexture()
{
    if (m_Rendering && m_Texture)
        m_Texture->EndRender();
    m_Rendering = false;
    m_Texture.reset();
}

void qgRenderTargetDx::SetUp(uint32_t width, uint32_t height, uint32_t clearColour)
{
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
        if (m_Texture && (m_Texture->GetTargetWidth() != m_Width || m_Texture->GetTargetHeight() != m_Height ||
                          m_Texture->GetD3DTexture() == nullptr))
            m_Texture.reset();
        if (!m_Texture)
        {
            m_Texture = std::make_unique<qgRenderTextureDx>(m_Name.c_str());
            m_Texture->SetDepthAsTexture(m_DepthAsTexture);
            m_Texture->Create(m_Width, m_Height, qgRenderTextureDx::DisplayColorType, m_Engine.GetDepthBufferType());
        }
        if (m_Texture->GetD3DTexture() != nullptr)
        {
            m_Texture->SetClearColor(m_ClearColour);
            m_Texture->BeginRender(nullptr, false, false, false);
            m_Rendering = true;
        }
    }
    m_Engine.SetViewPort({0, 0, m_Width, m_Height, 0.0f, 1.0f});
    return true;
}

void qgRenderTargetDx::End()
{
    if (!m_Begun)
        return;
    m_Begun = false;
    ++m_Ends;
    if (m_Rendering && m_Texture)
        m_Texture->EndRender();
    m_Rendering = false;
    m_Engine.SetCurrentRenderTarget(m_Previous);
    m_Engine.SetViewPort(m_PreviousViewPort);
    m_Previous = nullptr;
}
