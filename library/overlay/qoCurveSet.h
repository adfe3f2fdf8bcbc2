// qoCurveSet: the data of the curve graph widget: its curves, scaling and the time that moves them on.
#pragma once

#include "qkVector.h"
#include "qoCurve.h"

#include <cstdint>

// The curves a curve graph draws, filled from the widget's settings (curve count, samples per curve, update
// time, visibility and colour of each curve). Every update time the curves move on by one sample; the
// newest sample is the last, which the graph's owner replaces in between. Curve indexes out of range are
// ignored by the setters and read as nothing by the accessors.
class qoCurveSet
{
public:
    // Makes count curves of samplesPerCurve samples, all 0, invisible.
    void SetSize(uint32_t count, uint32_t samplesPerCurve);
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    void SetUpdateTime(float seconds) { m_UpdateTime = seconds; }

    void SetVisible(uint32_t curve, bool visible);
    // Replaces the curve's last sample and computes its minimum and maximum again.
    void SetLastSample(uint32_t curve, int32_t value);
    void SetColor(uint32_t curve, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    void SetAutoScale(bool autoScale) { m_AutoScale = autoScale; }

    uint32_t GetCurveCount() const { return static_cast<uint32_t>(m_Curves.size()); }
    const qoCurve* GetCurve(uint32_t curve) const { return curve < m_Curves.size() ? &m_Curves[curve] : nullptr; }
    // The sample, 0 for a curve or index out of range.
    int32_t GetSample(uint32_t curve, uint32_t index) const;
    bool IsVisible(uint32_t curve) const;
    // Blue, green, red, alpha packed as 0xAARRGGBB; 0 for a curve out of range.
    uint32_t GetColor(uint32_t curve) const;
    bool IsAutoScale() const { return m_AutoScale; }
    bool IsEnabled() const { return m_Enabled; }
    float GetAccumulator() const { return m_Accumulator; }
    float GetUpdateTime() const { return m_UpdateTime; }

    // The smallest minimum and the largest maximum over all curves; when they are equal the maximum is the
    // minimum + 1. False, leaving both alone, when there is no curve.
    bool GetRange(int32_t& minimum, int32_t& maximum) const;
    // When enabled, adds the time to the accumulator; when it reaches the update time, the update time is
    // taken off it and every curve moves on by one sample (its first sample goes, the last is repeated, so
    // that the owner's next sample replaces it). A move happens at most once a call. Returns whether one did.
    bool Advance(float elapsed);

private:
    bool m_Enabled = true;
    bool m_AutoScale = false;
    float m_Accumulator = 0.0f;
    float m_UpdateTime = 0.0f;
    qkVector<qoCurve> m_Curves;
};
