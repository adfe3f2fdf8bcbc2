// pfRenderDevice: the render device interface, in the shape of the Direct3D 9 device the engine calls.
#pragma once

#include "pfRenderTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A surface of a device (a back buffer, a depth-stencil surface): its description and a lock of its pixels.
// The device owns its surfaces; they live until the device goes or is reset.
class pfRenderSurface
{
public:
    virtual ~pfRenderSurface() = default;
    virtual void GetDesc(pfD3DSURFACE_DESC& desc) const = 0;
    // Locks a rectangle (null: the whole surface). With pfD3DLOCK_READONLY the pixels are read back and
    // nothing is written at the unlock; with pfD3DLOCK_DISCARD nothing is read back (the rectangle is only
    // written). The lock returns once the device has run every earlier command.
    virtual pfHRESULT LockRect(pfD3DLOCKED_RECT& locked, const pfRECT* rect, uint32_t flags) = 0;
    virtual pfHRESULT UnlockRect() = 0;
};

// A two-dimensional texture of a device: its size, format and levels; each level is locked to be filled.
class pfRenderTexture
{
public:
    virtual ~pfRenderTexture() = default;
    virtual void GetLevelDesc(uint32_t level, pfD3DSURFACE_DESC& desc) const = 0;
    virtual uint32_t GetLevelCount() const = 0;
    virtual pfHRESULT LockRect(uint32_t level, pfD3DLOCKED_RECT& locked, const pfRECT* rect, uint32_t flags) = 0;
    virtual pfHRESULT UnlockRect(uint32_t level) = 0;
    // The most detailed level drawn (a managed texture's level of detail); answers the previous one.
    virtual uint32_t SetLOD(uint32_t level)
    {
        const uint32_t previous = m_LOD;
        m_LOD = level;
        return previous;
    }
    uint32_t GetLOD() const { return m_LOD; }
    // The surface of a level, owned by the texture: a texture made with render-target usage is drawn into
    // through it (SetRenderTarget), any other one is only locked through it. Null past the chain.
    virtual pfRenderSurface* GetSurfaceLevel(uint32_t) { return nullptr; }
    // Whether a lock of a level drawn into as a target gives the drawn picture's bottom row first (GL draws a
    // view with its first row at the bottom of a target).
    virtual bool LocksDrawnRowsBottomUp() const { return false; }

private:
    uint32_t m_LOD = 0;
};

// A cube texture of a device: six square faces (+X, -X, +Y, -Y, +Z, -Z, faces 0 to 5) of one edge, each
// with the same level chain; each face's level is locked to be filled.
class pfRenderCubeTexture
{
public:
    virtual ~pfRenderCubeTexture() = default;
    virtual void GetLevelDesc(uint32_t level, pfD3DSURFACE_DESC& desc) const = 0;
    virtual uint32_t GetLevelCount() const = 0;
    virtual pfHRESULT LockRect(uint32_t face, uint32_t level, pfD3DLOCKED_RECT& locked, const pfRECT* rect,
                               uint32_t flags) = 0;
    virtual pfHRESULT UnlockRect(uint32_t face, uint32_t level) = 0;
    // The surface of a face's level, owned by the texture: a cube made with render-target usage is drawn into
    // through it (SetRenderTarget), a face at a time, and a face drawn so reads as a loaded face does (its first
    // row at the top of the view drawn). Null past the faces or the chain, or where the cube cannot be drawn into.
    virtual pfRenderSurface* GetCubeMapSurface(uint32_t face, uint32_t level) = 0;
};

// A vertex or index buffer of a device: bytes that are locked to be filled or read. Its description is
// the length, usage, pool and its vertex format (vertex buffers) or index format (index buffers).
class pfRenderBuffer
{
public:
    virtual ~pfRenderBuffer() = default;
    virtual uint32_t GetLength() const = 0;
    virtual uint32_t GetUsage() const = 0;
    virtual uint32_t GetPool() const = 0;
    virtual uint32_t GetFormat() const = 0;
    // Locks size bytes from the offset (a size of 0: to the end); refused when locked already or past the end.
    virtual pfHRESULT Lock(uint32_t offset, uint32_t size, void*& data, uint32_t flags) = 0;
    virtual pfHRESULT Unlock() = 0;
    virtual bool IsLocked() const = 0;
    // The flags of the last lock, kept for the engine's checks and tests.
    virtual uint32_t GetLastLockFlags() const = 0;
};

