// fxRenderTarget: rendering into the wrapped texture, its sizes and the back-buffer copy.
#include "fxRenderTarget.h"

#include "qgEngineDx.h"
#include "qgRenderTextureDx.h"
#include "qgSurface.h"
#include "qgTextureUtils.h"
#include "qgViewPort.h"

void fxRenderTarget::Begin(bool clearTarget, bool clearDepth, bool clearStencil)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !m_Texture)
        return;
    for (uint32_t stage = 0; stage < engine->GetNbTextureStages(); ++stage)
        engine->SetTexture(stage, nullptr);
    qgViewPort whole;
    whole.Set(0.0f, 0.0f, float(GetWidth()), float(GetHeight()), 0.0f, 1.0f);
    m_Texture->BeginRender(&whole, clearTarget, clearDepth, clearStencil);
}

void fxRenderTarget::End()
{
    if (m_Texture)
        m_Texture->EndRender();
}

void fxRenderTarget::SetClearColor(uint32_t colour)
{
    m_ClearColour = colour;
    if (m_Texture)
        m_Texture->SetClearColor(colour);
}

void fxRenderTarget::Activate(uint32_t stage)
{
    if (m_Texture)
        m_Texture->Activate(stage);
}

uint32_t fxRenderTarget::GetWidth() const
{
    return m_Texture ? m_Texture->GetWidth() : 0;
}

uint32_t fxRenderTarget::GetHeight() const
{
    return m_Texture ? m_Texture->GetHeight() : 0;
}

std::pair<float, float> fxRenderTarget::GetHalfTexel() const
{
    const uint32_t width = GetWidth(), height = GetHeight();
    return {width != 0 ? 0.5f / float(width) : 0.0f, height != 0 ? 0.5f / float(height) : 0.0f};
}

bool fxRenderTarget::CopyBackBuffer()
{
    if (!m_Texture || m_Texture->GetSurface() == nullptr)
        return false;
    const qgTextureUtils::Surface back = qgTextureUtils::CopyBackBuffer();
    qgSurface level;
    return back && m_Texture->ReadLevel(0, level) &&
           qgTextureUtils::CopySurface(level, *back, qgTextureUtils::Filter_Linear, nullptr, nullptr) &&
           m_Texture->WriteLevel(0, level);
}
