// pfNullDevice: the null render device, which keeps every state in memory and counts every call.
#pragma once

#include "pfNullQuery.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfShaderAsm.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

// A surface of the null device: real pixels in memory (four bytes each), so that a clear, a lock and a
// read-back behave as they would on a card.
class pfNullSurface : public pfRenderSurface
{
public:
    pfNullSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t usage);
    void GetDesc(pfD3DSURFACE_DESC& desc) const override { desc = m_Desc; }
    pfHRESULT LockRect(pfD3DLOCKED_RECT& locked, const pfRECT* rect, uint32_t flags) override;
    pfHRESULT UnlockRect() override;
    // Fills a rectangle (clipped to the surface) with one 32-bit value.
    void Fill(const pfRECT& rect, uint32_t value);
    bool IsLocked() const { return m_Locked; }

private:
    pfD3DSURFACE_DESC m_Desc;
    std::vector<uint32_t> m_Pixels;
    bool m_Locked = false;
};

// A texture of the null device: its levels' pixels in memory.
class pfNullTexture : public pfRenderTexture
{
public:
    pfNullTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format);
    void GetLevelDesc(uint32_t level, pfD3DSURFACE_DESC& desc) const override;
    uint32_t GetLevelCount() const override { return uint32_t(m_Levels.size()); }
    pfHRESULT LockRect(uint32_t level, pfD3DLOCKED_RECT& locked, const pfRECT* rect, uint32_t flags) override;
    pfHRESULT UnlockRect(uint32_t level) override;
    pfRenderSurface* GetSurfaceLevel(uint32_t level) override;
    uint32_t GetUsage() const { return m_Usage; }

private:
    std::vector<std::unique_ptr<pfNullSurface>> m_Levels;
    uint32_t m_Usage = 0;
};

// A cube texture of the null device: six faces of levels in memory.
class pfNullCubeTexture : public pfRenderCubeTexture
{
public:
    pfNullCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format);
    void GetLevelDesc(uint32_t level, pfD3DSURFACE_DESC& desc) const override { m_Faces[0].GetLevelDesc(level, desc); }
    uint32_t GetLevelCount() const override { return m_Faces[0].GetLevelCount(); }
    pfHRESULT LockRect(uint32_t face, uint32_t level, pfD3DLOCKED_RECT& locked, const pfRECT* rect,
                       uint32_t flags) override;
    pfHRESULT UnlockRect(uint32_t face, uint32_t level) override;
    pfRenderSurface* GetCubeMapSurface(uint32_t face, uint32_t level) override
    {
        return face < 6 ? m_Faces[face].GetSurfaceLevel(level) : nullptr;
    }

private:
    std::vector<pfNullTexture> m_Faces;
};

// A vertex or index buffer of the null device: its bytes in memory. A device that draws them (the GL
// device) is told at every unlock which bytes changed.
class pfNullBuffer : public pfRenderBuffer
{
public:
    pfNullBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool, bool index);
    uint32_t GetLength() const override { return uint32_t(m_Bytes.size()); }
    uint32_t GetUsage() const override { return m_Usage; }
    uint32_t GetPool() const override { return m_Pool; }
    uint32_t GetFormat() const override { return m_Format; }
    pfHRESULT Lock(uint32_t offset, uint32_t size, void*& data, uint32_t flags) override;
    pfHRESULT Unlock() override;
    bool IsIndexBuffer() const { return m_Index; }
    bool IsLocked() const override { return m_Locked; }
    uint32_t GetLastLockFlags() const override { return m_LastLockFlags; }
    const uint8_t* GetBytes() const { return m_Bytes.data(); }

protected:
    // The bytes [offset, offset + size) may have changed.
    virtual void OnUnlock(uint32_t, uint32_t) {}

private:
    std::vector<uint8_t> m_Bytes;
    uint32_t m_Usage;
    uint32_t m_Format;
    uint32_t m_Pool;
    bool m_Index;
    bool m_Locked = false;
    uint32_t m_LockOffset = 0;
    uint32_t m_LockSize = 0;
    uint32_t m_LastLockFlags = 0;
};

