// pfGLStateShadow: the GL states the GL device last set, sent again only when they change.
#include "pfGLStateShadow.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstring>

// Replacing the whole object also sets the counts of sent and dropped calls back to zero.
void pfGLStateShadow::Forget()
{
    *this = pfGLStateShadow();
}

void pfGLStateShadow::ForgetTextures()
{
    // The active unit goes too, so the next bind selects its unit again before it reaches GL.
    m_ActiveUnit = s_Unknown;
    for (uint32_t& texture : m_Textures)
        texture = s_Unknown;
    for (uint32_t& texture : m_CubeTextures)
        texture = s_Unknown;
}

void pfGLStateShadow::UseProgram(uint32_t program)
{
    // Same stores the new value and counts the call before GL is told, so a false answer must be
    // followed by the GL call or the record would be wrong.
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
    // GL_FRAMEBUFFER binds for drawing and reading at once, so this one record stands for both
    // bindings.
    if (!Same(m_Framebuffer, framebuffer))
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

void pfGLStateShadow::Viewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The flag decides whether the four numbers mean anything; no coordinate has to be set aside
    // as an unknown value.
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
    // The bool is held as 0 or 1, which never equals s_Unknown, so the first call after a Forget
    // is sent whether on or off.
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
    // The pair is compared as a whole, since glBlendFunc takes both factors: a change of either
    // sends both. After Output has sent separate factors both records are unknown, so this call
    // cannot be dropped.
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
    // The separate factors of the fragment states no longer hold.
    m_OutputKnown = false;
}

void pfGLStateShadow::Cull(bool on, uint32_t frontFace)
{
    // The face to cull is sent only when culling goes from off or unknown to on. Changing the
    // winding while it stays on costs just the glFrontFace call.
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
    // With culling off the winding passed in is ignored, and the one recorded stays in force.
    if (on)
        FrontFace(frontFace);
}

void pfGLStateShadow::FrontFace(uint32_t face)
{
    if (!Same(m_FrontFace, face))
        glFrontFace(face);
}

