// fxEngine: the post-effect engine: the pool of render targets, the effects it owns and the HLSL effects' list.
#pragma once

#include "qgDeviceListener.h"
#include "qkBoost.h"

#include <cstdint>
#include <utility>
#include <vector>

class fxBlur;
class fxClearFloatSurface;
class fxGrayScaleTint;
class fxGrayscaleToNormalMap;
class fxHLSL;
class fxLayer;
class fxLuminanceBlur;
class fxMotionBlur;
class fxRenderTarget;
class fxStreaks;

// The single owner of what renders into off-screen textures for image effects. Drawing code borrows pooled
// targets by size (or scale of the back buffer), pixel format and depth option and frees them after use; the
// pool only grows, and a freed target comes back the next frame without a device allocation. The engine
// keeps the fixed-function layers it owns, the grayscale-to-normal-map and float-clear effects, and the list
// of HLSL effects that live as long as it does; it carries the pool through a lost and reset device. The
// render engine makes one at its 3-D start (the maker this library gives it) and deletes it at its end.
class fxEngine : public qgDeviceListener
{
public:
    fxEngine();
    ~fxEngine() override;
    fxEngine(const fxEngine&) = delete;
    fxEngine& operator=(const fxEngine&) = delete;

    // The render engine's post-effect engine (null before its 3-D start or without one).
    static fxEngine* Get();
    // Gives the render engine the maker of its post-effect engine and the float clear its shadow maps call.
    static void Install();

    // The first free target of that texture size, format and flags, else a new one; marked in use. Formats
    // are the render engine's colour types: 10 A8R8G8B8, 37 the back buffer's, 33 A16B16G16R16F, 34 R32F.
    boost::shared_ptr<fxRenderTarget> GetRenderTarget(std::pair<uint32_t, uint32_t> size, uint32_t format,
                                                      bool withDepth, bool withStencil);
    // The first free target made with exactly that scale of the back buffer, format and flags, else a new one.
    boost::shared_ptr<fxRenderTarget> GetScaledRenderTarget(float scale, uint32_t format, bool withDepth,
                                                            bool withStencil);
    // Always a new target, appended to the pool, not marked in use.
    boost::shared_ptr<fxRenderTarget> CreateRenderTarget(std::pair<uint32_t, uint32_t> size, uint32_t format,
                                                         bool withDepth, bool withStencil);
    boost::shared_ptr<fxRenderTarget> CreateScaledRenderTarget(float scale, uint32_t format, bool withDepth,
                                                               bool withStencil);
    // Takes the first pool entry of that target out (a target not in the pool changes nothing).
    void ReleaseRenderTarget(const boost::shared_ptr<fxRenderTarget>& target);
    // Marks every target free again.
    void ReleaseAll();
    uint32_t GetPoolSize() const { return uint32_t(m_Pool.size()); }
    const std::vector<boost::shared_ptr<fxRenderTarget>>& GetPool() const { return m_Pool; }

    // Runs the grayscale-to-normal-map effect into the destination with the source's texture as input.
    void ConvertGrayscaleToNormalMap(const boost::shared_ptr<fxRenderTarget>& destination,
                                     const boost::shared_ptr<fxRenderTarget>& source);
    // The float clear's colour, then the clear of the current render target's viewport with it.
    void SetFloatClearColor(float r, float g, float b, float a);
    void ClearFloatSurface();
    fxClearFloatSurface* GetClearFloatSurface() const { return m_ClearFloatSurface.get(); }
    fxGrayscaleToNormalMap* GetNormalMapEffect() const { return m_NormalMap.get(); }
    fxMotionBlur* GetMotionBlur() const { return m_MotionBlur.get(); }
    // The five fixed-function layers the engine makes at its start (no caller draws them through it yet).
    fxLayer* GetLayer() const { return m_Layer; }
    fxBlur* GetBlur() const { return m_Blur; }
    fxLuminanceBlur* GetLuminanceBlur() const { return m_LuminanceBlur; }
    fxStreaks* GetStreaks() const { return m_Streaks; }
    fxGrayScaleTint* GetGrayScaleTint() const { return m_GrayScaleTint; }

    // The fixed-function layers the engine owns and deletes, in creation order; one added is made by qkNEW and
    // initialised as it joins.
    void AddEffect(fxLayer* effect);
    const std::vector<fxLayer*>& GetEffects() const { return m_Effects; }
    // The HLSL effects that live exactly as long as the engine (the singletons append themselves).
    void AddHLSLEffect(const boost::shared_ptr<fxHLSL>& effect);
    const std::vector<boost::shared_ptr<fxHLSL>>& GetHLSLEffects() const { return m_HLSLEffects; }

    // Every target's texture goes with the device; at reset each is made again as it was made (a scaled one
    // from the new back buffer). In-use flags stay.
    void OnLostDevice() override;
    void OnResetDevice() override;

private:
    std::vector<boost::shared_ptr<fxRenderTarget>> m_Pool;
    std::vector<fxLayer*> m_Effects;
    fxLayer* m_Layer = nullptr;
    fxBlur* m_Blur = nullptr;
    fxLuminanceBlur* m_LuminanceBlur = nullptr;
    fxStreaks* m_Streaks = nullptr;
    fxGrayScaleTint* m_GrayScaleTint = nullptr;
    boost::shared_ptr<fxMotionBlur> m_MotionBlur;
    std::vector<boost::shared_ptr<fxHLSL>> m_HLSLEffects;
    boost::shared_ptr<fxGrayscaleToNormalMap> m_NormalMap;
    boost::shared_ptr<fxClearFloatSurface> m_ClearFloatSurface;
    bool m_Listening = false;
};