// A vertex declaration of the null device: a copy of its elements.
class pfNullVertexDeclaration : public pfRenderVertexDeclaration
{
public:
    explicit pfNullVertexDeclaration(std::vector<pfD3DVERTEXELEMENT9> elements) : m_Elements(std::move(elements)) {}
    uint32_t GetElementCount() const override { return uint32_t(m_Elements.size()); }
    const pfD3DVERTEXELEMENT9* GetElements() const override { return m_Elements.data(); }

private:
    std::vector<pfD3DVERTEXELEMENT9> m_Elements;
};

// A program of the null device: its description and the values of its uniforms, which the GL device's
// programs send to GL at a draw.
class pfNullProgram : public pfRenderProgram
{
public:
    explicit pfNullProgram(pfProgramDesc desc);
    uint32_t GetUniformCount() const override { return uint32_t(m_Desc.m_Uniforms.size()); }
    const pfProgramUniform& GetUniformDesc(uint32_t index) const override { return m_Desc.m_Uniforms.at(index); }
    void SetUniform(uint32_t index, const float* values) override;
    const float* GetUniform(uint32_t index) const override;
    const pfProgramDesc& GetDesc() const { return m_Desc; }
    // Counted up at every change of a value.
    uint64_t GetSerial() const { return m_Serial; }

private:
    pfProgramDesc m_Desc;
    std::vector<std::vector<float>> m_Values;
    uint64_t m_Serial = 1;
};

// The null device: every state is kept and answered back, every call is counted, the back buffer is real
// memory; nothing is shown. Its cooperative level, resets and creation follow the machine's control.
// A shader the null device assembled: its translation, kept for the GL device to link and for tests.
class pfNullShader : public pfRenderShader
{
public:
    explicit pfNullShader(pfShaderAsm::Result result) : m_Result(std::move(result)), m_Serial(++s_Serials) {}
    bool IsPixelShader() const override { return m_Result.m_Pixel; }
    const std::string& GetSource() const override { return m_Result.m_Source; }
    const pfShaderAsm::Result& GetResult() const { return m_Result; }
    // A number of this shader alone (from 1), by which the GL device keys the programs it links it into.
    int32_t GetSerial() const { return m_Serial; }

private:
    static inline int32_t s_Serials = 0;
    pfShaderAsm::Result m_Result;
    int32_t m_Serial = 0;
};

class pfNullDevice : public pfRenderDevice
{
public:
    pfNullDevice(const pfD3DCAPS9& caps, const pfD3DPRESENT_PARAMETERS& parameters,
                 std::shared_ptr<pfNullControl> control);
    ~pfNullDevice() override;

