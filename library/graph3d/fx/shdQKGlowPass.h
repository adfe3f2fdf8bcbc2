// shdQKGlowPass: the game's glow after the 3-D scene, from the game shader set's glow settings.
#pragma once

#include <cstdint>

// Made on the stack by the world's render and its reflection render after the scene: Apply copies the back
// buffer into the half-size target of six pooled targets, blurs each into the next (1/4 down to 1/64) and lets
// the dynamic glow add four of them back onto the back buffer with the settings' weights. Without glow in the
// settings it takes no target; when the pool cannot give all six (a device without render targets) that frame
// has no glow.
class shdQKGlowPass
{
public:
    static constexpr uint32_t TARGET_COUNT = 6;
    static const float SCALES[TARGET_COUNT];
    // The pool's code of A8R8G8B8.
    static constexpr uint32_t TARGET_FORMAT = 10;

    shdQKGlowPass() = default;
    virtual ~shdQKGlowPass() = default;

    void Apply();
};
