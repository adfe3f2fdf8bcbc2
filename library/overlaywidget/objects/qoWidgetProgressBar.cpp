// qoWidgetProgressBar: the range and value, the PB_ keys and the fill.
#include "qoWidgetProgressBar.h"

#include "qoClassPropertySet.h"

#include "qgEngineDx.h"
#include "qgQuadRenderer.h"
#include "qkINI.h"
#include "qoDefinitionLineWriter.h"
#include "qoGraphicCtrl.h"
#include "qoRect.h"
#include "qoWidgetManager.h"

#include <cmath>

namespace {

// Turns a value within a range into a percentage and draws that share of the widget, either as
// part of a graphic or as a plain coloured rectangle. Values set through SetValue are clamped to
// the bounds, and the percentage then feeds both the graphic's visible part and the choice of
// colour step. The plain rectangle is worked out separately from the same three numbers, since it
// can also start at the zero line. Definition keys, template copies and published properties all
// act on those same fields, and the graphic lookups need the manager's services, without which
// they are skipped.
qoWidgetManager* Services()
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr && widgets->HasServices() ? widgets : nullptr;
}

} // namespace

qoWidgetProgressBar::qoWidgetProgressBar()
{
    SetType(Type_Progress);
    // The thresholds are added in rising order because GetFillColor takes the first match.
    AddColorStep(25.0f, 255, 0, 0, 255);
    AddColorStep(50.0f, 255, 127, 0, 255);
    AddColorStep(75.0f, 255, 255, 0, 255);
    AddColorStep(100.0f, 0, 255, 0, 255);
}

void qoWidgetProgressBar::SetMinMax(float value, float minimum, float maximum)
{
    m_Minimum = minimum;
    m_Maximum = maximum;
    // Comes after both bounds are stored, because SetValue clamps against the stored ones.
    SetValue(value);
}

void qoWidgetProgressBar::SetValue(float value)
{
    // The comparisons are negated so that a value that is not a number fails the first one and
    // becomes the minimum. The maximum is applied last and so wins if the bounds are crossed: with
    // 10 and 0, a value of 5 becomes 10 and then 0.
    if (!(value > m_Minimum))
        value = m_Minimum;
    if (!(value < m_Maximum))
        value = m_Maximum;
    m_Current = value;
}

void qoWidgetProgressBar::AddColorStep(float threshold, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    ColorStep step;
    step.m_Threshold = threshold;
    step.m_Color = uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
    // Steps are appended behind the four from the constructor and are not sorted, so a threshold
    // lower than an earlier one is never reached by the search.
    m_Steps.push_back(step);
}

float qoWidgetProgressBar::GetPercentage() const
{
    if (!(m_Maximum > m_Minimum))
        return 0.0f;
    // A value of 5 between 0 and 20 gives 25. The check above keeps the divisor above zero.
    return (m_Current - m_Minimum) * 100.0f / (m_Maximum - m_Minimum);
}

uint32_t qoWidgetProgressBar::GetFillColor() const
{
    const float percentage = GetPercentage();
    // With the default steps, exactly 50 percent still gives the second colour, while 50.5 moves
    // on to the third. An empty list gives 0.
    for (const ColorStep& step : m_Steps)
        if (!(step.m_Threshold < percentage))
            return step.m_Color;
    return m_Steps.empty() ? 0u : m_Steps.back().m_Color;
}

