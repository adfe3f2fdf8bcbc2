// pfGLCubeFaceSurface: a face of a GL cube texture as a render target, drawn through a 2-D target of its own.
#pragma once

#include "pfGLTexture.h"

#include <cstdint>
#include <memory>

class pfGLCubeTexture;

// GL draws a view with its first row at the bottom of a target, while a cube face is sampled with its first
// row at the top (as the faces are loaded). So a face is drawn into a 2-D render-target texture of its size,
// which keeps the face's pictures between the draws (so that blending goes on over what was drawn), and is
// copied, turned upside down, into the face whenever the device leaves it as a target.
class pfGLCubeFaceSurface : public pfGLTextureSurface
{
public:
    pfGLCubeFaceSurface(pfGLCubeTexture& cube, uint32_t face, std::unique_ptr<pfGLTexture> target);
    ~pfGLCubeFaceSurface() override;
    pfGLCubeFaceSurface(const pfGLCubeFaceSurface&) = delete;
    pfGLCubeFaceSurface& operator=(const pfGLCubeFaceSurface&) = delete;

    // Copies the drawn picture into the cube's face (level 0), turned; the framebuffer binding is restored.
    void Resolve();
    uint32_t GetFace() const { return m_Face; }
    pfGLCubeTexture& GetCube() const { return m_Cube; }

private:
    pfGLCubeTexture& m_Cube;
    uint32_t m_Face = 0;
    std::unique_ptr<pfGLTexture> m_Target;
    uint32_t m_FaceFramebuffer = 0;
};