    pfHRESULT TestCooperativeLevel() override;
    pfHRESULT Reset(pfD3DPRESENT_PARAMETERS& parameters) override;
    pfHRESULT Present(const pfRECT* source, const pfRECT* destination, void* window) override;
    pfHRESULT BeginScene() override;
    pfHRESULT EndScene() override;
    pfHRESULT Clear(uint32_t count, const pfRECT* rects, uint32_t flags, uint32_t colour, float z,
                    uint32_t stencil) override;
    pfHRESULT GetDeviceCaps(pfD3DCAPS9& caps) const override;
    uint32_t GetAvailableTextureMem() const override;
    pfRenderSurface* GetBackBuffer(uint32_t swapChain, uint32_t index) override;
    pfHRESULT CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t multiSample,
                                        uint32_t quality, bool discard, pfRenderSurface*& surface) override;
    pfHRESULT SetDepthStencilSurface(pfRenderSurface* surface) override;
    void ReleaseSurface(pfRenderSurface* surface) override;
    pfHRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                            pfRenderTexture*& texture) override;
    void ReleaseTexture(pfRenderTexture* texture) override;
    pfHRESULT CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                                pfRenderCubeTexture*& texture) override;
    void ReleaseCubeTexture(pfRenderCubeTexture* texture) override;
    pfHRESULT GetDisplayMode(uint32_t swapChain, pfD3DDISPLAYMODE& mode) const override;
    pfHRESULT SetViewport(const pfD3DVIEWPORT9& viewport) override;
    pfHRESULT GetViewport(pfD3DVIEWPORT9& viewport) const override;
    pfHRESULT SetScissorRect(const pfRECT& rect) override;
    pfHRESULT GetScissorRect(pfRECT& rect) const override;
    pfHRESULT SetTransform(uint32_t state, const float* matrix16) override;
    pfHRESULT GetTransform(uint32_t state, float* matrix16) const override;
    pfHRESULT SetRenderState(uint32_t state, uint32_t value) override;
    uint32_t GetRenderState(uint32_t state) const override;
    pfHRESULT SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) override;
    uint32_t GetTextureStageState(uint32_t stage, uint32_t state) const override;
    pfHRESULT SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value) override;
    uint32_t GetSamplerState(uint32_t sampler, uint32_t state) const override;
    pfHRESULT SetMaterial(const pfD3DMATERIAL9& material) override;
    pfHRESULT GetMaterial(pfD3DMATERIAL9& material) const override;
    pfHRESULT SetTexture(uint32_t stage, const void* texture) override;
    const void* GetTexture(uint32_t stage) const override;
    pfHRESULT SetFVF(uint32_t fvf) override;
    uint32_t GetFVF() const override { return m_FVF; }
    pfHRESULT SetStreamSource(uint32_t stream, const void* buffer, uint32_t offset, uint32_t stride) override;
    const void* GetStreamSource(uint32_t stream) const override;
    pfHRESULT DrawPrimitive(uint32_t type, uint32_t start, uint32_t count) override;
    pfHRESULT DrawPrimitiveUP(uint32_t type, uint32_t count, const void* vertices, uint32_t stride) override;
    void Finish() override {}
    const pfDeviceCounters& GetCounters() const override { return m_Counters; }

    pfHRESULT CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, uint32_t pool,
                                 pfRenderBuffer*& buffer) override;
    pfHRESULT CreateIndexBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                pfRenderBuffer*& buffer) override;
    void ReleaseBuffer(pfRenderBuffer* buffer) override;
    pfHRESULT CreateVertexDeclaration(const pfD3DVERTEXELEMENT9* elements,
                                      pfRenderVertexDeclaration*& declaration) override;
    void ReleaseVertexDeclaration(pfRenderVertexDeclaration* declaration) override;
    pfHRESULT SetVertexDeclaration(pfRenderVertexDeclaration* declaration) override;
    pfRenderVertexDeclaration* GetVertexDeclaration() const override { return m_Declaration; }
    pfHRESULT SetIndices(pfRenderBuffer* indices) override;
    pfRenderBuffer* GetIndices() const override { return m_Indices; }
    uint32_t GetStreamStride(uint32_t stream) const override;
    pfHRESULT DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertices,
                                   uint32_t startIndex, uint32_t count) override;
    pfHRESULT CreateProgram(const pfProgramDesc& desc, pfRenderProgram*& program, std::string& log) override;
    void ReleaseProgram(pfRenderProgram* program) override;
    pfHRESULT SetProgram(pfRenderProgram* program) override;
    pfRenderProgram* GetProgram() const override { return m_EffectProgram; }
    uint32_t GetProgramCount() const { return uint32_t(m_Programs.size()); }
    pfHRESULT CreateShaderFromText(const char* text, pfRenderShader*& shader, std::string& log) override;
    void ReleaseShader(pfRenderShader* shader) override;
    pfHRESULT SetPixelShader(pfRenderShader* shader) override;
    pfRenderShader* GetPixelShader() const override { return m_PixelShader; }
    pfHRESULT SetVertexShader(pfRenderShader* shader) override;
    pfRenderShader* GetVertexShader() const override { return m_VertexShader; }
    pfHRESULT SetShaderConstantF(bool pixel, uint32_t start, const float* values4, uint32_t count) override;
    const float* GetShaderConstantF(bool pixel, uint32_t index) const override;
    uint32_t GetShaderCount() const { return uint32_t(m_Shaders.size()); }
    std::weak_ptr<const void> GetLifetime() const override { return m_Lifetime; }
    pfHRESULT SetLight(uint32_t index, const pfD3DLIGHT9& light) override;
    pfHRESULT GetLight(uint32_t index, pfD3DLIGHT9& light) const override;
    pfHRESULT LightEnable(uint32_t index, bool enable) override;
    bool GetLightEnable(uint32_t index) const override;
    pfHRESULT SetClipPlane(uint32_t index, const float* plane4) override;
    pfHRESULT GetClipPlane(uint32_t index, float* plane4) const override;
    pfHRESULT GetRenderTarget(uint32_t index, pfRenderSurface*& surface) override;
    pfHRESULT SetRenderTarget(uint32_t index, pfRenderSurface* surface) override;
    pfHRESULT GetDepthStencilSurface(pfRenderSurface*& surface) override;
    pfHRESULT SetSoftwareVertexProcessing(bool software) override;
    bool GetSoftwareVertexProcessing() const override { return m_SoftwareVertexProcessing; }
    void RecordCalls(bool on) override { m_Recording = on; }
    const std::vector<pfDeviceCall>& GetCalls() const override { return m_Calls; }
    void ClearCalls() override { m_Calls.clear(); }
    uint32_t GetBufferCount(bool defaultPoolOnly) const override;
    pfNullBuffer* FindBuffer(const void* binding) const override;
    // Queries of types 5, 6 and 9 unless the control refuses the type (pfNullDeviceQueries.cpp).
    pfHRESULT CreateQuery(uint32_t type, pfRenderQuery*& query) override;
    void ReleaseQuery(pfRenderQuery* query) override;
    const pfNullControl& GetControl() const { return *m_Control; }
    // The resource statistics record (352 bytes) of what the device holds now.
    void FillResourceStats(uint8_t* record) const;

    enum : uint32_t
    {
        MaxStages = 8,
        MaxRenderStates = 256,
        MaxStageStates = 64,
        MaxSamplerStates = 16,
    };

