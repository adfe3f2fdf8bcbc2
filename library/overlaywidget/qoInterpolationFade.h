// qoInterpolationFade: the animation that fades a widget tree's alpha from a start to a target colour.
#pragma once

#include "qoInterpolation.h"

#include <cstdint>

// A colour fade (kind 3): the four channels move linearly from the start to the target colour (0xAARRGGBB);
// the alpha of the current colour is applied to the widget and everything below it. A fade to alpha 0
// disables the widget when it starts and hides it when it ends; a fade in shows it (and enables it too with
// the show-and-enable flag).
class qoInterpolationFade : public qoInterpolation
{
public:
    qoInterpolationFade(qoWidget* widget, float duration, int32_t timeBase, uint32_t startColor, uint32_t targetColor,
                        bool showAndEnable);

    void Start() override;
    bool Update(float firstElapsed, float secondElapsed) override;
    // The drawing colour of the widget's normal state equals the target colour.
    bool IsFinished() override;

    uint32_t GetStartColor() const { return m_StartColor; }
    uint32_t GetTargetColor() const { return m_TargetColor; }
    bool IsShowAndEnable() const { return m_ShowAndEnable; }
    // When set, Start takes the start colour from the widget's normal state.
    bool m_TakeCurrent = false;

private:
    void ComputeSpeed();

    uint32_t m_StartColor;
    uint32_t m_TargetColor;
    float m_Current[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    float m_Speed[4] = {0, 0, 0, 0};
    bool m_ShowAndEnable;
};
