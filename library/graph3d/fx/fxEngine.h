// fxEngine: the post-effect engine's pool of render targets.
#pragma once

#include "qgEngineDx.h"
#include "qkBoost.h"

#include <cstdint>
#include <utility>
#include <vector>

class fxRenderTarget;

// The effect chain's render targets, pooled: a request is served by the first target not in use of the
// same size, value and flags, else by a new one. The pool lives as long as the engine's device listeners
// know it: targets release their textures on device loss and make them again on reset. The effect chain
// itself (its layers and passes) comes with the effects.
class fxEngine : public qgDeviceListener
{
public:
    fxEngine();
    ~fxEngine() override;
    fxEngine(const fxEngine&) = delete;
    fxEngine& operator=(const fxEngine&) = delete;

    // A target of the size, value and flags marked in use (empty when no texture could be made).
    boost::shared_ptr<fxRenderTarget> GetRenderTarget(std::pair<uint32_t, uint32_t> size, uint32_t value, bool flagA,
                                                      bool flagB);
    // Marks every target free again (the effect chain's end of frame).
    void ReleaseAll();
    uint32_t GetPoolSize() const { return uint32_t(m_Pool.size()); }

    void OnLostDevice() override;
    void OnResetDevice() override;

private:
    std::vector<boost::shared_ptr<fxRenderTarget>> m_Pool;
    bool m_Listening = false;
};