// A vertex declaration of a device: the elements it was made from, end marker included.
class pfRenderVertexDeclaration
{
public:
    virtual ~pfRenderVertexDeclaration() = default;
    virtual uint32_t GetElementCount() const = 0;
    virtual const pfD3DVERTEXELEMENT9* GetElements() const = 0;
};

// A uniform of a program: its name, its floats (1, 2, 3, 4 or 16: a matrix) or 0 for a sampler, and the
// texture stage a sampler reads.
struct pfProgramUniform
{
    std::string m_Name;
    uint32_t m_Floats = 0;
    uint32_t m_Stage = 0;
};

// What a program is made of: the GLSL 3.30 sources of its two stages and its uniforms.
struct pfProgramDesc
{
    std::string m_Vertex;
    std::string m_Fragment;
    std::vector<pfProgramUniform> m_Uniforms;
};

// A program of a device that draws in place of the fixed-function states while it is set: it keeps the
// values of its uniforms, which the device sends with the next draw.
class pfRenderProgram
{
public:
    virtual ~pfRenderProgram() = default;
    virtual uint32_t GetUniformCount() const = 0;
    virtual const pfProgramUniform& GetUniformDesc(uint32_t index) const = 0;
    // Copies the uniform's floats (nothing for a sampler or an index past the end).
    virtual void SetUniform(uint32_t index, const float* values) = 0;
    // The uniform's floats (null for a sampler or an index past the end).
    virtual const float* GetUniform(uint32_t index) const = 0;
};

// A shader of a device assembled from a text (vs.1.1, ps.1.1 or ps.2.0): one stage, vertex or pixel, that
// draws in place of that stage of the fixed-function states while it is set.
class pfRenderShader
{
public:
    virtual ~pfRenderShader() = default;
    virtual bool IsPixelShader() const = 0;
    // The stage's GLSL 3.30 text, as the device translated it.
    virtual const std::string& GetSource() const = 0;
};

// A query of a device (resource statistics, vertex statistics or occlusion): issued around draws and
// answered later, without waiting.
class pfRenderQuery
{
public:
    virtual ~pfRenderQuery() = default;
    virtual uint32_t GetType() const = 0;
    virtual uint32_t GetDataSize() const = 0;
    // pfD3DISSUE_BEGIN starts counting (occlusion and vertex statistics), pfD3DISSUE_END ends it.
    virtual pfHRESULT Issue(uint32_t flags) = 0;
    // pfD3D_OK with the answer (at most size bytes copied), pfS_FALSE while it is pending or nothing was ended.
    virtual pfHRESULT GetData(void* data, uint32_t size, uint32_t flags) = 0;
};

// The device: presentation, scenes, clears, states, transforms, textures and draws, with Direct3D 9's
// conventions (row vectors, depth 0 to 1, top-left origin, pixel centres on whole coordinates). A device
// keeps every state it was given and answers it back, whatever it does with it.
class pfRenderDevice
{
public:
    virtual ~pfRenderDevice() = default;

    // Whether the device can draw: pfD3D_OK, pfD3DERR_DEVICELOST (wait), pfD3DERR_DEVICENOTRESET (reset).
    virtual pfHRESULT TestCooperativeLevel() = 0;
    // Recreates the back buffer (and its automatic depth buffer) with new presentation parameters; every
    // default-pool resource must have been released by the caller.
    virtual pfHRESULT Reset(pfD3DPRESENT_PARAMETERS& parameters) = 0;
    virtual pfHRESULT Present(const pfRECT* source, const pfRECT* destination, void* window) = 0;
    virtual pfHRESULT BeginScene() = 0;
    virtual pfHRESULT EndScene() = 0;
    virtual pfHRESULT Clear(uint32_t count, const pfRECT* rects, uint32_t flags, uint32_t colour, float z,
                            uint32_t stencil) = 0;

