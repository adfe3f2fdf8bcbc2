// pfGLStateShadow: the GL states the GL device last set, sent again only when they change.
#include "pfGLStateShadow.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

void pfGLStateShadow::Forget()
{
    *this = pfGLStateShadow();
}

void pfGLStateShadow::ForgetTextures()
{
    m_ActiveUnit = s_Unknown;
    for (uint32_t& texture : m_Textures)
        texture = s_Unknown;
}

void pfGLStateShadow::UseProgram(uint32_t program)
{
    if (!Same(m_Program, program))
        glUseProgram(program);
}

void pfGLStateShadow::BindVertexArray(uint32_t array)
{
    if (!Same(m_VertexArray, array))
        glBindVertexArray(array);
}

void pfGLStateShadow::BindFramebuffer(uint32_t framebuffer)
{
    if (!Same(m_Framebuffer, framebuffer))
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void pfGLStateShadow::Viewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (m_ViewportKnown && m_Viewport[0] == x && m_Viewport[1] == y && m_Viewport[2] == width &&
        m_Viewport[3] == height)
    {
        ++m_Dropped;
        return;
    }
    m_ViewportKnown = true;
    m_Viewport[0] = x, m_Viewport[1] = y, m_Viewport[2] = width, m_Viewport[3] = height;
    ++m_Sent;
    glViewport(x, y, width, height);
}

void pfGLStateShadow::DepthTest(bool on)
{
    if (!Same(m_DepthTest, on))
        on ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
}

void pfGLStateShadow::DepthFunc(uint32_t function)
{
    if (!Same(m_DepthFunc, function))
        glDepthFunc(function);
}

void pfGLStateShadow::DepthMask(bool on)
{
    if (!Same(m_DepthMask, on))
        glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void pfGLStateShadow::Blend(bool on)
{
    if (!Same(m_Blend, on))
        on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
}

void pfGLStateShadow::BlendFunc(uint32_t source, uint32_t destination)
{
    const bool sameSource = m_BlendSource == source;
    if (sameSource && m_BlendDestination == destination)
    {
        ++m_Dropped;
        return;
    }
    m_BlendSource = source;
    m_BlendDestination = destination;
    ++m_Sent;
    glBlendFunc(source, destination);
}

void pfGLStateShadow::Cull(bool on, uint32_t frontFace)
{
    if (!Same(m_Cull, on))
    {
        if (on)
        {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
        else
            glDisable(GL_CULL_FACE);
    }
    if (on && !Same(m_FrontFace, frontFace))
        glFrontFace(frontFace);
}

void pfGLStateShadow::PolygonMode(uint32_t mode)
{
    if (!Same(m_PolygonMode, mode))
        glPolygonMode(GL_FRONT_AND_BACK, mode);
}

void pfGLStateShadow::ColourMask(uint32_t writes)
{
    writes &= 0xF;
    if (!Same(m_ColourMask, writes))
        glColorMask((writes & 1) != 0, (writes & 2) != 0, (writes & 4) != 0, (writes & 8) != 0);
}

void pfGLStateShadow::ClipDistance(bool on)
{
    if (!Same(m_ClipDistance, on))
        on ? glEnable(GL_CLIP_DISTANCE0) : glDisable(GL_CLIP_DISTANCE0);
}

void pfGLStateShadow::ActiveTexture(uint32_t unit)
{
    if (!Same(m_ActiveUnit, unit))
        glActiveTexture(GL_TEXTURE0 + unit);
}

void pfGLStateShadow::BindTexture(uint32_t unit, uint32_t texture)
{
    if (unit >= MaxUnits)
        return;
    if (m_Textures[unit] == texture)
    {
        ++m_Dropped;
        return;
    }
    ActiveTexture(unit);
    m_Textures[unit] = texture;
    ++m_Sent;
    glBindTexture(GL_TEXTURE_2D, texture);
}
