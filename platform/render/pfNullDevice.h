// pfNullDevice: the null render device, which keeps every state in memory and counts every call.
#pragma once

#include "pfRenderDevice.h"
#include "pfRenderSystem.h"

#include <array>
#include <map>
#include <memory>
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

private:
    std::vector<std::unique_ptr<pfNullSurface>> m_Levels;
};

// The null device: every state is kept and answered back, every call is counted, the back buffer is real
// memory; nothing is shown. Its cooperative level, resets and creation follow the machine's control.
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
    pfHRESULT SetViewport(const pfD3DVIEWPORT9& viewport) override;
    pfHRESULT GetViewport(pfD3DVIEWPORT9& viewport) const override;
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

    enum : uint32_t
    {
        MaxStages = 8,
        MaxRenderStates = 256,
        MaxStageStates = 64,
        MaxSamplerStates = 16,
    };

protected:
    void MakeBackBuffer();

    pfD3DCAPS9 m_Caps;
    pfD3DPRESENT_PARAMETERS m_Parameters;
    std::shared_ptr<pfNullControl> m_Control;
    std::unique_ptr<pfNullSurface> m_BackBuffer;
    std::vector<std::unique_ptr<pfNullSurface>> m_Surfaces;
    std::vector<std::unique_ptr<pfNullTexture>> m_Textures;
    pfRenderSurface* m_DepthStencil = nullptr;
    bool m_InScene = false;
    pfD3DVIEWPORT9 m_Viewport;
    std::map<uint32_t, std::array<float, 16>> m_Transforms;
    uint32_t m_RenderStates[MaxRenderStates] = {};
    uint32_t m_StageStates[MaxStages][MaxStageStates] = {};
    uint32_t m_SamplerStates[MaxStages][MaxSamplerStates] = {};
    pfD3DMATERIAL9 m_Material;
    const void* m_StageTextures[MaxStages] = {};
    uint32_t m_FVF = 0;
    const void* m_Streams[4] = {};
    pfDeviceCounters m_Counters;
};
