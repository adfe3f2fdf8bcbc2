// qvMovieBackbuffer: the back buffer's description and the movie's place in it, and the copy of each draw.
#include "qvMovieBackbuffer.h"

#include "pfRenderDevice.h"
#include "pfVideo.h"
#include "qgEngineDx.h"
#include "qvVideoFormat.h"

namespace {

// The device's back buffer; it is asked for at each use, since a reset of the device makes it anew.
pfRenderSurface* BackBuffer()
{
    qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->IsStarted() ? engine->GetDevice().GetBackBuffer(0, 0) : nullptr;
}

// Halved towards the lower integer, also when the movie is larger than the surface.
int32_t Centre(uint32_t surface, uint32_t movie)
{
    const int32_t difference = int32_t(surface) - int32_t(movie);
    return difference >= 0 ? difference / 2 : -((-difference + 1) / 2);
}

} // namespace

qvMovieBackbuffer::qvMovieBackbuffer(const qkString& file, uint32_t flags) : qvMovie(file, flags)
{
    if (pfRenderSurface* surface = BackBuffer())
        surface->GetDesc(m_Desc);
    m_X = Centre(m_Desc.Width, GetWidth());
    m_Y = Centre(m_Desc.Height, GetHeight());
}

int32_t qvMovieBackbuffer::Draw()
{
    if (m_Open == 0)
        return 0;
    pfRenderSurface* surface = BackBuffer();
    if (surface == nullptr)
        return pfD3DERR_INVALIDCALL;
    pfD3DLOCKED_RECT locked{};
    const pfHRESULT lock = surface->LockRect(locked, nullptr, 0);
    if (lock != pfD3D_OK)
        return lock;
    pfD3DSURFACE_DESC desc{};
    surface->GetDesc(desc);
    const uint32_t mode = qvCopyModeOf(desc.Format, true);
    pfVideoCopyToBuffer(m_Handle, locked.pBits, locked.Pitch, desc.Width, desc.Height, m_X, m_Y,
                        mode | pfVIDEO_COPY_ALL);
    return surface->UnlockRect();
}
