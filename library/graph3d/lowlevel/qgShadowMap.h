// qgShadowMap: one shadow map of the shadow-map controller's pool: a texture of the path's format.
#pragma once

#include "pfRenderTypes.h"

#include <cstdint>
#include <utility>

class pfRenderSurface;
class pfRenderTexture;
class qgShadowMapCtrl;

// A render target of the controller's pool, lent by size for one frame: on the float-surface path an R32F
// texture that the casters' distance goes into (beside the controller's shared depth buffer), on the
// depth-buffer path a D24X8 depth texture the casters' depth goes into (beside its shared colour target).
// BeginRender and EndRender bracket the drawing of a shadow; the receiving shaders then bind its texture.
class qgShadowMap
{
public:
    explicit qgShadowMap(qgShadowMapCtrl& controller) : m_Controller(&controller) {}
    virtual ~qgShadowMap();
    qgShadowMap(const qgShadowMap&) = delete;
    qgShadowMap& operator=(const qgShadowMap&) = delete;

    // Stores the size and makes the texture.
    void SetSize(uint32_t width, uint32_t height);
    // The texture of the controller's path (one level, default pool), level 0's description and surface; a
    // texture the device cannot make leaves the map without one (it is then not rendered).
    void Create();
    void ReleaseResources();
    std::pair<uint32_t, uint32_t> GetSize() const { return {m_Width, m_Height}; }
    bool IsInUse() const { return m_InUse; }
    void SetInUse(bool on) { m_InUse = on; }
    pfRenderTexture* GetTexture() const { return m_Texture; }
    pfRenderSurface* GetSurface() const { return m_Surface; }
    const pfD3DSURFACE_DESC& GetDesc() const { return m_Desc; }
    // The map was made: it can be rendered into and read.
    bool IsMade() const { return m_Texture != nullptr && m_Surface != nullptr; }

    // Draws into the map from now on (the previous targets, depth surface and viewport saved), the map and
    // its partner cleared to the far value and the viewport one texel inside the map; false (and nothing
    // changed) for a map not made or while the controller's shared resource is missing.
    bool BeginRender();
    // Restores what BeginRender saved, in reverse.
    void EndRender();

    // The controller goes (with the engine) while the map is still held, by a light for one: the map has
    // already let its texture go and is never made or drawn into again.
    void Orphan()
    {
        m_Texture = nullptr;
        m_Surface = nullptr;
        m_Controller = nullptr;
    }

    static bool IsFloatFormat(uint32_t format) { return format == pfD3DFMT_R32F || format == pfD3DFMT_R16F; }
    static bool IsDepthFormat(uint32_t format)
    {
        return format == pfD3DFMT_D24X8 || format == pfD3DFMT_D24S8 || format == pfD3DFMT_D16;
    }

private:
    qgShadowMapCtrl* m_Controller;
    bool m_InUse = false;
    pfRenderTexture* m_Texture = nullptr;
    pfRenderSurface* m_Surface = nullptr;
    pfD3DSURFACE_DESC m_Desc;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_Rendering = false;
};
