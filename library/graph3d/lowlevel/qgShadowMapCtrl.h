// qgShadowMapCtrl: the engine's shadow-map controller: whether shadows are mapped, the render path, the biases.
#pragma once

#include <cstdint>
#include <memory>

class qgEngineDx;
class qgRenderTargetDx;

// The shadow map of the sun, which the sector shadow pass draws into and the receivers' programs compare
// against. It is a render target of the requested size (1024 x 1024 for the sun) with a depth surface of its
// own; the casters write their depth into it. The controller says which of the two rendering paths is in use
// (path 0 the ATI style with a depth value written as colour, path 1 the NVIDIA style with a compared depth
// texture): on GL the map is a depth comparison in the receivers' programs, path 1, never path 0. It holds the
// receive and cast biases the shaders add to their own. Made by the engine, told of device loss and reset.
class qgShadowMapCtrl
{
public:
    static constexpr uint32_t DEFAULT_SIZE = 1024;

    explicit qgShadowMapCtrl(qgEngineDx& engine);
    ~qgShadowMapCtrl();
    qgShadowMapCtrl(const qgShadowMapCtrl&) = delete;
    qgShadowMapCtrl& operator=(const qgShadowMapCtrl&) = delete;

    // Shadows can be mapped: the controller is switched on and the engine has a device.
    bool IsEnabled() const;
    void SetEnabled(bool on) { m_Enabled = on; }
    bool IsRenderPath0() const { return false; }
    bool IsRenderPath1() const { return true; }
    // 0 or 1, as the shaders' definitions take it.
    int32_t GetRenderPath() const { return IsRenderPath1() ? 1 : 0; }

    // The two values of the current camera record: the receive bias, then the cast bias.
    void SetValues(float receiveBias, float castBias)
    {
        m_ReceiveBias = receiveBias;
        m_CastBias = castBias;
    }
    float GetReceiveBias() const { return m_ReceiveBias; }
    float GetCastBias() const { return m_CastBias; }

    // The render target of that size (square), made at the first request and resized by a later one; it is
    // cleared to white (the farthest depth) when rendering begins.
    qgRenderTargetDx& GetRenderTarget(uint32_t size);
    // Draws into the target from now on, its colour and depth cleared; false while it is already begun or
    // before a target was asked for.
    bool BeginRender();
    void EndRender();
    // The map the last pass drew, as the shaders take it (null before the first).
    const void* GetTexture() const;

    // The target's texture goes with the device and is made again at the next BeginRender.
    void OnLostDevice();
    void OnResetDevice();

private:
    qgEngineDx& m_Engine;
    std::unique_ptr<qgRenderTargetDx> m_Target;
    bool m_Enabled = true;
    float m_ReceiveBias = 0.0f;
    float m_CastBias = 0.0f;
};
