// qgStateImage: one image of every render, texture-stage and sampler state of the device.
#pragma once

#include <cstdint>

// The values of the device's states, indexed by their Direct3D 9 numbers: 210 render states, 33 states for
// each of 8 texture stages and 14 for each of 8 samplers. The device wrapper keeps two: what the device has
// and what each state returns to when no pass asks for another.
struct qgStateImage
{
    static constexpr uint32_t RenderStates = 210;
    static constexpr uint32_t Stages = 8;
    static constexpr uint32_t StageStates = 33;
    static constexpr uint32_t SamplerStates = 14;

    static bool IsRenderState(uint32_t state) { return state < RenderStates; }
    static bool IsStageState(uint32_t stage, uint32_t state) { return stage < Stages && state < StageStates; }
    static bool IsSamplerState(uint32_t sampler, uint32_t state) { return sampler < Stages && state < SamplerStates; }

    uint32_t m_Render[RenderStates] = {};
    uint32_t m_Stage[Stages][StageStates] = {};
    uint32_t m_Sampler[Stages][SamplerStates] = {};
};