    virtual pfHRESULT GetDeviceCaps(pfD3DCAPS9& caps) const = 0;
    virtual uint32_t GetAvailableTextureMem() const = 0;
    // Back buffer index of swap chain 0 (there is one swap chain); null for another index.
    virtual pfRenderSurface* GetBackBuffer(uint32_t swapChain, uint32_t index) = 0;
    virtual pfHRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multiSample,
                                                uint32_t quality, bool discard, pfRenderSurface*& surface) = 0;
    // The depth-stencil surface to draw with (null: the automatic one); the device does not take it over.
    virtual pfHRESULT SetDepthStencilSurface(pfRenderSurface* surface) = 0;
    virtual void ReleaseSurface(pfRenderSurface* surface) = 0;
    virtual pfHRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                                    pfRenderTexture*& texture) = 0;
    virtual void ReleaseTexture(pfRenderTexture* texture) = 0;
    // A cube texture of the edge, level count (0: the full chain), usage and format, bound to a stage by
    // SetTexture: the GL device samples it in the stage's cascade by the direction of the stage's three
    // coordinates, and through a program's cube sampler of that stage.
    virtual pfHRESULT CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                                        pfRenderCubeTexture*& texture) = 0;
    virtual void ReleaseCubeTexture(pfRenderCubeTexture* texture) = 0;
    // The display mode the device presents in: the back buffer's size and format.
    virtual pfHRESULT GetDisplayMode(uint32_t swapChain, pfD3DDISPLAYMODE& mode) const = 0;

    virtual pfHRESULT SetViewport(const pfD3DVIEWPORT9& viewport) = 0;
    virtual pfHRESULT GetViewport(pfD3DVIEWPORT9& viewport) const = 0;
    // The scissor rectangle, in pixels of the target, which clips draws and clears while the render state
    // SCISSORTESTENABLE is set (the whole back buffer until set).
    virtual pfHRESULT SetScissorRect(const pfRECT& rect) = 0;
    virtual pfHRESULT GetScissorRect(pfRECT& rect) const = 0;
    virtual pfHRESULT SetTransform(uint32_t state, const float* matrix16) = 0;
    virtual pfHRESULT GetTransform(uint32_t state, float* matrix16) const = 0;
    virtual pfHRESULT SetRenderState(uint32_t state, uint32_t value) = 0;
    virtual uint32_t GetRenderState(uint32_t state) const = 0;
    virtual pfHRESULT SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) = 0;
    virtual uint32_t GetTextureStageState(uint32_t stage, uint32_t state) const = 0;
    virtual pfHRESULT SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) = 0;
    virtual uint32_t GetSamplerState(uint32_t sampler, uint32_t state) const = 0;
    virtual pfHRESULT SetMaterial(const pfD3DMATERIAL9& material) = 0;
    virtual pfHRESULT GetMaterial(pfD3DMATERIAL9& material) const = 0;
    // The texture of a stage: a texture of this device, or any other object the caller names it by (kept
    // and answered back, not drawn).
    virtual pfHRESULT SetTexture(uint32_t stage, const void* texture) = 0;
    virtual const void* GetTexture(uint32_t stage) const = 0;
    virtual pfHRESULT SetFVF(uint32_t fvf) = 0;
    virtual uint32_t GetFVF() const = 0;
    virtual pfHRESULT SetStreamSource(uint32_t stream, const void* buffer, uint32_t offset, uint32_t stride) = 0;
    virtual const void* GetStreamSource(uint32_t stream) const = 0;
    // Draws from the bound stream (counted; a stream that is no buffer of the device draws nothing).
    virtual pfHRESULT DrawPrimitive(uint32_t type, uint32_t start, uint32_t count) = 0;
    // Draws vertices of the current vertex format from the caller's memory.
    virtual pfHRESULT DrawPrimitiveUP(uint32_t type, uint32_t count, const void* vertices, uint32_t stride) = 0;

    // Vertex and index buffers and vertex declarations: made by the device, owned by it until released.
    virtual pfHRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                         pfRenderBuffer*& buffer) = 0;
    virtual pfHRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                        pfRenderBuffer*& buffer) = 0;
    virtual void ReleaseBuffer(pfRenderBuffer* buffer) = 0;
    // The elements end with the end marker (stream 255); at most 65 are read.
    virtual pfHRESULT CreateVertexDeclaration(const pfD3DVERTEXELEMENT9* elements,
                                              pfRenderVertexDeclaration*& declaration) = 0;
    virtual void ReleaseVertexDeclaration(pfRenderVertexDeclaration* declaration) = 0;
    virtual pfHRESULT SetVertexDeclaration(pfRenderVertexDeclaration* declaration) = 0;
    virtual pfRenderVertexDeclaration* GetVertexDeclaration() const = 0;
    virtual pfHRESULT SetIndices(pfRenderBuffer* indices) = 0;
    virtual pfRenderBuffer* GetIndices() const = 0;
    virtual uint32_t GetStreamStride(uint32_t stream) const = 0;
    // Draws indexed primitives from the bound streams and indices.
    virtual pfHRESULT DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertices,
                                           uint32_t startIndex, uint32_t count) = 0;

    // Programs: made from their stages (refused, with the compiler's log, when a stage does not build), set
    // in place of the fixed-function states (null: the fixed-function states again), owned by the device until
    // released.
    virtual pfHRESULT CreateProgram(const pfProgramDesc& desc, pfRenderProgram*& program, std::string& log) = 0;
    virtual void ReleaseProgram(pfRenderProgram* program) = 0;
    virtual pfHRESULT SetProgram(pfRenderProgram* program) = 0;
    virtual pfRenderProgram* GetProgram() const = 0;
    // Assembled shaders: made from their text (refused, with the assembler's message, when it does not
    // assemble), set in place of their stage of the fixed-function states (null: the fixed-function stage
    // again), owned by the device until released. The constant registers (four floats each, c0 upward) of each
    // kind are kept by the device.
    virtual pfHRESULT CreateShaderFromText(const char* text, pfRenderShader*& shader, std::string& log) = 0;
    virtual void ReleaseShader(pfRenderShader* shader) = 0;
    virtual pfHRESULT SetPixelShader(pfRenderShader* shader) = 0;
    virtual pfRenderShader* GetPixelShader() const = 0;
    virtual pfHRESULT SetVertexShader(pfRenderShader* shader) = 0;
    virtual pfRenderShader* GetVertexShader() const = 0;
    virtual pfHRESULT SetShaderConstantF(bool pixel, uint32_t start, const float* values4, uint32_t count) = 0;
    // Register index of the kind's constants (null past the registers).
    virtual const float* GetShaderConstantF(bool pixel, uint32_t index) const = 0;
    // Expires when the device goes: what it made and others keep (an effect's programs) is not touched after.
    virtual std::weak_ptr<const void> GetLifetime() const = 0;

    // Lights (indices 0 to 1023), clip planes (0 to 31), render targets and vertex processing.
    virtual pfHRESULT SetLight(uint32_t index, const pfD3DLIGHT9& light) = 0;
    virtual pfHRESULT GetLight(uint32_t index, pfD3DLIGHT9& light) const = 0;
    virtual pfHRESULT LightEnable(uint32_t index, bool enable) = 0;
    virtual bool GetLightEnable(uint32_t index) const = 0;
    virtual pfHRESULT SetClipPlane(uint32_t index, const float* plane4) = 0;
    virtual pfHRESULT GetClipPlane(uint32_t index, float* plane4) const = 0;
    // The render target of an index (0: the back buffer unless another was set: the level surface of a
    // texture made with render-target usage) and the depth-stencil surface drawn with (null: the automatic
    // one). Clears and draws go to render target 0, in its size.
    virtual pfHRESULT GetRenderTarget(uint32_t index, pfRenderSurface*& surface) = 0;
    virtual pfHRESULT SetRenderTarget(uint32_t index, pfRenderSurface* surface) = 0;
    virtual pfHRESULT GetDepthStencilSurface(pfRenderSurface*& surface) = 0;
    virtual pfHRESULT SetSoftwareVertexProcessing(bool software) = 0;
    virtual bool GetSoftwareVertexProcessing() const = 0;

    // What tests read back: the calls of the kinds of pfDeviceCall in order while recording is on (off when
    // the device is made), the buffers the device holds (those of the default pool only, when asked: a reset
    // is refused while there are any, nor while a render-target texture lives) and the device's own buffer that a
    // binding names (null for another).
    virtual void RecordCalls(bool on) = 0;
    virtual const std::vector<pfDeviceCall>& GetCalls() const = 0;
    virtual void ClearCalls() = 0;
    virtual uint32_t GetBufferCount(bool defaultPoolOnly) const = 0;
    virtual pfRenderBuffer* FindBuffer(const void* binding) const = 0;

    // Queries of a type (pfD3DERR_NOTAVAILABLE for a type the device does not answer), owned by the device
    // until released.
    virtual pfHRESULT CreateQuery(uint32_t type, pfRenderQuery*& query) = 0;
    virtual void ReleaseQuery(pfRenderQuery* query) = 0;

    // Waits until the device has run every command given so far.
    virtual void Finish() = 0;
    virtual const pfDeviceCounters& GetCounters() const = 0;
};
