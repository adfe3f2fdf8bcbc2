// pfGLDevice: the GL device's framebuffer object, clears, draws through its GLSL program, textures and
// read-back.
#include "pfGLDevice.h"

#include "pfGLContext.h"
#include "pfGLCubeFaceSurface.h"
#include "pfGLCubeTexture.h"

// Carries out Direct3D 9 style calls through OpenGL. States and targets set on the device are kept
// as plain values and reach GL at the next draw or clear, when BindTarget picks the framebuffer
// and the state methods translate them. Drawing without a texture target lands in an offscreen
// framebuffer, which Present blits to the window. m_Shadow remembers what GL was last told, so
// code that calls GL directly must make it forget the part it changed. Callers count rows from the
// top and GL from the bottom, so rectangles and pixel rows are turned over on the way.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

namespace {

// One program for the fixed-function states the engine uses: pre-transformed screen vertices (pixel
// centres on whole coordinates, top-left origin) or transformed ones (row vectors, depth 0 to 1), with an
// optional colour and one optional texture modulated with it, and the alpha test.
const char* const s_VertexShader = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aTexCoord;
uniform mat4 uMatrix;
uniform vec2 uScreen;
uniform bool uPretransformed;
uniform bool uColoured;
uniform bool uHasTexCoords;
out vec4 vColour;
out vec2 vTexCoord;
void main()
{
    if (uPretransformed)
    {
        // Direct3D puts pixel centres on whole coordinates, GL half a pixel further; y grows downwards. Edges
        // and lines through pixel centres take the pixels right of and below them, as Direct3D's top-left
        // rule does: with y turned over, GL's own rule would take the row above. Untextured, a 256th of a
        // pixel towards the top left settles every such tie without moving another edge across a centre;
        // textured draws are left in place, where the shift would blend a 256th of the next texel into
        // pixel-exact pictures (their edges lie between pixel centres).
        float tie = uHasTexCoords ? 0.0 : 0.00390625;
        vec2 ndc = vec2((aPosition.x + 0.5 - tie) / uScreen.x * 2.0 - 1.0,
                        1.0 - (aPosition.y + 0.5 - tie) / uScreen.y * 2.0);
        gl_Position = vec4(ndc, aPosition.z * 2.0 - 1.0, 1.0);
    }
    else
    {
        // The matrix came row-major for row vectors: read column-major it is its own transpose.
        vec4 clip = uMatrix * vec4(aPosition.xyz, 1.0);
        gl_Position = vec4(clip.xy, clip.z * 2.0 - clip.w, clip.w);
    }
    vColour = uColoured ? aColour : vec4(1.0);
    vTexCoord = aTexCoord;
}
)";

// The alpha test works on the final colour, after the texture is multiplied in. Each clause is a
// pass condition turned round, so a fragment is discarded when its comparison fails: with function
// 5 (greater) and a reference of 0.5, an alpha of exactly 0.5 is dropped and 0.6 is kept. Function
// 8 matches no clause, so everything passes, just as with 0.
const char* const s_FragmentShader = R"(#version 330 core
in vec4 vColour;
in vec2 vTexCoord;
uniform bool uTextured;
uniform int uAlphaTest;
uniform float uAlphaRef;
uniform sampler2D uSampler;
out vec4 oColour;
void main()
{
    vec4 colour = vColour;
    if (uTextured)
        colour *= texture(uSampler, vTexCoord);
    // Alpha test: 0 off, else the comparison function of Direct3D (2 less ... 8 always).
    if (uAlphaTest == 1 || (uAlphaTest == 2 && !(colour.a < uAlphaRef)) || (uAlphaTest == 3 && colour.a != uAlphaRef) ||
        (uAlphaTest == 4 && !(colour.a <= uAlphaRef)) || (uAlphaTest == 5 && !(colour.a > uAlphaRef)) ||
        (uAlphaTest == 6 && colour.a == uAlphaRef) || (uAlphaTest == 7 && !(colour.a >= uAlphaRef)))
        discard;
    oColour = colour;
}
)";

// Returns 0 when the source does not compile, having deleted the shader object first. GL never
// hands out 0 as a shader name, so the caller can use it as the failure mark.
GLuint Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Turns a Direct3D blend factor into GL's. The bare numbers are Direct3D's own values for the
// source colour, destination alpha and destination colour factors and their inverses. The default
// serves the factor one as well as any value without a case, so a state still at zero blends with
// one.
GLenum BlendFactor(uint32_t blend)
{
    switch (blend)
    {
    case pfD3DBLEND_ZERO:
        return GL_ZERO;
    case pfD3DBLEND_SRCALPHA:
        return GL_SRC_ALPHA;
    case pfD3DBLEND_INVSRCALPHA:
        return GL_ONE_MINUS_SRC_ALPHA;
    case 3:
        return GL_SRC_COLOR;
    case 4:
        return GL_ONE_MINUS_SRC_COLOR;
    case 7:
        return GL_DST_ALPHA;
    case 8:
        return GL_ONE_MINUS_DST_ALPHA;
    case 9:
        return GL_DST_COLOR;
    case 10:
        return GL_ONE_MINUS_DST_COLOR;
    case pfD3DBLEND_SRCALPHASAT:
        return GL_SRC_ALPHA_SATURATE;
    case pfD3DBLEND_BLENDFACTOR:
        return GL_CONSTANT_COLOR;
    case pfD3DBLEND_INVBLENDFACTOR:
        return GL_ONE_MINUS_CONSTANT_COLOR;
    default:
        return GL_ONE;
    }
}

// Addition is the fallback, so a blend operation that was left at zero or is not listed adds
// source and destination.
GLenum BlendEquation(uint32_t operation)
{
    switch (operation)
    {
    case pfD3DBLENDOP_SUBTRACT:
        return GL_FUNC_SUBTRACT;
    case pfD3DBLENDOP_REVSUBTRACT:
        return GL_FUNC_REVERSE_SUBTRACT;
    case pfD3DBLENDOP_MIN:
        return GL_MIN;
    case pfD3DBLENDOP_MAX:
        return GL_MAX;
    default:
        return GL_FUNC_ADD;
    }
}

// The names cross over here: GL_INCR and GL_DECR stop at the ends of the range, so they are the
// saturating operations, while the plain Direct3D ones wrap round. With 8 stencil bits, INCRSAT
// leaves 255 at 255 and INCR takes it to 0. Any value without a case keeps the stencil.
GLenum StencilOperation(uint32_t operation)
{
    switch (operation)
    {
    case pfD3DSTENCILOP_ZERO:
        return GL_ZERO;
    case pfD3DSTENCILOP_REPLACE:
        return GL_REPLACE;
    case pfD3DSTENCILOP_INCRSAT:
        return GL_INCR;
    case pfD3DSTENCILOP_DECRSAT:
        return GL_DECR;
    case pfD3DSTENCILOP_INVERT:
        return GL_INVERT;
    case pfD3DSTENCILOP_INCR:
        return GL_INCR_WRAP;
    case pfD3DSTENCILOP_DECR:
        return GL_DECR_WRAP;
    default:
        return GL_KEEP;
    }
}