protected:
    void MakeBackBuffer();
    void Record(uint32_t kind, uint32_t a, uint32_t b = 0, uint32_t c = 0)
    {
        if (m_Recording)
            m_Calls.push_back({kind, a, b, c});
    }
    // Makes a buffer of this device (the GL device's also live in GL).
    virtual std::unique_ptr<pfNullBuffer> MakeBuffer(uint32_t length, uint32_t usage, uint32_t format, uint32_t pool,
                                                     bool index);
    // Makes a program of this device after its description was checked (the GL device's compile in GL); null,
    // with the log, when it does not build.
    virtual std::unique_ptr<pfNullProgram> MakeProgram(const pfProgramDesc& desc, std::string& log);
    // Makes a query of a known type (the GL device's count in GL).
    virtual std::unique_ptr<pfNullQuery> MakeQuery(uint32_t type);
    // The render-target textures the device holds (they live in the default pool).
    virtual uint32_t GetRenderTargetTextureCount() const;
    // The render targets that name a surface of the texture go back to the back buffer.
    void ForgetTargetsOf(pfRenderTexture* texture);

    pfD3DCAPS9 m_Caps;
    pfD3DPRESENT_PARAMETERS m_Parameters;
    std::shared_ptr<pfNullControl> m_Control;
    std::unique_ptr<pfNullSurface> m_BackBuffer;
    std::vector<std::unique_ptr<pfNullSurface>> m_Surfaces;
    std::vector<std::unique_ptr<pfNullTexture>> m_Textures;
    std::vector<std::unique_ptr<pfNullCubeTexture>> m_CubeTextures;
    pfRenderSurface* m_DepthStencil = nullptr;
    bool m_InScene = false;
    pfD3DVIEWPORT9 m_Viewport;
    pfRECT m_ScissorRect;
    std::map<uint32_t, std::array<float, 16>> m_Transforms;
    uint32_t m_RenderStates[MaxRenderStates] = {};
    uint32_t m_StageStates[MaxStages][MaxStageStates] = {};
    uint32_t m_SamplerStates[MaxStages][MaxSamplerStates] = {};
    pfD3DMATERIAL9 m_Material;
    const void* m_StageTextures[MaxStages] = {};
    uint32_t m_FVF = 0;
    const void* m_Streams[pfMaxStreams] = {};
    uint32_t m_StreamStrides[pfMaxStreams] = {};
    uint32_t m_StreamOffsets[pfMaxStreams] = {};
    pfDeviceCounters m_Counters;
    std::vector<std::unique_ptr<pfNullBuffer>> m_Buffers;
    // Each buffer's place in m_Buffers, so that finding one for a draw or releasing one does not walk them all.
    std::unordered_map<const void*, size_t> m_BufferSlots;
    // The buffers found last, by a hash of their address, in front of m_BufferSlots: a draw finds its buffer
    // in one read of this table rather than by walking the map's scattered nodes. Its 262,144 slots (4 MB) keep
    // the share of a large city's buffers that share a slot with another (and go to the map) near a tenth.
    static constexpr uint32_t s_FoundBits = 18;
    static size_t FoundSlot(const void* binding)
    {
        return size_t(((reinterpret_cast<uintptr_t>(binding) >> 4) * 0x9E3779B97F4A7C15ull) >> (64 - s_FoundBits));
    }
    // Takes a buffer out of the table (released), or every buffer (null).
    void ForgetFoundBuffer(const void* binding);
    mutable std::vector<std::pair<const void*, pfNullBuffer*>> m_FoundBuffers =
        std::vector<std::pair<const void*, pfNullBuffer*>>(size_t(1) << s_FoundBits);
    std::vector<std::unique_ptr<pfNullVertexDeclaration>> m_Declarations;
    pfRenderVertexDeclaration* m_Declaration = nullptr;
    pfRenderBuffer* m_Indices = nullptr;
    std::vector<std::unique_ptr<pfNullProgram>> m_Programs;
    pfNullProgram* m_EffectProgram = nullptr;
    std::vector<std::unique_ptr<pfNullShader>> m_Shaders;
    pfNullShader* m_PixelShader = nullptr;
    pfNullShader* m_VertexShader = nullptr;
    std::vector<float> m_PixelConstants = std::vector<float>(pfShaderAsm::MaxPixelConstants * 4, 0.0f);
    std::vector<float> m_VertexConstants = std::vector<float>(pfShaderAsm::MaxVertexConstants * 4, 0.0f);
    std::shared_ptr<const int> m_Lifetime = std::make_shared<const int>(0);
    std::map<uint32_t, pfD3DLIGHT9> m_Lights;
    std::vector<bool> m_LightEnabled = std::vector<bool>(pfMaxLights, false);
    float m_ClipPlanes[pfMaxClipPlanes][4] = {};
    pfRenderSurface* m_RenderTargets[4] = {};
    bool m_SoftwareVertexProcessing = false;
    bool m_Recording = false;
    std::vector<pfDeviceCall> m_Calls;
    // Counted up whenever a state a draw reads changes (the vertex input apart), so that a device that
    // draws can keep what it set for the previous draw.
    uint64_t m_StateSerial = 1;
    // Moved by a new world matrix only (which m_StateSerial leaves out).
    uint64_t m_WorldSerial = 1;
    // Moved by the render states only the rasteriser reads (depth, blending, culling, fill, colour writes).
    uint64_t m_RasterSerial = 1;
    uint64_t m_InputSerial = 1;
    std::vector<std::unique_ptr<pfNullQuery>> m_Queries;
    // The texture memory free when the device was made: what has gone since is in use.
    uint32_t m_TextureMemAtCreation = m_Control->m_AvailableTextureMem;
};
