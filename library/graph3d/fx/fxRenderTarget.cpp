// fxRenderTarget: rendering into the wrapped texture, its sizes and the back-buffer copy.
#include "fxRenderTarget.h"

#include "qgEngineDx.h"
#include "qgRenderTextureDx.h"
#include "qgSurface.h"
#include "qgTextureUtils.h"
#include "qgViewPort.h"
#include "qkMem.h"

#include <algorithm>

// Wraps a render texture that can be dropped and made again. Create and CreateScaled record what
// they were asked for, ReleaseTexture lets the texture go but keeps that record, and Recreate
// repeats the request from it. Begin and End enclose the drawing into the texture, and BindTexture
// puts it on a stage for sampling. Having no texture is an expected state, in which drawing calls
// do nothing and sizes read as zero.
bool fxRenderTarget::Create(std::pair<uint32_t, uint32_t> size, uint32_t format, bool withDepth, bool withStencil)
{
    m_Width = size.first;
    m_Height = size.second;
    m_WithDepth = withDepth;
    m_WithStencil = withStencil;
    m_Format = format;
    m_Texture = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgRenderTextureDx, "fxRenderTarget");
    if (!m_Texture)
        return false;
    // Depth types 5 (D24S8) and 6 (D24X8) of the render texture.
    const uint32_t depth = !withDepth ? 0 : withStencil ? 5 : 6;
    // A texture the device could not make is not kept: the target then has no texture and size 0 x 0 (it
    // is tried again at the next reset).
    if (!m_Texture->Create(m_Width, m_Height, format, depth))
    {
        m_Texture.reset();
        return false;
    }
    // A new texture knows nothing of the colour chosen earlier, so it is handed over at each
    // creation.
    m_Texture->SetClearColor(m_ClearColour);
    return true;
}

bool fxRenderTarget::CreateScaled(float scale, uint32_t format, bool withDepth, bool withStencil)
{
    const qgEngineDx* engine = qgEngineDx::Get();
    const pfD3DPRESENT_PARAMETERS* back = engine != nullptr ? &engine->GetPresentParameters() : nullptr;
    const float width = back != nullptr ? float(back->BackBufferWidth) * scale : 0.0f;
    const float height = back != nullptr ? float(back->BackBufferHeight) * scale : 0.0f;
    // Recorded so that Recreate measures the back buffer again instead of reusing the old size.
    m_Scale = scale;
    // A scale so small that the product is below one pixel still makes a texture of one pixel.
    const auto side = [](float v) { return v >= 1.0f ? uint32_t(std::min(v, 65536.0f)) : 1u; };
    // Fractions are cut off: a 1280 x 720 back buffer at 0.25 gives 320 x 180, and at 0.001 gives
    // 1 x 1. Without an engine the result is also 1 x 1.
    return Create({side(width), side(height)}, format, withDepth, withStencil);
}

bool fxRenderTarget::Recreate()
{
    // A zero scale marks a fixed size, repeated as it was.
    if (m_Scale == 0.0f)
        return Create({m_Width, m_Height}, m_Format, m_WithDepth, m_WithStencil);
    return CreateScaled(m_Scale, m_Format, m_WithDepth, m_WithStencil);
}

void fxRenderTarget::ReleaseTexture()
{
    if (!m_Texture)
        return;
    // Other holders may keep the texture object alive, so its surfaces are released explicitly
    // before this reference goes.
    m_Texture->ReleaseSurfaces();
    m_Texture.reset();
}

void fxRenderTarget::Begin(bool clearTarget, bool clearDepth, bool clearStencil)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !m_Texture)
        return;
    // Direct3D does not allow a texture to be sampled while it is rendered to, so no stage may
    // still hold this one.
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
    // Kept even without a texture, for the next Create to apply.
    m_ClearColour = colour;
    if (m_Texture)
        m_Texture->SetClearColor(colour);
}

void fxRenderTarget::BindTexture(uint32_t stage)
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
    // A width of 320 gives 0.0015625; an absent texture gives zero.
    return {width != 0 ? 0.5f / float(width) : 0.0f, height != 0 ? 0.5f / float(height) : 0.0f};
}

bool fxRenderTarget::CopyBackBuffer()
{
    if (!m_Texture || m_Texture->GetSurface() == nullptr)
        return false;
    const qgTextureUtils::Surface back = qgTextureUtils::CopyBackBuffer();
    qgSurface level;
    // The chain stops at the first failure, so back is tested before it is dereferenced and level
    // 0 is written only after a successful copy.
    return back && m_Texture->ReadLevel(0, level) &&
           qgTextureUtils::CopySurface(level, *back, qgTextureUtils::Filter_Linear, nullptr, nullptr) &&
           m_Texture->WriteLevel(0, level);
}