// Render states are stored as 32-bit integers, and some of them hold the bit pattern of a float.
// The bits are copied, not converted: 0x3F800000 gives 1.0, where a cast would give 1065353216.
// memcpy does this without breaking the aliasing rules.
float StateFloat(uint32_t bits)
{
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Maps a Direct3D comparison, 1 (never) to 8 (always), by table index. Entry 0 stands for a state
// that was not set and gives less-or-equal, as does anything past the table. OutputStates uses the
// same table for the stencil comparisons.
GLenum DepthFunction(uint32_t function)
{
    static const GLenum s_Functions[] = {GL_LEQUAL,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                         GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return function < 9 ? s_Functions[function] : GL_LEQUAL;
}

} // namespace

// The size is asked of the device at each call, so this surface keeps no copy of it that could go
// stale.
void pfGLBackBuffer::GetDesc(pfD3DSURFACE_DESC& desc) const
{
    desc.Width = m_Device.GetWidth();
    desc.Height = m_Device.GetHeight();
    desc.Format = pfD3DFMT_X8R8G8B8;
    desc.Usage = pfD3DUSAGE_RENDERTARGET;
}

// Hands out a pointer into m_Pixels, which holds the whole back buffer with the top row first,
// whatever rectangle is asked for. One lock can be open at a time; a second one fails and leaves
// the first as it was. The pointer is good until the next lock, which may resize the vector.
pfHRESULT pfGLBackBuffer::LockRect(pfD3DLOCKED_RECT& locked, const pfRECT* rect, uint32_t flags)
{
    // The pixels are read into memory (unless the lock discards them); a lock that may write sends its
    // rectangle back at the unlock.
    if (m_Locked)
        return pfD3DERR_INVALIDCALL;
    // The bounds are signed so that they compare correctly with a rectangle's coordinates, which
    // may be negative.
    const int32_t width = int32_t(m_Device.GetWidth());
    const int32_t height = int32_t(m_Device.GetHeight());
    const pfRECT whole{0, 0, width, height};
    const pfRECT& r = rect != nullptr ? *rect : whole;
    // The right and bottom edges are exclusive, so right may equal the width. An empty or inverted
    // rectangle is refused as well, which means WritePixels gets a positive size at the unlock.
    if (r.left < 0 || r.top < 0 || r.right > width || r.bottom > height || r.left >= r.right || r.top >= r.bottom)
        return pfD3DERR_INVALIDCALL;
    // A discarding lock only writes: its rectangle's old pixels are not read back (no stall on the device),
    // and what the caller does not write in it is undefined, as on Direct3D.
    if ((flags & pfD3DLOCK_DISCARD) != 0)
        m_Pixels.resize(size_t(width) * size_t(height));
    else
        m_Device.ReadPixels(m_Pixels);
    // The lock is marked as open only after the checks and the read, so a refused call leaves no
    // state behind. The rectangle is copied because the caller's own may be gone by the time of
    // the unlock.
    m_Locked = true;
    m_Written = (flags & pfD3DLOCK_READONLY) == 0;
    m_Rect = r;
    // The pitch is that of a full row, even for a small rectangle, because the rows lie in the
    // full-size image. On a 640 pixel wide buffer, a lock at left 10, top 2 points at pixel 2 *
    // 640 + 10 = 1290, and the pitch is 2560 bytes.
    locked.Pitch = width * 4;
    locked.pBits = m_Pixels.data() + size_t(r.top) * size_t(width) + size_t(r.left);
    return pfD3D_OK;
}

// A read-only lock leaves m_Written false, so nothing is uploaded. Otherwise the locked rectangle
// alone goes back, and pixels the caller changed outside it in m_Pixels do not reach the device.
pfHRESULT pfGLBackBuffer::UnlockRect()
{
    if (!m_Locked)
        return pfD3DERR_INVALIDCALL;
    m_Locked = false;
    if (m_Written)
        m_Device.WritePixels(m_Pixels, m_Rect);
    m_Written = false;
    return pfD3D_OK;
}

// Each step that fails returns early, leaving the later GL names unmade. DrawPrimitiveUP asks
// IsReady before it touches GL for this reason, since a constructor that returns early still
// yields an object.
pfGLDevice::pfGLDevice(std::unique_ptr<pfGLContext> context, const pfD3DCAPS9& caps,
                       const pfD3DPRESENT_PARAMETERS& parameters, bool s3tc)
    : pfNullDevice(caps, parameters, std::make_shared<pfNullControl>()), m_Context(std::move(context)), m_S3TC(s3tc)
{
    m_BackBufferSurface = std::make_unique<pfGLBackBuffer>(*this);
    if (!m_Context->MakeCurrent())
        return;
    if (!MakeProgram() || !MakeFramebuffer())
        return;
    glGenVertexArrays(1, &m_VertexArray);
    glGenBuffers(1, &m_VertexBuffer);
}

// The context is made current first because deleting GL names acts on the current context. The
// queries, textures and surfaces are cleared here in the body, while the context is alive and
// while m_TextureBinds, whose address the textures hold, still exists.
pfGLDevice::~pfGLDevice()
{
    m_Context->MakeCurrent();
    m_Queries.clear();
    m_GLTextures.clear();
    m_GLCubeTextures.clear();
    m_GLDepthSurfaces.clear();
    DestroyDrawObjects();
    DestroyFramebuffer();
    if (m_VertexBuffer != 0)
        glDeleteBuffers(1, &m_VertexBuffer);
    if (m_VertexArray != 0)
        glDeleteVertexArrays(1, &m_VertexArray);
    if (m_Program != 0)
        glDeleteProgram(m_Program);
}

// Builds the one program DrawPrimitiveUP uses and looks up its uniforms. m_Program is set only
// once linking has succeeded, so on failure it keeps its former value and nothing is left
// allocated.
bool pfGLDevice::MakeProgram()
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, s_VertexShader);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, s_FragmentShader);
    // One of the two may have compiled while the other did not. Both are passed for deletion
    // without a test, because glDeleteShader ignores the name 0.
    if (vertex == 0 || fragment == 0)
    {
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Once linked, the program no longer needs the shaders by name. Being still attached, they are
    // only marked for deletion and go when the program does.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        glDeleteProgram(program);
        return false;
    }
    m_Program = program;
    m_UniformMatrix = glGetUniformLocation(program, "uMatrix");
    m_UniformScreen = glGetUniformLocation(program, "uScreen");
    m_UniformPretransformed = glGetUniformLocation(program, "uPretransformed");
    m_UniformHasTexCoords = glGetUniformLocation(program, "uHasTexCoords");
    m_UniformTextured = glGetUniformLocation(program, "uTextured");
    m_UniformColoured = glGetUniformLocation(program, "uColoured");
    m_UniformAlphaTest = glGetUniformLocation(program, "uAlphaTest");
    m_UniformAlphaRef = glGetUniformLocation(program, "uAlphaRef");
    m_UniformSampler = glGetUniformLocation(program, "uSampler");
    return true;
}