bool qoWidgetProgressBar::GetFillRect(float& x, float& y, float& width, float& height) const
{
    const float range = m_Maximum - m_Minimum;
    // Also rejects a range that is not a number or is infinite, so the divisions below have a
    // usable divisor.
    if (!(range > 0.0f) || !std::isfinite(range))
        return false;
    const float wx = GetX(), wy = GetY(), w = GetWidth(), h = GetHeight();
    x = wx, y = wy, width = w, height = h;
    if (!m_ZeroCenter)
    {
        if (m_Vertical)
        {
            height = (m_Current - m_Minimum) * h / range;
            // A vertical bar grows upwards from the bottom edge: at top 100 and height 200, a
            // quarter filled gives height 50 and y 250.
            y = wy + h - height;
        }
        else
            width = (m_Current - m_Minimum) * w / range;
        return true;
    }
    if (m_Vertical)
    {
        const float line = wy + (-m_Minimum) * h / range;
        if (m_Current < 0.0f)
            height = (line - wy) * m_Current / m_Minimum, y = line - height;
        else if (m_Current == 0.0f)
            y = line, height = 1.0f;
        else
            y = line, height = (wy + h - line) * m_Current / m_Maximum;
    }
    else
    {
        // For bounds -50 and 150 and a width of 200 from x 0, the zero line is at 50. A value of
        // -25 fills 25 wide from x 25 up to the line; a value of 75 fills 75 wide to its right.
        const float line = wx + (-m_Minimum) * w / range;
        if (m_Current < 0.0f)
            width = (line - wx) * m_Current / m_Minimum, x = line - width;
        else if (m_Current == 0.0f)
            x = line, width = 1.0f;
        else
            x = line, width = (wx + w - line) * m_Current / m_Maximum;
    }
    return true;
}

void qoWidgetProgressBar::DrawFill()
{
    if (!(m_Maximum > m_Minimum))
        return;
    const qoGraphicObject* normal = GetTextureState(0);
    qoWidgetManager* manager = qoWidgetManager::Get();
    if (normal != nullptr && normal->HasGraphic() && manager != nullptr && manager->HasServices())
    {
        // The graphic route uses whole percentages, so 33.9 shows 33. It measures from the minimum
        // and uses neither the zero-centre flag nor the colour steps.
        const float percentage = std::trunc(GetPercentage());
        const qoRect rect{GetX(), GetY(), GetWidth(), GetHeight()};
        if (m_Vertical)
            manager->GetGraphicCtrl().DrawGraphicPart(rect, 100.0f, -percentage, GetZPriority(), normal->GetGraphic(),
                                                      normal->GetFrame(), normal->GetPictureColor());
        else
            manager->GetGraphicCtrl().DrawGraphicPart(rect, percentage, 100.0f, GetZPriority(), normal->GetGraphic(),
                                                      normal->GetFrame(), normal->GetPictureColor());
        return;
    }
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    if (!GetFillRect(x, y, width, height))
        return;
    const uint32_t color = GetFillColor();
    // A rectangle of width w covers w pixels (corners both inside would cover one more each way).
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetQuadRenderer().DrawRectFillOutline(qgScreenRect{x, y, width, height}, GetZPriority(), nullptr,
                                                      &color);
}

bool qoWidgetProgressBar::LoadDefinition(qkINI& ini, const qkString& sectionName)
{
    qoWidget::LoadDefinition(ini, sectionName);
    const char* section = sectionName.c_str();
    // A missing key or a number that is not finite leaves the field at its present value.
    const auto readFinite = [&](const char* key, float& out) {
        if (!ini.HasKey(section, key))
            return;
        const float value = ini.GetFloat(section, key, out);
        if (std::isfinite(value))
            out = value;
    };
    readFinite("PB_MIN_PROGRESS", m_Minimum);
    readFinite("PB_MAX_PROGRESS", m_Maximum);
    float current = m_Current;
    readFinite("PB_CURRENT_PROGRESS", current);
    // The bounds were read first, so the value is clamped against the new ones. Without this key,
    // the current value stays as it was and is not clamped again.
    if (ini.HasKey(section, "PB_CURRENT_PROGRESS"))
        SetValue(current);
    if (ini.HasKey(section, "PB_VERTICAL"))
        m_Vertical = (ini.GetInt(section, "PB_VERTICAL", 0) & 1) != 0;
    if (ini.HasKey(section, "PB_ZERO_CENTER"))
        m_ZeroCenter = (ini.GetInt(section, "PB_ZERO_CENTER", 0) & 1) != 0;
    // Unlike the keys above, an absent frame key is not skipped: it sets the frame back to 0.
    SetTextureFrame(ini.GetInt(section, "PB_TEXTURE_FRAME", 0), 0);
    if (ini.GetValue(section, "PB_TEXTURE", "NULL"))
    {
        const int32_t index =
            Services() != nullptr ? Services()->GetGraphicCtrl().FindGraphic(ini.GetCurrentValue().c_str()) : -1;
        // A name that is not found, or a lookup without services, clears the graphic, and the bar
        // falls back to the coloured rectangle.
        MakeTextureState(0)->SetGraphic(index < 0 ? qoGraphicObject::s_None : static_cast<uint32_t>(index));
    }
    return true;
}

