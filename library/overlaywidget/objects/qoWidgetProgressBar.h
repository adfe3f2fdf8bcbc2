// qoWidgetProgressBar: the progress bar control, with its range, current value, colour steps and fill.
#pragma once

#include "qkVector.h"
#include "qoWidget.h"

#include <cstdint>

// A progress bar (TYPE 3): the part of its TEXTURE graphic, or else a rectangle of the colour of its filled
// percentage, that stands for the current value between the minimum and the maximum; horizontal or vertical,
// filled from an edge or from the zero line.
class qoWidgetProgressBar : public qoWidget
{
public:
    struct ColorStep
    {
        float m_Threshold = 0.0f; // percentage
        uint32_t m_Color = 0;     // alpha, red, green, blue from the high to the low byte
    };

    // Range 0 to 0, value 0, horizontal, from the edge; the four steps red to 25 %, orange to 50 %, yellow to
    // 75 %, green to 100 %.
    qoWidgetProgressBar();

    // The class's published set (the widget's entries, then its own), built once while the property system runs.
    static qpPropertySet<qoWidgetProgressBar>* RegisterProperties();
    qpIterator GetIterator() override;
    qpVariable* FindPropertyInstance(const char* path) override;

    float GetMinimum() const { return m_Minimum; }
    float GetMaximum() const { return m_Maximum; }
    float GetCurrent() const { return m_Current; }
    bool IsVertical() const { return m_Vertical; }
    bool IsZeroCentered() const { return m_ZeroCenter; }
    void SetVertical(bool on) { m_Vertical = on; }
    void SetZeroCenter(bool on) { m_ZeroCenter = on; }
    // The bounds taken as given: the current value is not clamped again.
    void SetMinimum(float minimum) { m_Minimum = minimum; }
    void SetMaximum(float maximum) { m_Maximum = maximum; }
    // The bounds, then the value clamped.
    void SetMinMax(float value, float minimum, float maximum);
    // The value clamped to the bounds: above the minimum, then below the maximum (a value that is not a number
    // gives the minimum).
    void SetValue(float value);
    void AddColorStep(float threshold, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
    const qkVector<ColorStep>& GetColorSteps() const { return m_Steps; }
    // The filled percentage; 0 when the maximum is not above the minimum.
    float GetPercentage() const;
    // The colour of the first step whose threshold is not below the percentage; the last step's above all.
    uint32_t GetFillColor() const;

    // The common keys, then the PB_ keys.
    bool LoadDefinition(qkINI& ini, const qkString& section) override;
    // The common copy, then the template's own fields of this class.
    void CopyFromTemplate(const qoWidget& source) override;
    void SaveDefinition(qoDefinitionLineWriter& writer) override;
    // The bar draws only its fill.
    void Draw() override { DrawFill(); }
    // The graphic's part, or the coloured rectangle; nothing when the maximum is not above the minimum.
    void DrawFill();
    // The rectangle of the plain fill (x, y, width, height); false when nothing is filled.
    bool GetFillRect(float& x, float& y, float& width, float& height) const;

private:
    static void DeclareProperties(qpPropertySet<qoWidgetProgressBar>& set);
    static qoClassPropertySet<qoWidgetProgressBar>& ClassSet();
    // The frame of the TEXTURE graphic, through its graphic object.
    int32_t GetTextureFrameProperty() const;
    void SetTextureFrameProperty(int32_t frame);
    qkVector<ColorStep> m_Steps;
    float m_Current = 0.0f;
    float m_Minimum = 0.0f;
    float m_Maximum = 0.0f;
    bool m_Vertical = false;
    bool m_ZeroCenter = false;
};