// Makes the offscreen framebuffer that stands for the back buffer, with a colour buffer and a
// combined depth-stencil buffer. It binds GL directly, so the caller must see that m_Shadow holds
// no older framebuffer name. A size of zero is raised to 1, since an attachment with no pixels
// would make the framebuffer incomplete.
bool pfGLDevice::MakeFramebuffer()
{
    const GLsizei width = GLsizei(std::max(m_Parameters.BackBufferWidth, 1u));
    const GLsizei height = GLsizei(std::max(m_Parameters.BackBufferHeight, 1u));
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glGenRenderbuffers(1, &m_ColourBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_ColourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ColourBuffer);
    glGenRenderbuffers(1, &m_DepthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
    // The framebuffer starts with its own depth buffer attached, and a null m_BackBufferDepth says
    // so. A stale pointer here would make BindTarget skip an attachment that the new framebuffer
    // needs.
    m_BackBufferDepth = nullptr;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        DestroyFramebuffer();
        return false;
    }
    return true;
}

// Can be called on a half-made framebuffer or twice over: names of zero are passed by, and all
// three are zeroed at the end so that they are not deleted again.
void pfGLDevice::DestroyFramebuffer()
{
    if (m_Framebuffer != 0)
        glDeleteFramebuffers(1, &m_Framebuffer);
    if (m_ColourBuffer != 0)
        glDeleteRenderbuffers(1, &m_ColourBuffer);
    if (m_DepthBuffer != 0)
        glDeleteRenderbuffers(1, &m_DepthBuffer);
    m_Framebuffer = m_ColourBuffer = m_DepthBuffer = 0;
}

// Replaces the framebuffer with one of the new size. The attempt is counted even when it is
// refused. The old framebuffer goes before the new parameters are stored, and if the new one
// cannot be made the device is left with framebuffer name 0 and an error is returned.
pfHRESULT pfGLDevice::Reset(pfD3DPRESENT_PARAMETERS& parameters)
{
    ++m_Counters.m_Resets;
    // As on a card, a reset is refused while a resource of the default pool is still held.
    if (GetBufferCount(true) != 0)
        return pfD3DERR_INVALIDCALL;
    m_Context->MakeCurrent();
    LeaveFixedState();
    DestroyFramebuffer();
    // GL may give the new framebuffer the name just deleted. If the shadow still held that name,
    // it could take the new framebuffer for the one already bound.
    m_Shadow.ForgetFramebuffer();
    m_Parameters = parameters;
    MakeBackBuffer();
    return MakeFramebuffer() ? pfD3D_OK : pfD3DERR_OUTOFVIDEOMEMORY;
}

