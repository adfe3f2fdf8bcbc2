// pfGLDevice: the render device on OpenGL 3.3 core, with Direct3D's conventions converted inside.
#pragma once

#include "pfGLCubeTexture.h"
#include "pfGLDepthSurface.h"
#include "pfGLFixedProgram.h"
#include "pfGLStateShadow.h"
#include "pfGLTexture.h"
#include "pfNullDevice.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

class pfGLContext;
class pfGLDevice;
class pfGLQuery;

// The GL device's back buffer as a surface: a lock reads the framebuffer object back (top row first, each
// pixel 0xAARRGGBB); the engine only reads it.
class pfGLBackBuffer : public pfRenderSurface
{
public:
    explicit pfGLBackBuffer(pfGLDevice& device) : m_Device(device) {}
    void GetDesc(pfD3DSURFACE_DESC& desc) const override;
    pfHRESULT LockRect(pfD3DLOCKED_RECT& locked, const pfRECT* rect, uint32_t flags) override;
    pfHRESULT UnlockRect() override;

private:
    pfGLDevice& m_Device;
    std::vector<uint32_t> m_Pixels;
    pfRECT m_Rect{};
    bool m_Locked = false;
    bool m_Written = false;
};

// The GL device: keeps every state as the null device does (and answers it back), and draws the fixed
// pipeline's pre-transformed and transformed vertices with colour and one texture through a GLSL program
// of its own. The back buffer is a framebuffer object, blitted to the window at Present.
class pfGLDevice : public pfNullDevice
{
public:
    pfGLDevice(std::unique_ptr<pfGLContext> context, const pfD3DCAPS9& caps, const pfD3DPRESENT_PARAMETERS& parameters,
               bool s3tc);
    ~pfGLDevice() override;
    bool IsReady() const { return m_Program != 0 && m_Framebuffer != 0; }

    pfHRESULT Reset(pfD3DPRESENT_PARAMETERS& parameters) override;
    pfHRESULT Present(const pfRECT* source, const pfRECT* destination, void* window) override;
    pfHRESULT Clear(uint32_t count, const pfRECT* rects, uint32_t flags, uint32_t colour, float z,
                    uint32_t stencil) override;
    pfRenderSurface* GetBackBuffer(uint32_t swapChain, uint32_t index) override;
    pfHRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                            pfRenderTexture*& texture) override;
    void ReleaseTexture(pfRenderTexture* texture) override;
    // A cube texture is a GL cube map, sampled by the stages and the programs' cube samplers that hold it.
    pfHRESULT CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                                pfRenderCubeTexture*& texture) override;
    void ReleaseCubeTexture(pfRenderCubeTexture* texture) override;
    pfHRESULT SetRenderTarget(uint32_t index, pfRenderSurface* surface) override;
    // A level of a depth texture as the depth surface is the depth of the colour target's drawing, and so is a
    // depth-stencil surface (a GL depth buffer) of this device for a target no larger than it.
    pfHRESULT SetDepthStencilSurface(pfRenderSurface* surface) override;
    pfHRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multiSample,
                                        uint32_t quality, bool discard, pfRenderSurface*& surface) override;
    void ReleaseSurface(pfRenderSurface* surface) override;
    pfHRESULT DrawPrimitiveUP(uint32_t type, uint32_t count, const void* vertices, uint32_t stride) override;
    void Finish() override;
    // Buffer draws, through the fixed-function program (pfGLDeviceDraw.cpp).
    pfHRESULT DrawPrimitive(uint32_t type, uint32_t start, uint32_t count) override;
    pfHRESULT DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertices,
                                   uint32_t startIndex, uint32_t count) override;

    uint32_t GetWidth() const { return m_Parameters.BackBufferWidth; }
    uint32_t GetHeight() const { return m_Parameters.BackBufferHeight; }
    // Reads the back buffer: rows top first, 0xAARRGGBB.
    void ReadPixels(std::vector<uint32_t>& pixels);
    // The rectangle of the pixels (the whole back buffer's, top row first) written into the back buffer.
    void WritePixels(const std::vector<uint32_t>& pixels, const pfRECT& rect);

    // The GL states the device last set: the calls it sent and those it dropped as already in force.
    const pfGLStateShadow& GetStateShadow() const { return m_Shadow; }
    // The vertex arrays kept for the inputs drawn so far.
    size_t GetVertexInputCount() const { return m_VertexInputs.size(); }

    // A released buffer or declaration takes the vertex arrays made for it along.
    void ReleaseBuffer(pfRenderBuffer* buffer) override;
    void ReleaseVertexDeclaration(pfRenderVertexDeclaration* declaration) override;