void qoWidgetProgressBar::SaveDefinition(qoDefinitionLineWriter& writer)
{
    if (IsNotSaved())
        return;
    writer.Append("PB_MIN_PROGRESS", m_Minimum);
    writer.Append("PB_MAX_PROGRESS", m_Maximum);
    writer.Append("PB_CURRENT_PROGRESS", m_Current);
    writer.Append("PB_VERTICAL", m_Vertical);
    writer.Append("PB_ZERO_CENTER", m_ZeroCenter);
    const qoGraphicObject* normal = GetTextureState(0);
    // Frame 0 can be left out because loading assumes it when the key is absent.
    if (normal != nullptr && normal->GetFrame() != 0 && normal->GetFrame() != qoGraphicObject::s_None)
        writer.Append("PB_TEXTURE_FRAME", static_cast<int32_t>(normal->GetFrame()));
    // The graphic is held as an index but saved by name, and the translation needs the services;
    // without them the key is left out.
    if (normal != nullptr && normal->HasGraphic() && Services() != nullptr)
    {
        qkString name;
        Services()->GetGraphicCtrl().GetGraphicName(normal->GetGraphic(), name);
        if (!name.IsEmpty())
            writer.Append("PB_TEXTURE", name);
    }
    qoWidget::SaveDefinition(writer);
}

void qoWidgetProgressBar::CopyFromTemplate(const qoWidget& source)
{
    qoWidget::CopyFromTemplate(source);
    // A source of another class contributes only the common part. The fields are copied directly,
    // without clamping, and the colour steps are not among them.
    if (const auto* from = dynamic_cast<const qoWidgetProgressBar*>(&source))
    {
        m_Current = from->m_Current;
        m_Minimum = from->m_Minimum;
        m_Maximum = from->m_Maximum;
        m_Vertical = from->m_Vertical;
        m_ZeroCenter = from->m_ZeroCenter;
    }
}

int32_t qoWidgetProgressBar::GetTextureFrameProperty() const
{
    const qoGraphicObject* normal = const_cast<qoWidgetProgressBar*>(this)->GetTextureState(0);
    return normal != nullptr ? static_cast<int32_t>(normal->GetFrame()) : 0;
}

void qoWidgetProgressBar::SetTextureFrameProperty(int32_t frame)
{
    SetTextureFrame(frame, 0);
}

void qoWidgetProgressBar::DeclareProperties(qpPropertySet<qoWidgetProgressBar>& set)
{
    // The common entries go in before the class's own. Most of those bind straight to the fields;
    // the frame lives in the graphic object and so goes through a getter and a setter.
    qoCopyWidgetProperties(set);
    using P = qoWidgetProgressBar;
    set.AddProperty<float>("Specific/Min Progress", &P::m_Minimum);
    set.AddProperty<float>("Specific/Max Progress", &P::m_Maximum);
    set.AddProperty<float>("Specific/Current Progress", &P::m_Current);
    set.AddProperty<bool>("Specific/Vertical", &P::m_Vertical);
    set.AddProperty<bool>("Specific/Zero Center", &P::m_ZeroCenter);
    set.AddProperty<int32_t>("Specific/Texture Frame", &P::GetTextureFrameProperty, &P::SetTextureFrameProperty);
}

qoClassPropertySet<qoWidgetProgressBar>& qoWidgetProgressBar::ClassSet()
{
    // A function-local static is built on the first call, and the three public property functions
    // share this one set.
    static qoClassPropertySet<qoWidgetProgressBar> s_Set(&qoWidgetProgressBar::DeclareProperties);
    return s_Set;
}

qpPropertySet<qoWidgetProgressBar>* qoWidgetProgressBar::RegisterProperties()
{
    return ClassSet().Get();
}

qpIterator qoWidgetProgressBar::GetIterator()
{
    return ClassSet().Iterate(this);
}

qpVariable* qoWidgetProgressBar::FindPropertyInstance(const char* path)
{
    return ClassSet().Find(this, path);
}