// The rectangles and the window argument are not used: the whole back buffer is stretched over the
// whole window, with linear filtering where the sizes differ. No row flip is needed, as both
// framebuffers count from the bottom. Without a window there is nothing to show, so the queued
// commands are just flushed to the driver.
pfHRESULT pfGLDevice::Present(const pfRECT*, const pfRECT*, void*)
{
    ++m_Counters.m_Presents;
    if (!m_Context->HasWindow())
    {
        glFlush();
        return pfD3D_OK;
    }
    int width = 0, height = 0;
    m_Context->GetWindowSize(width, height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, GLint(m_Parameters.BackBufferWidth), GLint(m_Parameters.BackBufferHeight), 0, 0, width,
                      height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    m_Context->Swap();
    // The blit left two different framebuffers bound for reading and drawing. The back buffer's is
    // bound for both again, and the shadow forgets its record because these binds went round it.
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    m_Shadow.ForgetFramebuffer();
    return pfD3D_OK;
}

// Clears the current target, using GL's scissor to confine the clear, since glClear ignores the
// viewport. The write masks do apply to glClear, so each buffer that is to be cleared has its mask
// opened first; otherwise a draw that had turned depth writes off would make a depth clear do
// nothing.
pfHRESULT pfGLDevice::Clear(uint32_t count, const pfRECT* rects, uint32_t flags, uint32_t colour, float z,
                            uint32_t stencil)
{
    pfNullDevice::Clear(count, rects, flags, colour, z, stencil);
    LeaveFixedState();
    m_Context->MakeCurrent();
    uint32_t targetWidth = 0, targetHeight = 0;
    BindTarget(targetWidth, targetHeight);
    const GLint height = GLint(targetHeight);
    // Direct3D clears inside the viewport, and inside the scissor rectangle while its test is on; GL's scissor
    // counts rows from the bottom.
    int32_t left = int32_t(m_Viewport.X), top = int32_t(m_Viewport.Y);
    // Right and bottom are exclusive. With a viewport from 0,0 to 800,600 and a scissor rectangle
    // from 100,50 to 900,300, the area becomes 100,50 to 800,300.
    int32_t right = left + int32_t(m_Viewport.Width), bottom = top + int32_t(m_Viewport.Height);
    if (m_RenderStates[pfD3DRS_SCISSORTESTENABLE] != 0)
    {
        left = std::max(left, m_ScissorRect.left), top = std::max(top, m_ScissorRect.top);
        right = std::min(right, m_ScissorRect.right), bottom = std::min(bottom, m_ScissorRect.bottom);
    }
    // The scissor and stencil mask are set below by direct GL calls, so the shadow's record of the
    // output states must go, or the next draw could believe its own settings were still in force.
    m_Shadow.ForgetOutput();
    glEnable(GL_SCISSOR_TEST);
    // On a target 600 rows high, a top of 50 and a bottom of 300 give a box that starts at row 300
    // and is 250 high. If the viewport and the scissor rectangle do not meet, the size would be
    // negative, which GL rejects while keeping the old box; clamping to 0 makes the clear touch
    // nothing.
    glScissor(left, height - bottom, std::max(right - left, 0), std::max(bottom - top, 0));
    GLbitfield mask = 0;
    if ((flags & pfD3DCLEAR_TARGET) != 0)
    {
        m_Shadow.ColourMask(0xF);
        // The colour is packed as alpha, red, green, blue from the top byte down. 0xFF804020 gives
        // red 128 / 255, about 0.502, green 0.251, blue 0.125 and alpha 1.
        glClearColor(float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                     float(colour & 0xFF) / 255.0f, float(colour >> 24) / 255.0f);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & pfD3DCLEAR_ZBUFFER) != 0)
    {
        m_Shadow.DepthMask(true);
        glClearDepth(double(z));
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if ((flags & pfD3DCLEAR_STENCIL) != 0)
    {
        glStencilMask(0xFF);
        glClearStencil(GLint(stencil));
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    return pfD3D_OK;
}

// There is one swap chain with one back buffer, so any other index gives null. The device keeps
// ownership of the surface it returns.
pfRenderSurface* pfGLDevice::GetBackBuffer(uint32_t swapChain, uint32_t index)
{
    if (swapChain != 0 || index != 0)
        return nullptr;
    return m_BackBufferSurface.get();
}

// Reads the framebuffer into a scratch vector and copies it row by row in reverse order. In a
// buffer 600 rows high, the caller's row 0 comes from GL's row 599. The result is resized to fit,
// and whatever it held before is overwritten.
void pfGLDevice::ReadPixels(std::vector<uint32_t>& pixels)
{
    const uint32_t width = m_Parameters.BackBufferWidth;
    const uint32_t height = m_Parameters.BackBufferHeight;
    std::vector<uint32_t> rows(size_t(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    // GL's first row is the bottom one.
    pixels.resize(rows.size());
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(pixels.data() + size_t(y) * width, rows.data() + size_t(height - 1 - y) * width, size_t(width) * 4);
    // Reading changed the read binding alone. Binding the framebuffer for both uses again leaves
    // no split for later code to trip over, and the shadow is told that its record no longer
    // holds.
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    m_Shadow.ForgetFramebuffer();
}

// Takes a full-size image with the top row first but uploads just the given rectangle of it. The
// states it changes are read from GL and put back afterwards, apart from the framebuffer and
// texture records, which the shadow drops.
void pfGLDevice::WritePixels(const std::vector<uint32_t>& pixels, const pfRECT& rect)
{
    const uint32_t width = m_Parameters.BackBufferWidth;
    const GLsizei columns = GLsizei(rect.right - rect.left);
    const GLsizei rows = GLsizei(rect.bottom - rect.top);
    // The rows are indexed by the present back buffer's width, so an image smaller than the back
    // buffer would be read past its end. Such an image, or an empty rectangle, is passed over
    // silently.
    if (pixels.size() < size_t(width) * m_Parameters.BackBufferHeight || columns <= 0 || rows <= 0)
        return;
    m_Context->MakeCurrent();
    // GL's first row is the bottom one.
    std::vector<uint32_t> flipped(size_t(columns) * size_t(rows));
    for (GLsizei y = 0; y < rows; ++y)
        std::memcpy(flipped.data() + size_t(rows - 1 - y) * size_t(columns),
                    pixels.data() + size_t(rect.top + y) * width + size_t(rect.left), size_t(columns) * 4);
    // The rectangle goes through a texture of its own and is blitted into the back buffer, with the scissor
    // and the colour mask set aside, as a direct write to the surface would be.
    GLint boundTexture = 0;
    // The upload has to bind its texture on whichever unit is active. The name that was there is
    // kept so that the unit gets it back at the end.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLuint texture = 0;
    GLuint source = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The rows in flipped are packed with no gaps, so GL must take the row length from the width
    // of the upload and not from an earlier setting.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, columns, rows, 0, GL_BGRA, GL_UNSIGNED_BYTE, flipped.data());
    glGenFramebuffers(1, &source);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The rectangle's exclusive bottom edge becomes GL's lower edge. With a back buffer of 600
    // rows and a rectangle from top 100 to bottom 250, the blit fills rows 350 to 500. Source and
    // destination are the same size, so nearest filtering copies the pixels unchanged.
    const GLint bottom = GLint(m_Parameters.BackBufferHeight) - GLint(rect.bottom);
    glBlitFramebuffer(0, 0, columns, rows, rect.left, bottom, rect.right, bottom + rows, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glColorMask(mask[0], mask[1], mask[2], mask[3]);
    if (scissor == GL_TRUE)
        glEnable(GL_SCISSOR_TEST);
    // The back buffer's framebuffer is bound again before the temporary one is deleted, because
    // deleting a bound framebuffer makes GL fall back to framebuffer 0.
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glDeleteFramebuffers(1, &source);
    glDeleteTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, GLuint(boundTexture));
    m_Shadow.ForgetFramebuffer();
    m_Shadow.ForgetTextures();
}

// The output pointer is nulled first, so every refusal leaves the caller with null. The device
// owns the texture and the caller gets a plain pointer, which stays valid as the vector grows
// because the object itself does not move. It ends with ReleaseTexture or with the device.
pfHRESULT pfGLDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                                    pfRenderTexture*& texture)
{
    texture = nullptr;
    if (width == 0 || height == 0 || width > m_Caps.MaxTextureWidth || height > m_Caps.MaxTextureHeight ||
        !pfGLTexture::IsSupportedFormat(format, m_S3TC))
        return pfD3DERR_INVALIDCALL;
    // A render target is drawn by GL into 32-bit pixels, one float (R32F) or four half floats (A16B16G16R16F);
    // a depth format is a depth texture of depth-stencil usage, and that usage takes a depth format.
    if ((usage & pfD3DUSAGE_RENDERTARGET) != 0 && !pfGLTexture::IsTargetFormat(format))
        return pfD3DERR_INVALIDCALL;
    // Both sides must agree: a depth format without depth-stencil usage is refused, and so is that
    // usage with a colour format.
    if (((usage & pfD3DUSAGE_DEPTHSTENCIL) != 0) != pfGLTexture::IsDepthFormat(format))
        return pfD3DERR_INVALIDCALL;
    m_Context->MakeCurrent();
    m_GLTextures.push_back(std::make_unique<pfGLTexture>(width, height, levels, format, m_S3TC, usage));
    // The new texture was bound on the active unit to be made.
    m_Shadow.ForgetTextures();
    m_GLTextures.back()->SetBindNotice(&m_TextureBinds);
    texture = m_GLTextures.back().get();
    // The key is the address of the pfRenderTexture the caller was given, the same one
    // ReleaseTexture compares with the stage bindings. FindGLTexture can therefore look a stage's
    // untyped pointer up without casting it.
    m_GLTextureIndex[texture] = m_GLTextures.back().get();
    return pfD3D_OK;
}

// Takes the texture out of every place that refers to it before destroying it: the stages, the
// targets, the depth surface, the other textures' framebuffers and the index. The order matters,
// since the depth steps still use the object. A pointer not found among the device's textures ends
// the work after the stages and targets.
void pfGLDevice::ReleaseTexture(pfRenderTexture* texture)
{
    for (const void*& stage : m_StageTextures)
        if (stage == texture)
        {
            stage = nullptr;
            ++m_StateSerial;
        }
    if (m_RenderTargets[0] != nullptr)
    {
        ForgetTargetsOf(texture);
        // Only when the first target was really dropped does the draw state have to be set up
        // afresh; the next BindTarget then falls back to the back buffer.
        if (m_RenderTargets[0] == nullptr)
        {
            LeaveFixedState();
            ++m_StateSerial;
        }
    }
    m_Context->MakeCurrent();
    const auto gone = std::find_if(m_GLTextures.begin(), m_GLTextures.end(),
                                   [texture](const std::unique_ptr<pfGLTexture>& t) { return t.get() == texture; });
    // Other textures may have framebuffers with this depth texture attached. They must let go of
    // it while it still exists, as they are given the object itself to compare with.
    if (gone != m_GLTextures.end() && (*gone)->IsDepth())
    {
        if (m_DepthStencil == (*gone)->GetSurfaceLevel(0))
            pfNullDevice::SetDepthStencilSurface(nullptr);
        for (const auto& t : m_GLTextures)
            t->ForgetDepth(**gone);
    }
    if (gone == m_GLTextures.end())
        return;
    // GL unbinds a deleted texture from its units and its framebuffers from the context, and may give their
    // names again.
    m_GLTextureIndex.erase(texture);
    m_GLTextures.erase(gone);
    m_Shadow.ForgetTextures();
    m_Shadow.ForgetFramebuffer();
}

// A cube's faces are square, so its one edge length must fit both the width and the height limit.
// As with CreateTexture, the device owns the object and a refusal leaves null in the output.
pfHRESULT pfGLDevice::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                                        pfRenderCubeTexture*& texture)
{
    texture = nullptr;
    if (edge == 0 || edge > m_Caps.MaxTextureWidth || edge > m_Caps.MaxTextureHeight ||
        !pfGLCubeTexture::IsSupportedFormat(format, m_S3TC))
        return pfD3DERR_INVALIDCALL;
    m_Context->MakeCurrent();
    m_GLCubeTextures.push_back(std::make_unique<pfGLCubeTexture>(edge, levels, format, m_S3TC, usage));
    // The new cube was bound on the active unit to be made.
    m_Shadow.ForgetTextures();
    m_GLCubeTextures.back()->SetBindNotice(&m_TextureBinds);
    texture = m_GLCubeTextures.back().get();
    return pfD3D_OK;
}

void pfGLDevice::ReleaseCubeTexture(pfRenderCubeTexture* texture)
{
    // A face that is a target goes with its cube.
    for (pfRenderSurface*& target : m_RenderTargets)
    {
        // The cast picks out the targets that are cube faces; for an empty slot or another kind of
        // surface it gives null and the slot stays. The face is dropped without being resolved, as
        // the cube that would receive the picture is about to go.
        const auto* face = dynamic_cast<pfGLCubeFaceSurface*>(target);
        if (face != nullptr && &face->GetCube() == texture)
            target = nullptr;
    }
    for (const void*& stage : m_StageTextures)
        if (stage == texture)
        {
            stage = nullptr;
            ++m_StateSerial;
        }
    const auto gone = std::find_if(m_GLCubeTextures.begin(), m_GLCubeTextures.end(),
                                   [texture](const std::unique_ptr<pfGLCubeTexture>& t) { return t.get() == texture; });
    if (gone == m_GLCubeTextures.end())
        return;
    m_Context->MakeCurrent();
    // GL unbinds a deleted texture from its units and may give its name again.
    m_GLCubeTextures.erase(gone);
    m_Shadow.ForgetTextures();
}

// The pointer is compared with the cubes the device owns and not followed, so the address of a
// flat texture simply finds nothing. The search is linear, and the test for an empty list saves it
// where no cubes are in use.
pfGLCubeTexture* pfGLDevice::FindGLCubeTexture(const void* binding) const
{
    if (binding == nullptr || m_GLCubeTextures.empty())
        return nullptr;
    for (const auto& cube : m_GLCubeTextures)
        if (cube.get() == binding)
            return cube.get();
    return nullptr;
}

// Binds a cube, or nothing when it is null, and then brings the cube's sampler settings into line
// with the stage's. The settings stay with the texture object, so SamplerDiffers can skip the GL
// calls when a cube is used again in the same way.
void pfGLDevice::BindStageCube(uint32_t unit, pfGLCubeTexture* texture, const uint32_t* sampler)
{
    SyncTextureBindings();
    m_Shadow.BindCubeTexture(unit, texture != nullptr ? texture->GetName() : 0);
    if (texture == nullptr)
        return;
    // Point filtering must be asked for explicitly; any other value, including an unset zero, is
    // treated as linear.
    const GLint filter = sampler[pfD3DSAMP_MAGFILTER] == pfD3DTEXF_POINT ? GL_NEAREST : GL_LINEAR;
    const uint32_t u = sampler[pfD3DSAMP_ADDRESSU], v = sampler[pfD3DSAMP_ADDRESSV], w = sampler[3];
    if (!texture->SamplerDiffers(filter, u, v, w))
        return;
    // GL changes sampler settings on the texture bound to the active unit. A different unit may be
    // active at this point, so without this line another texture could be altered.
    m_Shadow.ActiveTexture(unit);
    texture->ApplySampler(filter, u, v, w);
}

// Gives null both for an empty stage and for a pointer that is not one of this device's flat
// textures, so callers can pass a stage binding as it stands.
pfGLTexture* pfGLDevice::FindGLTexture(const void* binding) const
{
    if (binding == nullptr)
        return nullptr;
    const auto found = m_GLTextureIndex.find(binding);
    return found != m_GLTextureIndex.end() ? found->second : nullptr;
}

// The compare argument has three meanings: negative leaves the comparison mode alone, zero turns
// it off and a positive value turns it on. It counts for depth textures alone. DrawPrimitiveUP
// passes -1, as its program has an ordinary sampler.
void pfGLDevice::BindStageTexture(uint32_t unit, pfGLTexture* texture, const uint32_t* sampler, int32_t compare)
{
    SyncTextureBindings();
    m_Shadow.BindTexture(unit, texture != nullptr ? texture->GetName() : 0);
    if (texture == nullptr)
        return;
    const GLint filter = sampler[pfD3DSAMP_MAGFILTER] == pfD3DTEXF_POINT ? GL_NEAREST : GL_LINEAR;
    const uint32_t u = sampler[pfD3DSAMP_ADDRESSU], v = sampler[pfD3DSAMP_ADDRESSV];
    // A depth texture is read as depth, or compared through a shadow sampler (GL's comparison is undefined for
    // the other).
    const bool compares = compare >= 0 && texture->IsDepth();
    // Point minification is used only when magnification is point as well; a stage with a point
    // minification filter and a linear magnification filter does not count as one.
    const bool pointMin = sampler[pfD3DSAMP_MINFILTER] == pfD3DTEXF_POINT && filter == GL_NEAREST;
    // GL is left alone only if neither the sampler settings nor a wanted comparison mode would
    // change. CompareDiffers is asked only when a comparison applies.
    if (!texture->SamplerDiffers(filter, u, v, pointMin) && !(compares && texture->CompareDiffers(compare != 0)))
        return;
    m_Shadow.ActiveTexture(unit);
    texture->ApplySampler(filter, u, v, pointMin);
    if (compares)
        texture->ApplyCompare(compare != 0);
}

// Counts flat textures made with render target usage, whether or not they are set as a target.
// Cube textures are kept in another list and are not included.
uint32_t pfGLDevice::GetRenderTargetTextureCount() const
{
    return uint32_t(std::count_if(m_GLTextures.begin(), m_GLTextures.end(), [](const std::unique_ptr<pfGLTexture>& t) {
        return (t->GetUsage() & pfD3DUSAGE_RENDERTARGET) != 0;
    }));
}

// A cube face that is being replaced is resolved before the base class changes the slot, since the
// slot is where the old face is found. Setting the same face again resolves nothing. The index is
// tested before the array is read; the base class decides the result for an index out of range.
pfHRESULT pfGLDevice::SetRenderTarget(uint32_t index, pfRenderSurface* surface)
{
    // A cube face left as a target takes what was drawn into it.
    auto* face = dynamic_cast<pfGLCubeFaceSurface*>(index < 4 ? m_RenderTargets[index] : nullptr);
    if (face != nullptr && face != surface)
    {
        m_Context->MakeCurrent();
        face->Resolve();
        m_Shadow.ForgetFramebuffer();
    }
    const pfHRESULT result = pfNullDevice::SetRenderTarget(index, surface);
    // BindTarget looks at slot 0 alone, so a change in another slot does not alter the framebuffer
    // it picks.
    if (result == pfD3D_OK && index == 0)
    {
        // The next draw binds the target's framebuffer and counts its viewport in the target's size.
        LeaveFixedState();
        ++m_StateSerial;
    }
    return result;
}

// Only the record changes here. The attachment itself is made by BindTarget at the next draw or
// clear, so several changes in a row cost no GL work.
pfHRESULT pfGLDevice::SetDepthStencilSurface(pfRenderSurface* surface)
{
    const pfHRESULT result = pfNullDevice::SetDepthStencilSurface(surface);
    // The next draw binds the target's framebuffer with that depth.
    LeaveFixedState();
    ++m_StateSerial;
    return result;
}

// Binds the framebuffer for the current target and reports its size, which callers need to turn
// rows over. It must run before ScissorBox, which depends on the m_TargetHeight set here. When
// slot 0 holds no texture surface, or its framebuffer comes back as 0, drawing goes to the back
// buffer.
void pfGLDevice::BindTarget(uint32_t& width, uint32_t& height)
{
    auto* surface = dynamic_cast<pfGLTextureSurface*>(m_RenderTargets[0]);
    // A depth texture's level or a depth-stencil surface set as the depth surface is the target's depth; else the
    // target's own buffer.
    auto* depth = dynamic_cast<pfGLTextureSurface*>(m_DepthStencil);
    // A depth texture takes precedence: the list of depth-stencil surfaces is searched only if the
    // cast above found no texture level.
    const pfGLDepthSurface* buffer = surface != nullptr && depth == nullptr && m_DepthStencil != nullptr
                                         ? FindGLDepthSurface(m_DepthStencil)
                                         : nullptr;
    const uint32_t framebuffer = surface != nullptr ? surface->GetFramebuffer(depth, buffer) : 0;
    if (framebuffer != 0)
    {
        pfD3DSURFACE_DESC desc;
        surface->GetDesc(desc);
        width = desc.Width;
        height = desc.Height;
        m_TargetHeight = height;
        m_Shadow.BindFramebuffer(framebuffer);
        return;
    }
    width = m_Parameters.BackBufferWidth;
    height = m_Parameters.BackBufferHeight;
    m_TargetHeight = height;
    m_Shadow.BindFramebuffer(m_Framebuffer);
    // A depth-stencil surface of this device as the depth surface takes the place of the back buffer's own.
    const pfGLDepthSurface* own =
        m_DepthStencil != nullptr && !m_GLDepthSurfaces.empty() ? FindGLDepthSurface(m_DepthStencil) : nullptr;
    // GL confines drawing to the area all attachments share, so a depth surface smaller than the
    // back buffer would cut the picture. Such a surface is passed over and the back buffer's own
    // depth is used.
    if (own != nullptr && !own->Covers(width, height))
        own = nullptr;
    // The attachment stays with the framebuffer between draws, so it is changed only when the
    // wanted buffer differs from the last one attached.
    if (own != m_BackBufferDepth)
        AttachBackBufferDepth(own);
}

// Null means that the surface is not one of this device's depth-stencil surfaces, for example
// because it is a texture's level.
pfGLDepthSurface* pfGLDevice::FindGLDepthSurface(const pfRenderSurface* surface) const
{
    for (const auto& buffer : m_GLDepthSurfaces)
        if (buffer.get() == surface)
            return buffer.get();
    return nullptr;
}

// Null puts the framebuffer's own depth buffer back. The call acts on whatever framebuffer is
// bound, so the caller must bind m_Framebuffer first, and m_BackBufferDepth then records what is
// attached.
void pfGLDevice::AttachBackBufferDepth(const pfGLDepthSurface* buffer)
{
    // The back buffer's framebuffer is the bound one.
    if (buffer != nullptr)
        buffer->Attach();
    else
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
    m_BackBufferDepth = buffer;
}

// The unnamed multisample and discard arguments are ignored, so the surface is made the same way
// whatever they ask for. It is owned by the device and is not attached to anything until it is set
// as the depth surface and BindTarget runs.
pfHRESULT pfGLDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t, uint32_t,
                                                bool, pfRenderSurface*& surface)
{
    surface = nullptr;
    if (width == 0 || height == 0 || width > m_Caps.MaxTextureWidth || height > m_Caps.MaxTextureHeight ||
        !pfGLDepthSurface::IsSupportedFormat(format))
        return pfD3DERR_INVALIDCALL;
    m_Context->MakeCurrent();
    m_GLDepthSurfaces.push_back(std::make_unique<pfGLDepthSurface>(width, height, format));
    surface = m_GLDepthSurfaces.back().get();
    return pfD3D_OK;
}

// Surfaces that are not in the depth-stencil list are left to the base class. For the others,
// every framebuffer that might refer to the buffer lets go of it before the object is erased.
void pfGLDevice::ReleaseSurface(pfRenderSurface* surface)
{
    const auto gone =
        std::find_if(m_GLDepthSurfaces.begin(), m_GLDepthSurfaces.end(),
                     [surface](const std::unique_ptr<pfGLDepthSurface>& s) { return s.get() == surface; });
    if (gone == m_GLDepthSurfaces.end())
    {
        pfNullDevice::ReleaseSurface(surface);
        return;
    }
    if (m_DepthStencil == surface)
        SetDepthStencilSurface(nullptr);
    m_Context->MakeCurrent();
    // The framebuffers that draw with it take their own depth buffers again before its name goes.
    for (const auto& t : m_GLTextures)
        t->ForgetDepthBuffer(**gone);
    // Setting the depth surface to null does not detach it, as that waits for the next BindTarget.
    // Without this step m_BackBufferDepth would point at a destroyed object, and a new surface at
    // the same address would look as if it were already attached.
    if (m_BackBufferDepth == gone->get())
    {
        m_Shadow.BindFramebuffer(m_Framebuffer);
        AttachBackBufferDepth(nullptr);
    }
    m_GLDepthSurfaces.erase(gone);
}

// Sets the raster states and then the alpha test uniforms. glUniform writes to the program in use,
// so m_Program must be bound before the call. The reference is a byte scaled to the shader's
// range: 128 becomes about 0.502.
void pfGLDevice::ApplyStates(bool pretransformed)
{
    ApplyRasterStates(pretransformed);
    const uint32_t* rs = m_RenderStates;
    glUniform1i(m_UniformAlphaTest,
                rs[pfD3DRS_ALPHATESTENABLE] != 0 ? GLint(std::clamp(rs[pfD3DRS_ALPHAFUNC], 1u, 8u)) : 0);
    glUniform1f(m_UniformAlphaRef, float(rs[pfD3DRS_ALPHAREF] & 0xFF) / 255.0f);
}

// Translates the recorded states that do not depend on a particular program. The values go through
// m_Shadow, and the scissor box is worked out from the height of the last bound target, so
// BindTarget has to come first.
void pfGLDevice::ApplyRasterStates(bool pretransformed)
{
    const uint32_t* rs = m_RenderStates;
    // Pre-transformed screen drawing takes no depth unless asked for; a zero state is the default.
    if (rs[pfD3DRS_ZENABLE] != 0 && !pretransformed)
    {
        m_Shadow.DepthTest(true);
        m_Shadow.DepthFunc(DepthFunction(rs[pfD3DRS_ZFUNC]));
    }
    else
        m_Shadow.DepthTest(false);
    m_Shadow.DepthMask(rs[pfD3DRS_ZWRITEENABLE] != 0 && !pretransformed);
    m_Shadow.Blend(rs[pfD3DRS_ALPHABLENDENABLE] != 0);
    // Direct3D culls counter-clockwise faces by default, on screen with y downwards: the winding stays
    // because the device maps y to GL's upward y through the projection.
    const uint32_t cull = rs[pfD3DRS_CULLMODE];
    // Culling is on for the two known modes alone. The front face is the winding that is kept:
    // culling clockwise faces makes counter-clockwise the front, and every other case makes
    // clockwise the front.
    const bool culling = cull == pfD3DCULL_CW || cull == pfD3DCULL_CCW;
    const uint32_t frontFace = culling && cull == pfD3DCULL_CW ? GL_CCW : GL_CW;
    m_Shadow.Cull(culling, frontFace);
    const bool twoSided = rs[pfD3DRS_TWOSIDEDSTENCILMODE] != 0;
    // Without culling GL's front faces are made the clockwise ones, which the stencil's first side takes.
    if (!culling && twoSided)
        m_Shadow.FrontFace(GL_CW);
    // The first argument says which of GL's two sides holds the clockwise faces: 0 for the front,
    // 1 for the back when culling has made counter-clockwise the front.
    m_Shadow.Output(OutputStates(frontFace == GL_CW ? 0 : 1, twoSided));
}

// Gathers the stencil, scissor, depth bias and blend settings into one value without calling GL.
// Index 0 of each stencil array is GL's front side and index 1 its back side.
pfGLOutputStates pfGLDevice::OutputStates(uint32_t clockwiseSide, bool twoSided) const
{
    const uint32_t* rs = m_RenderStates;
    pfGLOutputStates out;
    out.m_Stencil = rs[pfD3DRS_STENCILENABLE] != 0 ? 1 : 0;
    // The clockwise faces take the stencil's first side, the counter-clockwise ones its CCW side when the
    // stencil is two-sided; GL's front side is the clockwise one unless culling chose the other winding.
    const uint32_t ccw = twoSided ? pfD3DRS_CCW_STENCILFAIL - pfD3DRS_STENCILFAIL : 0;
    const uint32_t sides[2] = {0, ccw};
    for (uint32_t face = 0; face < 2; ++face)
    {
        const uint32_t side = face == clockwiseSide ? sides[0] : sides[1];
        out.m_StencilFail[face] = StencilOperation(rs[pfD3DRS_STENCILFAIL + side]);
        out.m_StencilDepthFail[face] = StencilOperation(rs[pfD3DRS_STENCILZFAIL + side]);
        out.m_StencilPass[face] = StencilOperation(rs[pfD3DRS_STENCILPASS + side]);
        out.m_StencilFunc[face] = DepthFunction(side != 0 ? rs[pfD3DRS_CCW_STENCILFUNC] : rs[pfD3DRS_STENCILFUNC]);
    }
    // The reference and both masks are cut to 8 bits, the depth of the stencil part of the back
    // buffer's GL_DEPTH24_STENCIL8 storage.
    out.m_StencilRef = rs[pfD3DRS_STENCILREF] & 0xFF;
    out.m_StencilMask = rs[pfD3DRS_STENCILMASK] & 0xFF;
    out.m_StencilWriteMask = rs[pfD3DRS_STENCILWRITEMASK] & 0xFF;
    out.m_Scissor = rs[pfD3DRS_SCISSORTESTENABLE] != 0 ? 1 : 0;
    ScissorBox(out.m_ScissorBox);
    // Direct3D's bias is in depth units, GL's in steps of the 24-bit depth buffer.
    out.m_OffsetFactor = StateFloat(rs[pfD3DRS_SLOPESCALEDEPTHBIAS]);
    // 16777216 is 2 to the power 24. A bias of 0.00001 therefore becomes about 168 steps. The
    // offset is switched on if either this or the slope factor is not zero, and negative values
    // count too.
    out.m_OffsetUnits = StateFloat(rs[pfD3DRS_DEPTHBIAS]) * 16777216.0f;
    out.m_Offset = out.m_OffsetFactor != 0.0f || out.m_OffsetUnits != 0.0f ? 1 : 0;
    // Index 0 is for colour and index 1 for alpha. Unless separate alpha blending is on, alpha
    // copies the colour settings and its own states are ignored, even if they were set earlier.
    const bool separate = rs[pfD3DRS_SEPARATEALPHABLENDENABLE] != 0;
    out.m_Equation[0] = BlendEquation(rs[pfD3DRS_BLENDOP]);
    out.m_Equation[1] = separate ? BlendEquation(rs[pfD3DRS_BLENDOPALPHA]) : out.m_Equation[0];
    out.m_BlendSource[0] = BlendFactor(rs[pfD3DRS_SRCBLEND]);
    out.m_BlendDestination[0] = BlendFactor(rs[pfD3DRS_DESTBLEND]);
    out.m_BlendSource[1] = separate ? BlendFactor(rs[pfD3DRS_SRCBLENDALPHA]) : out.m_BlendSource[0];
    out.m_BlendDestination[1] = separate ? BlendFactor(rs[pfD3DRS_DESTBLENDALPHA]) : out.m_BlendDestination[0];
    const uint32_t factor = rs[pfD3DRS_BLENDFACTOR];
    out.m_BlendColour[0] = float((factor >> 16) & 0xFF) / 255.0f;
    out.m_BlendColour[1] = float((factor >> 8) & 0xFF) / 255.0f;
    out.m_BlendColour[2] = float(factor & 0xFF) / 255.0f;
    out.m_BlendColour[3] = float(factor >> 24) / 255.0f;
    return out;
}

// Turns the scissor rectangle into GL's lower left corner and size. For a target 480 rows high,
// the rectangle from 10,20 to 110,70 gives the corner 10,410 and the size 100 by 50. An inverted
// rectangle gives a size of 0, as GL refuses a negative one. If no target height is recorded, the
// back buffer's is used.
void pfGLDevice::ScissorBox(int32_t box[4]) const
{
    // GL counts rows from the bottom of the target last bound.
    const int32_t height = int32_t(m_TargetHeight != 0 ? m_TargetHeight : m_Parameters.BackBufferHeight);
    const pfRECT& r = m_ScissorRect;
    box[0] = r.left;
    box[1] = height - r.bottom;
    box[2] = std::max(r.right - r.left, 0);
    box[3] = std::max(r.bottom - r.top, 0);
}

// Draws from the caller's memory with the built-in program. The base class sees the call first, so
// a draw is counted even if it is then refused here for its vertex layout. The checks on type,
// layout and stride come before any target is bound or vertex uploaded.
pfHRESULT pfGLDevice::DrawPrimitiveUP(uint32_t type, uint32_t count, const void* vertices, uint32_t stride)
{
    const pfHRESULT counted = pfNullDevice::DrawPrimitiveUP(type, count, vertices, stride);
    if (counted != pfD3D_OK || !IsReady())
        return counted;
    LeaveFixedState();
    uint32_t vertexCount = 0;
    GLenum mode = GL_TRIANGLES;
    // Lists use separate vertices for each primitive, while strips and fans share them. Two
    // triangles need 6 vertices as a list but 4 as a strip or fan, and three joined lines need 4.
    // The count decides how many bytes are read from the caller, so it must match the primitive
    // type exactly.
    switch (type)
    {
    case pfD3DPT_POINTLIST:
        mode = GL_POINTS;
        vertexCount = count;
        break;
    case pfD3DPT_LINELIST:
        mode = GL_LINES;
        vertexCount = 2 * count;
        break;
    case pfD3DPT_LINESTRIP:
        mode = GL_LINE_STRIP;
        vertexCount = count + 1;
        break;
    case pfD3DPT_TRIANGLELIST:
        mode = GL_TRIANGLES;
        vertexCount = 3 * count;
        break;
    case pfD3DPT_TRIANGLESTRIP:
        mode = GL_TRIANGLE_STRIP;
        vertexCount = count + 2;
        break;
    case pfD3DPT_TRIANGLEFAN:
        mode = GL_TRIANGLE_FAN;
        vertexCount = count + 2;
        break;
    default:
        return pfD3DERR_INVALIDCALL;
    }
    const uint32_t fvf = m_FVF;
    const bool pretransformed = (fvf & pfD3DFVF_XYZRHW) != 0;
    if (!pretransformed && (fvf & pfD3DFVF_XYZ) == 0)
        return pfD3DERR_INVALIDCALL;
    // The parts lie one after another: position, then colour, then texture coordinates, and a
    // missing part takes no room. A screen vertex with both has its colour at byte 16 and its
    // coordinates at 20 and needs a stride of at least 28; without a colour the coordinates move
    // up to 16. A larger stride is fine, and the extra bytes are skipped.
    const uint32_t positionBytes = pretransformed ? 16 : 12;
    const uint32_t colourOffset = positionBytes;
    const bool coloured = (fvf & pfD3DFVF_DIFFUSE) != 0;
    const uint32_t texOffset = colourOffset + (coloured ? 4 : 0);
    const bool hasTexCoords = (fvf & pfD3DFVF_TEX1) != 0;
    if (stride < texOffset + (hasTexCoords ? 8 : 0))
        return pfD3DERR_INVALIDCALL;

    m_Context->MakeCurrent();
    uint32_t targetWidth = 0, targetHeight = 0;
    BindTarget(targetWidth, targetHeight);
    const GLint height = GLint(targetHeight);
    // Screen vertices are in pixels of the whole target; the others fill the viewport.
    if (pretransformed)
        m_Shadow.Viewport(0, 0, GLsizei(targetWidth), GLsizei(height));
    else
        m_Shadow.Viewport(GLint(m_Viewport.X), height - GLint(m_Viewport.Y + m_Viewport.Height),
                          GLsizei(m_Viewport.Width), GLsizei(m_Viewport.Height));
    // The vertex array is bound before the attributes are described, because it is what stores
    // them. The buffer has to be bound by then as well, since each glVertexAttribPointer call
    // takes the buffer bound at that moment.
    m_Shadow.UseProgram(m_Program);
    m_Shadow.BindVertexArray(m_VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_VertexBuffer);
    // glBufferData copies the vertices, so the caller may reuse its memory as soon as the draw
    // returns. Giving the buffer fresh storage each time also spares the driver from waiting for
    // earlier draws that still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(vertexCount) * stride), vertices, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    // A screen position is read with its fourth value, though the shader does not use it. For
    // three values GL supplies 1 as the fourth.
    glVertexAttribPointer(0, pretransformed ? 4 : 3, GL_FLOAT, GL_FALSE, GLsizei(stride), nullptr);
    if (coloured)
    {
        glEnableVertexAttribArray(1);
        // A Direct3D colour is the bytes B, G, R, A: GL reads them so with the BGRA size.
        glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride),
                              reinterpret_cast<const void*>(uintptr_t(colourOffset)));
    }
    else
        glDisableVertexAttribArray(1);
    if (hasTexCoords)
    {
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, GLsizei(stride),
                              reinterpret_cast<const void*>(uintptr_t(texOffset)));
    }
    else
        glDisableVertexAttribArray(2);

    // The texture of stage 0, when it is one of this device's and the stage is not switched off.
    pfGLTexture* texture = FindGLTexture(m_StageTextures[0]);
    // A texture without coordinates in the vertices would be sampled at one point for the whole
    // draw, so such a draw counts as untextured. Unit 0 is then bound to nothing and uTextured
    // keeps the shader from sampling it.
    const bool textured = texture != nullptr && hasTexCoords && m_StageStates[0][pfD3DTSS_COLOROP] != pfD3DTOP_DISABLE;
    BindStageTexture(0, textured ? texture : nullptr, m_SamplerStates[0], -1);
    glUniform1i(m_UniformSampler, 0);
    glUniform1i(m_UniformTextured, textured ? 1 : 0);
    glUniform1i(m_UniformColoured, coloured ? 1 : 0);
    glUniform1i(m_UniformPretransformed, pretransformed ? 1 : 0);
    glUniform1i(m_UniformHasTexCoords, hasTexCoords ? 1 : 0);
    // The shader divides by this size, so it is kept at 1 or more.
    glUniform2f(m_UniformScreen, float(std::max(targetWidth, 1u)), float(std::max(targetHeight, 1u)));
    if (!pretransformed)
    {
        // World, then view, then projection, for row vectors.
        float world[16], view[16], projection[16], wv[16], wvp[16];
        GetTransform(pfD3DTS_WORLD, world);
        GetTransform(pfD3DTS_VIEW, view);
        GetTransform(pfD3DTS_PROJECTION, projection);
        // Multiplies two row-major matrices. The output is written while both inputs are still
        // being read, so it must not be one of them; that is why wv and wvp are separate arrays.
        auto multiply = [](const float* a, const float* b, float* out) {
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                {
                    float sum = 0.0f;
                    for (int k = 0; k < 4; ++k)
                        sum += a[4 * r + k] * b[4 * k + c];
                    out[4 * r + c] = sum;
                }
        };
        multiply(world, view, wv);
        multiply(wv, projection, wvp);
        glUniformMatrix4fv(m_UniformMatrix, 1, GL_FALSE, wvp);
    }
    // This comes after BindTarget and UseProgram on purpose: the scissor box needs the target's
    // height, and the alpha test uniforms go to the bound program.
    ApplyStates(pretransformed);
    glDrawArrays(mode, 0, GLsizei(vertexCount));
    // Unbinding the vertex array keeps later attribute calls from changing the one that belongs to
    // this method.
    m_Shadow.BindVertexArray(0);
    return pfD3D_OK;
}

// Blocks until GL has completed all the commands issued so far, unlike the glFlush in Present,
// which only sends them on their way.
void pfGLDevice::Finish()
{
    glFinish();
}
