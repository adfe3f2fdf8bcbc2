// qgTextureStageStates: the render engine's table of current texture-stage states.
#pragma once

#include <cstdint>

// The values the device currently holds for each texture stage: 33 states per stage (state numbers 0 to
// 32), 8 stages. The render engine keeps one table and updates it as it sets states on the device.
class qgTextureStageStates
{
public:
    static constexpr uint32_t StageCount = 8;
    static constexpr uint32_t StateCount = 33;

    static bool IsValid(uint32_t stage, uint32_t state) { return stage < StageCount && state < StateCount; }
    // 0 for a stage or state outside the table.
    uint32_t Get(uint32_t stage, uint32_t state) const { return IsValid(stage, state) ? m_Values[stage][state] : 0; }
    void Set(uint32_t stage, uint32_t state, uint32_t value)
    {
        if (IsValid(stage, state))
            m_Values[stage][state] = value;
    }

private:
    uint32_t m_Values[StageCount][StateCount] = {};
};
