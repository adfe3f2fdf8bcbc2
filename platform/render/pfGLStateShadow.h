// pfGLStateShadow: the GL states the GL device last set, so that a draw sends only those that changed.
#pragma once

#include <cstdint>

// The fragment states beyond the depth test and the blend switch, in GL's values: the stencil test (each face's
// function and operations; the two faces alike unless the stencil is two-sided), the scissor box (GL's rows,
// from the bottom), the depth bias, and the blending's equations, factors and colour. Plain 32-bit words, so
// that two sets compare byte for byte.
struct pfGLOutputStates
{
    uint32_t m_Stencil = 0;
    uint32_t m_StencilFunc[2] = {}; // front, back
    uint32_t m_StencilFail[2] = {};
    uint32_t m_StencilDepthFail[2] = {};
    uint32_t m_StencilPass[2] = {};
    uint32_t m_StencilRef = 0;
    uint32_t m_StencilMask = 0;
    uint32_t m_StencilWriteMask = 0;
    uint32_t m_Scissor = 0;
    int32_t m_ScissorBox[4] = {};
    uint32_t m_Offset = 0;
    float m_OffsetFactor = 0.0f;
    float m_OffsetUnits = 0.0f;
    uint32_t m_Equation[2] = {};    // colour, alpha
    uint32_t m_BlendSource[2] = {}; // colour, alpha
    uint32_t m_BlendDestination[2] = {};
    float m_BlendColour[4] = {};
};

// What the GL device last set in its context: the program, the vertex array, the framebuffer, the viewport,
// the rasteriser's states and each unit's texture. A call that sets the value in force does nothing; a value
// forgotten (set by other code, or its object deleted) is sent again at the next call.
class pfGLStateShadow
{
public:
    static constexpr uint32_t MaxUnits = 8;

    // Every state is unknown: the next call of each sends it.
    void Forget();
    void ForgetProgram() { m_Program = s_Unknown; }
    void ForgetVertexArray() { m_VertexArray = s_Unknown; }
    void ForgetFramebuffer() { m_Framebuffer = s_Unknown; }
    // The textures of every unit and the active unit (a texture bound or deleted by other code).
    void ForgetTextures();
    // The array goes: if it is bound, GL binds none.
    void ForgetVertexArrayName(uint32_t name)
    {
        if (m_VertexArray == name)
            m_VertexArray = s_Unknown;
    }

    void UseProgram(uint32_t program);
    void BindVertexArray(uint32_t array);
    void BindFramebuffer(uint32_t framebuffer);
    void Viewport(int32_t x, int32_t y, int32_t width, int32_t height);
    void DepthTest(bool on);
    void DepthFunc(uint32_t function);
    void DepthMask(bool on);
    void Blend(bool on);
    void BlendFunc(uint32_t source, uint32_t destination);
    // The fragment states of the set that differ from those last sent (all of them after a Forget).
    void Output(const pfGLOutputStates& states);
    // The scissor test and the stencil write mask were changed by other code (a clear).
    void ForgetOutput() { m_OutputKnown = false; }
    // The winding of the front faces, culling or not.
    void FrontFace(uint32_t face);
    // Off, or on with the winding of the front faces (culling the back ones).
    void Cull(bool on, uint32_t frontFace);
    void PolygonMode(uint32_t mode);
    void ColourMask(uint32_t writes);
    void ClipDistance(bool on);
    // Binds the texture on the unit (making it the active one only when it must change).
    void BindTexture(uint32_t unit, uint32_t texture);
    // Binds the cube texture on the unit (a unit holds a two-dimensional and a cube texture side by side).
    void BindCubeTexture(uint32_t unit, uint32_t texture);
    // Makes the unit the active one.
    void ActiveTexture(uint32_t unit);

    // Calls sent to GL and calls dropped, for the benchmarks.
    uint64_t GetSent() const { return m_Sent; }
    uint64_t GetDropped() const { return m_Dropped; }

private:
    static constexpr uint32_t s_Unknown = 0xFFFFFFFFu;
    bool Same(uint32_t& held, uint32_t value)
    {
        if (held == value)
        {
            ++m_Dropped;
            return true;
        }
        held = value;
        ++m_Sent;
        return false;
    }

    uint32_t m_Program = s_Unknown;
    uint32_t m_VertexArray = s_Unknown;
    uint32_t m_Framebuffer = s_Unknown;
    int32_t m_Viewport[4] = {-1, -1, -1, -1};
    bool m_ViewportKnown = false;
    uint32_t m_DepthTest = s_Unknown;
    uint32_t m_DepthFunc = s_Unknown;
    uint32_t m_DepthMask = s_Unknown;
    uint32_t m_Blend = s_Unknown;
    uint32_t m_BlendSource = s_Unknown;
    uint32_t m_BlendDestination = s_Unknown;
    uint32_t m_Cull = s_Unknown;
    uint32_t m_FrontFace = s_Unknown;
    uint32_t m_PolygonMode = s_Unknown;
    uint32_t m_ColourMask = s_Unknown;
    uint32_t m_ClipDistance = s_Unknown;
    uint32_t m_ActiveUnit = s_Unknown;
    pfGLOutputStates m_Output;
    bool m_OutputKnown = false;
    uint32_t m_Textures[MaxUnits] = {s_Unknown, s_Unknown, s_Unknown, s_Unknown,
                                     s_Unknown, s_Unknown, s_Unknown, s_Unknown};
    uint32_t m_CubeTextures[MaxUnits] = {s_Unknown, s_Unknown, s_Unknown, s_Unknown,
                                         s_Unknown, s_Unknown, s_Unknown, s_Unknown};
    uint64_t m_Sent = 0;
    uint64_t m_Dropped = 0;
};
