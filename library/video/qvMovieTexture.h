// qvMovieTexture: a movie decoded into a texture of its size and drawn as a quad in a rectangle.
#pragma once

#include "P2f.h"
#include "qkSharedRef.h"
#include "qvMovie.h"

class qgTextureDx;
extern template class qkSharedSlot<qgTextureDx>;

// The video widget's kind of movie: only frames that are due are copied into the texture (a paused movie copies
// nothing), and the whole texture is drawn white from the top-left to the bottom-right corner at the depth
// while the movie is visible.
class qvMovieTexture : public qvMovie
{
public:
    qvMovieTexture(const qkString& file, const P2f& topLeft, const P2f& bottomRight, float depth, uint32_t flags);
    ~qvMovieTexture() override;

    int32_t Draw() override;
    // Moves the quad.
    void SetRect(float left, float top, float right, float bottom, float depth);
    // Copies the due frame into the texture; false when nothing was copied.
    bool CopyFrame();

    const P2f& GetTopLeft() const { return m_TopLeft; }
    const P2f& GetBottomRight() const { return m_BottomRight; }
    float GetDepth() const { return m_Depth; }
    qgTextureDx* GetTexture() const;

    uint8_t m_Visible = 1;

private:
    qkSharedSlot<qgTextureDx> m_Texture;
    P2f m_TopLeft;
    P2f m_BottomRight;
    float m_Depth = 0.0f;
};