void pfGLStateShadow::Output(const pfGLOutputStates& states)
{
    // A reference, not a copy: m_Output must keep the old values until the last comparison below
    // is done.
    const pfGLOutputStates& held = m_Output;
    const bool known = m_OutputKnown;
    if (known && std::memcmp(&held, &states, sizeof states) == 0)
    {
        ++m_Dropped;
        return;
    }
    // The whole set counts as one call sent, however many GL calls follow.
    ++m_Sent;
    // While the record is unknown every group counts as different, so the first call after a
    // Forget sends them all. Arrays compare whole: a change to one face's value sends the pair.
    auto differs = [&](const auto& a, const auto& b) { return !known || std::memcmp(&a, &b, sizeof a) != 0; };
    if (differs(held.m_Stencil, states.m_Stencil))
        states.m_Stencil != 0 ? glEnable(GL_STENCIL_TEST) : glDisable(GL_STENCIL_TEST);
    // The values are sent whether their test is on or not, so that the record always holds what GL holds.
    if (differs(held.m_StencilFunc, states.m_StencilFunc) || differs(held.m_StencilRef, states.m_StencilRef) ||
        differs(held.m_StencilMask, states.m_StencilMask))
    {
        // Function, reference and mask travel in one GL call. If only the reference goes from 1 to
        // 2, both faces are sent again with their functions and mask unchanged.
        glStencilFuncSeparate(GL_FRONT, states.m_StencilFunc[0], GLint(states.m_StencilRef), states.m_StencilMask);
        glStencilFuncSeparate(GL_BACK, states.m_StencilFunc[1], GLint(states.m_StencilRef), states.m_StencilMask);
    }
    if (differs(held.m_StencilFail, states.m_StencilFail) ||
        differs(held.m_StencilDepthFail, states.m_StencilDepthFail) ||
        differs(held.m_StencilPass, states.m_StencilPass))
    {
        glStencilOpSeparate(GL_FRONT, states.m_StencilFail[0], states.m_StencilDepthFail[0], states.m_StencilPass[0]);
        glStencilOpSeparate(GL_BACK, states.m_StencilFail[1], states.m_StencilDepthFail[1], states.m_StencilPass[1]);
    }
    if (differs(held.m_StencilWriteMask, states.m_StencilWriteMask))
        glStencilMask(states.m_StencilWriteMask);
    if (differs(held.m_Scissor, states.m_Scissor))
        states.m_Scissor != 0 ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
    if (differs(held.m_ScissorBox, states.m_ScissorBox))
        glScissor(states.m_ScissorBox[0], states.m_ScissorBox[1], states.m_ScissorBox[2], states.m_ScissorBox[3]);
    if (differs(held.m_Offset, states.m_Offset))
    {
        // One switch drives the bias of filled and of line polygons, so it holds whichever of the
        // two modes PolygonMode sets.
        states.m_Offset != 0 ? glEnable(GL_POLYGON_OFFSET_FILL) : glDisable(GL_POLYGON_OFFSET_FILL);
        states.m_Offset != 0 ? glEnable(GL_POLYGON_OFFSET_LINE) : glDisable(GL_POLYGON_OFFSET_LINE);
    }
    if (differs(held.m_OffsetFactor, states.m_OffsetFactor) || differs(held.m_OffsetUnits, states.m_OffsetUnits))
        glPolygonOffset(states.m_OffsetFactor, states.m_OffsetUnits);
    if (differs(held.m_Equation, states.m_Equation))
        glBlendEquationSeparate(states.m_Equation[0], states.m_Equation[1]);
    if (differs(held.m_BlendSource, states.m_BlendSource) ||
        differs(held.m_BlendDestination, states.m_BlendDestination))
    {
        glBlendFuncSeparate(states.m_BlendSource[0], states.m_BlendDestination[0], states.m_BlendSource[1],
                            states.m_BlendDestination[1]);
        // The one-function form's record no longer holds.
        m_BlendSource = m_BlendDestination = s_Unknown;
    }
    if (differs(held.m_BlendColour, states.m_BlendColour))
        glBlendColor(states.m_BlendColour[0], states.m_BlendColour[1], states.m_BlendColour[2],
                     states.m_BlendColour[3]);
    // Stored only now that every group has been compared and sent; from here an identical set is
    // dropped by the test at the top.
    m_Output = states;
    m_OutputKnown = true;
}

void pfGLStateShadow::PolygonMode(uint32_t mode)
{
    if (!Same(m_PolygonMode, mode))
        glPolygonMode(GL_FRONT_AND_BACK, mode);
}

void pfGLStateShadow::ColourMask(uint32_t writes)
{
    // Only the low four bits count, so values that differ above them are the same state. For
    // example, 0x15 becomes 5 (binary 0101), which writes red and blue but not green or alpha.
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
    // The record holds the plain index; GL's name is made only for the call, so unit 3 is sent as
    // GL_TEXTURE0 + 3.
    if (!Same(m_ActiveUnit, unit))
        glActiveTexture(GL_TEXTURE0 + unit);
}

void pfGLStateShadow::BindTexture(uint32_t unit, uint32_t texture)
{
    // Units past the last are ignored without being counted, and this must come before the arrays
    // are indexed.
    if (unit >= MaxUnits)
        return;
    // A dropped bind returns before the unit is selected, so a caller that goes on to change the
    // bound texture must call ActiveTexture itself.
    if (m_Textures[unit] == texture)
    {
        ++m_Dropped;
        return;
    }
    // glBindTexture acts on the active unit, so the unit comes first. This call counts for itself:
    // a new texture on another unit adds two to the calls sent.
    ActiveTexture(unit);
    m_Textures[unit] = texture;
    ++m_Sent;
    glBindTexture(GL_TEXTURE_2D, texture);
}

void pfGLStateShadow::BindCubeTexture(uint32_t unit, uint32_t texture)
{
    if (unit >= MaxUnits)
        return;
    // GL keeps a separate binding for each target of a unit, so a cube texture is compared with
    // its own record and leaves the two-dimensional one valid.
    if (m_CubeTextures[unit] == texture)
    {
        ++m_Dropped;
        return;
    }
    ActiveTexture(unit);
    m_CubeTextures[unit] = texture;
    ++m_Sent;
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
}
