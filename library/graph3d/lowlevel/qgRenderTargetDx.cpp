// qgRenderTargetDx: a texture that the engine renders into in place of the back buffer.
#include "qgRenderTargetDx.h"

qgRenderTargetDx::qgRenderTargetDx(qgEngineDx& engine, const char* name) : m_Engine(engine), m_Name(name) {}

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
    m_Engine.SetViewPort({0, 0, m_Width, m_Height, 0.0f, 1.0f});
    return true;
}

void qgRenderTargetDx::End()
{
    if (!m_Begun)
        return;
    m_Begun = false;
    ++m_Ends;
    m_Engine.SetCurrentRenderTarget(m_Previous);
    m_Engine.SetViewPort(m_PreviousViewPort);
    m_Previous = nullptr;
}
