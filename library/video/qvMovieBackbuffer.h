// qvMovieBackbuffer: a movie copied straight into the device's back buffer, centred.
#pragma once

#include "pfRenderTypes.h"
#include "qvMovie.h"

// The intro's kind of movie: every draw, paused or not, copies the current frame into the back buffer at
// ((back buffer width - movie width) / 2, (back buffer height - movie height) / 2), clipped to the surface.
class qvMovieBackbuffer : public qvMovie
{
public:
    qvMovieBackbuffer(const qkString& file, uint32_t flags);

    int32_t Draw() override;

    int32_t GetX() const { return m_X; }
    int32_t GetY() const { return m_Y; }
    const pfD3DSURFACE_DESC& GetDesc() const { return m_Desc; }

private:
    pfD3DSURFACE_DESC m_Desc{};
    int32_t m_X = 0;
    int32_t m_Y = 0;
};
