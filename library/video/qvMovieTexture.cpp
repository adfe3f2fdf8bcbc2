// qvMovieTexture: the movie's texture, the copy of due frames into it and its quad.
#include "qvMovieTexture.h"

#include "pfRenderDevice.h"
#include "pfVideo.h"
#include "qgEngineDx.h"
#include "qgQuadRenderer.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkBoost.h"
#include "qvVideoFormat.h"

// Gives an open movie a dynamic texture of its own size, which Draw refreshes through CopyFrame
// and then shows as a quad. Update has to run before Draw, because it decodes the frame and sets
// the due flag that CopyFrame tests. If the movie did not open or the engine is not started, no
// texture is made, and Draw then neither copies nor draws.
qvMovieTexture::qvMovieTexture(const qkString& file, const P2f& topLeft, const P2f& bottomRight, float depth,
                               uint32_t flags)
    : qvMovie(file, flags), m_TopLeft(topLeft), m_BottomRight(bottomRight), m_Depth(depth)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (m_Open == 0 || engine == nullptr || !engine->IsStarted())
        return;
    // The texture's format follows the back buffer's at the opening; the surface is let go at once.
    pfD3DSURFACE_DESC desc{};
    if (pfRenderSurface* surface = engine->GetDevice().GetBackBuffer(0, 0))
        surface->GetDesc(desc);
    const uint32_t colourType = qvTextureColorTypeOf(desc.Format, m_Alpha != 0);
    boost::shared_ptr<qgTextureDx> texture;
    engine->GetTextureCtrl().CreateDynamicTexture(texture, GetWidth(), GetHeight(), colourType, 1, false);
    m_Texture.Set(texture);
}

qvMovieTexture::~qvMovieTexture()
{
    // The texture is taken off the controller while the slot still holds it; the engine may
    // already be gone, and then only the reference is dropped.
    if (m_Texture.Get())
        if (qgEngineDx* engine = qgEngineDx::Get())
            engine->GetTextureCtrl().Unregister(m_Texture.Get());
    m_Texture.Set(boost::shared_ptr<qgTextureDx>());
}

void qvMovieTexture::SetRect(float left, float top, float right, float bottom, float depth)
{
    m_TopLeft = P2f(left, top);
    m_BottomRight = P2f(right, bottom);
    m_Depth = depth;
}

qgTextureDx* qvMovieTexture::GetTexture() const
{
    return m_Texture.Get().get();
}

bool qvMovieTexture::CopyFrame()
{
    qgTextureDx* texture = GetTexture();
    // CopyFrame does not clear the due flag, so a second Draw before the next Update copies the
    // same frame again.
    if (m_FrameDue == 0 || m_Open == 0 || texture == nullptr)
        return false;
    void* bits = nullptr;
    int32_t pitch = 0;
    pfD3DSURFACE_DESC desc{};
    if (!texture->LockSurface(0, bits, pitch, desc))
        return false;
    // The mode comes from the locked surface's own format, not from the back buffer's, and
    // X4R4G4B4 is refused here.
    const uint32_t mode = qvCopyModeOf(desc.Format, false);
    const bool copied =
        pfVideoCopyToBuffer(m_Handle, bits, pitch, desc.Width, desc.Height, 0, 0, mode | pfVIDEO_COPY_ALL);
    // Reached whether or not the copy succeeded, so that a locked surface is not left locked.
    texture->UnlockSurface();
    return copied;
}

int32_t qvMovieTexture::Draw()
{
    // A hidden movie still advances in Update but its texture is not refreshed, so it reappears
    // with the old picture until a frame is due.
    if (m_Visible == 0)
        return 0;
    CopyFrame();
    qgEngineDx* engine = qgEngineDx::Get();
    if (qgTextureDx* texture = GetTexture(); texture != nullptr && engine != nullptr)
        engine->GetQuadRenderer().DrawTexturedRect(m_TopLeft, m_BottomRight, m_Depth, *texture, false, nullptr);
    return 0;
}
