// qgSamplerStateCache: the engine's cache of the device's sampler states, with a dirty mark per stage.
#pragma once

#include <cstdint>

// What the engine last asked of each sampler state of each texture stage. A value equal to the cached one
// is not sent again; a changed one marks its stage dirty, and the stage's states go to the device when it
// next draws with that stage.
class qgSamplerStateCache
{
public:
    static constexpr uint32_t StageCount = 8;
    // The sampler state types 1 to 13 of the device (0 is unused).
    static constexpr uint32_t TypeCount = 14;
    enum : uint32_t
    {
        MipMapLodBias = 10, // a float, kept as its bits
    };

    // Caches the value; true when it changed (the stage is then dirty). A stage or type outside the table
    // changes nothing.
    bool Set(uint32_t stage, uint32_t type, uint32_t value);
    bool SetFloat(uint32_t stage, uint32_t type, float value);
    uint32_t Get(uint32_t stage, uint32_t type) const;
    float GetFloat(uint32_t stage, uint32_t type) const;
    bool IsDirty(uint32_t stage) const { return stage < StageCount && m_Dirty[stage]; }
    // The stage's states have gone to the device.
    void MarkClean(uint32_t stage);

private:
    uint32_t m_Values[StageCount][TypeCount] = {};
    bool m_Dirty[StageCount] = {};
};