protected:
    std::unique_ptr<pfNullBuffer> MakeBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                             bool index) override;
    uint32_t GetRenderTargetTextureCount() const override;
    std::unique_ptr<pfNullProgram> MakeProgram(const pfProgramDesc& desc, std::string& log) override;
    // Occlusion and vertex statistics count in GL (pfGLQuery.cpp).
    std::unique_ptr<pfNullQuery> MakeQuery(uint32_t type) override;

private:
    // Binds the framebuffer that render target 0 names (the back buffer's, or a texture level's) and gives
    // its size, in which viewports and screen vertices count.
    void BindTarget(uint32_t& width, uint32_t& height);
    // The buffer draws' part (pfGLDeviceDraw.cpp): the program made on first use, the vertex arrays of the
    // bound streams from the vertex format or the declaration, and the fixed-function states.
    bool EnsureFixedProgram();
    bool BindVertexInput(bool& pretransformed);
    // The rasteriser's states of a fixed-function draw: depth, blending, culling, fill, colour writes.
    void ApplyRasterAndWrites(bool pretransformed);
    // Chooses the program of the states in force (made on its first use) and sets its uniforms; false when
    // GL refuses that program.
    bool ApplyFixedFunction(bool pretransformed);
    pfGLFixedProgram* FixedProgram(const pfGLFixedKey& key);
    void ApplyRasterStates(bool pretransformed);
    // The fragment states of the render states: the stencil's clockwise side goes to GL's face 0 (front) or 1.
    pfGLOutputStates OutputStates(uint32_t clockwiseSide, bool twoSided) const;
    // The scissor rectangle as GL's box on the target last bound.
    void ScissorBox(int32_t box[4]) const;
    void DestroyDrawObjects();
    // The screen draws and clears change what the buffer draws set: the next buffer draw sets it all again.
    void LeaveFixedState();
    // Binds the vertex input and applies the states when either changed since the last buffer draw.
    bool PrepareFixedDraw();
    // Binds the vertex input, the program set with its uniforms and its samplers' textures, and the raster
    // states (pfGLDeviceProgram.cpp); false when the program is not one of GL.
    bool PrepareProgramDraw();
    bool MakeFramebuffer();
    void DestroyFramebuffer();
    bool MakeProgram();
    void ApplyStates(bool pretransformed);

    std::unique_ptr<pfGLContext> m_Context;
    // The query of each GL target (samples passed, primitives generated) begun and not ended.
    pfGLQuery* m_ActiveQueries[2] = {};
    bool m_S3TC = false;
    uint32_t m_Framebuffer = 0;
    uint32_t m_ColourBuffer = 0;
    uint32_t m_DepthBuffer = 0;
    uint32_t m_Program = 0;
    uint32_t m_VertexArray = 0;
    uint32_t m_VertexBuffer = 0;
    int32_t m_UniformMatrix = -1;
    int32_t m_UniformScreen = -1;
    int32_t m_UniformPretransformed = -1;
    int32_t m_UniformHasTexCoords = -1;
    int32_t m_UniformTextured = -1;
    int32_t m_UniformColoured = -1;
    int32_t m_UniformAlphaTest = -1;
    int32_t m_UniformAlphaRef = -1;
    int32_t m_UniformSampler = -1;
    // The fixed-function programs by key (a null one GL refused), and the one in use.
    std::map<pfGLFixedKey, std::unique_ptr<pfGLFixedProgram>> m_FixedPrograms;
    pfGLFixedProgram* m_Fixed = nullptr;
    bool m_BoundHas[3] = {};
    bool m_BoundHasTexCoords = false;
    uint32_t m_DrawVertexArray = 0;
    // The vertex arrays of the inputs drawn so far, by declaration (or vertex format) and the streams' buffers,
    // strides and offsets: a draw of an input met before binds its array instead of specifying every
    // attribute again, which costs the GL driver a revalidation a draw.
    static constexpr size_t s_InputKeyWords = 2 + 3 * size_t(pfMaxStreams);
    struct pfGLVertexInput
    {
        uint32_t m_Array = 0;
        bool m_Has[3] = {};
        bool m_HasTexCoords = false;
        bool m_Pretransformed = false;
    };
    using pfGLInputKey = std::array<uintptr_t, s_InputKeyWords>;
    std::map<pfGLInputKey, pfGLVertexInput> m_VertexInputs;
    // The keys of the arrays that read each buffer of a stream, so that a released buffer finds its arrays
    // without walking them all (keys stay valid while their entries live: the map's nodes do not move).
    std::unordered_map<const void*, std::vector<const pfGLInputKey*>> m_InputsOfBuffer;
    // Deletes the arrays that read the buffer or declaration (every array for null).
    void ForgetVertexInputs(const void* used);
    // Deletes one array and takes its key off the lists of the buffers it reads but the one named.
    void EraseVertexInput(std::map<pfGLInputKey, pfGLVertexInput>::iterator entry, const void* except);
    // The GL texture of a stage's binding, or null (a texture of another device, a cube, none).
    pfGLTexture* FindGLTexture(const void* binding) const;
    // The depth-stencil surface of this device that the surface is, or null.
    pfGLDepthSurface* FindGLDepthSurface(const pfRenderSurface* surface) const;
    // Attaches the surface (null: the back buffer's own depth buffer) to the bound back buffer's framebuffer.
    void AttachBackBufferDepth(const pfGLDepthSurface* buffer);
    // The GL cube texture of a stage's binding, or null.
    pfGLCubeTexture* FindGLCubeTexture(const void* binding) const;
    // Binds the cube texture (or none) on the unit with the sampler's filter and addressing.
    void BindStageCube(uint32_t unit, pfGLCubeTexture* texture, const uint32_t* sampler);
    // Binds the texture (or none) on the unit with the sampler's filter and addressing; compare is -1 for a
    // sampler that does not set the comparison, else whether a depth texture compares.
    void BindStageTexture(uint32_t unit, pfGLTexture* texture, const uint32_t* sampler, int32_t compare);
    // The textures bound by the textures themselves (uploads) make the units' bindings unknown.
    void SyncTextureBindings()
    {
        if (m_TextureBinds != m_SeenTextureBinds)
        {
            m_Shadow.ForgetTextures();
            m_SeenTextureBinds = m_TextureBinds;
        }
    }
    pfGLStateShadow m_Shadow;
    // The height of the target last bound, which GL's rows count from.
    uint32_t m_TargetHeight = 0;
    uint64_t m_TextureBinds = 0;
    uint64_t m_SeenTextureBinds = 0;
    // What the last effect-program draw bound: a draw with the same program, input and states binds nothing.
    bool m_ProgramBound = false;
    const void* m_ProgramBoundProgram = nullptr;
    uint64_t m_ProgramInputSerial = 0;
    uint64_t m_ProgramStateSerial = 0;
    uint64_t m_ProgramRasterSerial = 0;
    bool m_FixedFailed = false;
    bool m_FixedBound = false;
    bool m_BoundPretransformed = false;
    uint64_t m_BoundInputSerial = 0;
    uint64_t m_AppliedStateSerial = 0;
    uint64_t m_AppliedWorldSerial = 0;
    uint64_t m_AppliedRasterSerial = 0;
    std::unique_ptr<pfGLBackBuffer> m_BackBufferSurface;
    std::vector<std::unique_ptr<pfGLTexture>> m_GLTextures;
    // Each texture by its address, so that a draw finds its stages' textures without a search.
    std::unordered_map<const void*, pfGLTexture*> m_GLTextureIndex;
    std::vector<std::unique_ptr<pfGLCubeTexture>> m_GLCubeTextures;
    std::vector<std::unique_ptr<pfGLDepthSurface>> m_GLDepthSurfaces;
    // The depth-stencil surface attached to the back buffer's framebuffer in place of its own depth buffer.
    const pfGLDepthSurface* m_BackBufferDepth = nullptr;
};
