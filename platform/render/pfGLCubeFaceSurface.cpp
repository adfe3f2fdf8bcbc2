// pfGLCubeFaceSurface: the drawn face's copy into the cube.
#include "pfGLCubeFaceSurface.h"

#include "pfGLCubeTexture.h"

// Copies a picture drawn in a 2-D target into one face of a cube map, flipping its rows, through a
// framebuffer made at the first copy and kept until destruction.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

// The base is built before the members, so it takes its reference to the texture before the
// pointer moves into m_Target; the texture itself stays where it is.
pfGLCubeFaceSurface::pfGLCubeFaceSurface(pfGLCubeTexture& cube, uint32_t face, std::unique_ptr<pfGLTexture> target)
    : pfGLTextureSurface(*target, 0), m_Cube(cube), m_Face(face), m_Target(std::move(target))
{
}

pfGLCubeFaceSurface::~pfGLCubeFaceSurface()
{
    if (m_FaceFramebuffer != 0)
        glDeleteFramebuffers(1, &m_FaceFramebuffer);
}

void pfGLCubeFaceSurface::Resolve()
{
    const uint32_t source = GetFramebuffer();
    // Without a source framebuffer there is nothing to copy.
    if (source == 0)
        return;
    pfD3DSURFACE_DESC desc;
    GetDesc(desc);
    GLint previousRead = 0, previousDraw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
    if (m_FaceFramebuffer == 0)
    {
        glGenFramebuffers(1, &m_FaceFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_FaceFramebuffer);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + m_Face,
                               m_Cube.GetName(), 0);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_FaceFramebuffer);
    const GLint w = GLint(desc.Width), h = GLint(desc.Height);
    // The target's y range runs from h to 0, which flips the rows: with h = 256, source row 0
    // lands in row 255.
    glBlitFramebuffer(0, 0, w, h, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previousRead));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(previousDraw));
}
