// pfGLDepthSurface: the renderbuffer of a GL depth-stencil surface and its attachment to a framebuffer.
#include "pfGLDepthSurface.h"

// Wraps a GL renderbuffer as a depth surface: the constructor picks the storage from the format,
// and Attach puts it on the bound framebuffer. HasStencil serves both, so that storage and
// attachment point agree.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

bool pfGLDepthSurface::IsSupportedFormat(uint32_t format)
{
    return format == pfD3DFMT_D16 || format == pfD3DFMT_D24X8 || format == pfD3DFMT_D24S8 || format == pfD3DFMT_D32;
}

namespace {

bool HasStencil(uint32_t format)
{
    // D24X8 counts as having stencil because its storage is the packed 24 + 8 form.
    return format == pfD3DFMT_D24S8 || format == pfD3DFMT_D24X8;
}

} // namespace

pfGLDepthSurface::pfGLDepthSurface(uint32_t width, uint32_t height, uint32_t format)
    : m_Width(width), m_Height(height), m_Format(format)
{
    // D24X8 keeps its unused byte as GL's stencil: GL has no 24-bit depth renderbuffer that draws faster.
    const GLenum internal = HasStencil(format)       ? GL_DEPTH24_STENCIL8
                            : format == pfD3DFMT_D16 ? GL_DEPTH_COMPONENT16
                                                     : GL_DEPTH_COMPONENT32;
    GLint previous = 0;
    // The caller's renderbuffer binding is saved here and put back after the storage is made.
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previous);
    glGenRenderbuffers(1, &m_Name);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Name);
    glRenderbufferStorage(GL_RENDERBUFFER, internal, GLsizei(width), GLsizei(height));
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(previous));
}

pfGLDepthSurface::~pfGLDepthSurface()
{
    glDeleteRenderbuffers(1, &m_Name);
}

void pfGLDepthSurface::GetDesc(pfD3DSURFACE_DESC& desc) const
{
    // Resetting first leaves the fields not set below at their defaults.
    desc = pfD3DSURFACE_DESC();
    desc.Width = m_Width;
    desc.Height = m_Height;
    desc.Format = m_Format;
    desc.Usage = pfD3DUSAGE_DEPTHSTENCIL;
}

void pfGLDepthSurface::Attach() const
{
    // Both points are cleared first. Otherwise a D16 surface attached after a D24S8 one would
    // replace the depth and leave the old stencil in place.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, HasStencil(m_Format) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, m_Name);
}
