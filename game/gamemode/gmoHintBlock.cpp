// gmoHintBlock: one information block of the construction hint, its widgets and how it is placed and shown.
#include "gmoHintBlock.h"

#include "gmoCloneWidgetNamed.h"
#include "gmoCloneWidgetTree.h"
#include "gmoFindWidget.h"
#include "qkUniString.h"
#include "qoWidget.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"

namespace {

void SetShown(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

// A copy of a value widget (and its children) under the frame, so that it is drawn above the background; the
// original is hidden. The widget itself when it can not be copied.
qoWidget* CopyAbove(qoWidget* widget, qoWidget* main)
{
    if (widget == nullptr)
        return nullptr;
    qoWidget* copy = gmoCloneWidgetTree(widget, main, 0);
    if (copy == nullptr)
        return widget;
    copy->SetPositionAndUpdate(widget->GetX(), widget->GetY());
    copy->SetVisibleAndEnable(widget->IsVisible());
    widget->SetVisibleAndEnable(false);
    return copy;
}

} // namespace

bool gmoHintBlock::AppliesTo(const proPrototype*, const qkString&)
{
    return false;
}

void gmoHintBlock::Fill(const proPrototype*, const qkString&) {}

bool gmoHintBlock::AppliesToCategory(int32_t, const proPrototype*, const qkString&)
{
    return false;
}

void gmoHintBlock::SetPosition(float x, float y)
{
    if (m_Main != nullptr)
        m_Main->SetPositionAndUpdate(x, y);
}

void gmoHintBlock::MoveDown(float dy)
{
    if (m_Main != nullptr)
        m_Main->SetPositionAndUpdate(m_Main->GetX(), m_Main->GetY() + dy);
}

float gmoHintBlock::GetBottom() const
{
    if (m_Main == nullptr)
        return 0.0f;
    if (m_BackTop != nullptr && m_BackBottom != nullptr)
        return m_BackBottom->GetY() + m_BackBottom->GetHeight();
    return m_Main->GetY() + m_Main->GetHeight();
}

void gmoHintBlock::SetX(float x)
{
    if (m_Main != nullptr)
        m_Main->SetPositionAndUpdate(x, m_Main->GetY());
}

float gmoHintBlock::GetWidth() const
{
    return m_Main != nullptr ? m_Main->GetWidth() : 0.0f;
}

bool gmoHintBlock::IsVisible() const
{
    return m_Main != nullptr && m_Main->IsVisible();
}

void gmoHintBlock::Show()
{
    SetShown(m_Main, true);
}

void gmoHintBlock::Hide()
{
    SetShown(m_Main, false);
}

void gmoHintBlock::SetDarkened(bool dark)
{
    SetShown(m_Dark, dark);
}

void gmoHintBlock::ClearTexts()
{
    if (m_Main == nullptr)
        return;
    for (qoWidget* text : {m_Text1, m_Text2, m_Text3})
        if (text != nullptr)
            text->SetText(qkUniString());
    for (qoWidgetListBox* list : {m_List, m_List2})
        if (list != nullptr)
            list->Reset();
}

void gmoHintBlock::BuildDynamicBackground()
{
    qoWidget* begin = gmoFindWidget("BOX_CONST_BLOC_DESCRIPTIF_LVL345_BEGIN", "gmoHintBlock");
    qoWidget* loop = gmoFindWidget("BOX_CONST_BLOC_DESCRIPTIF_LVL345_LOOP", "gmoHintBlock");
    qoWidget* end = gmoFindWidget("BOX_CONST_BLOC_DESCRIPTIF_LVL345_END", "gmoHintBlock");
    for (qoWidget* piece : {begin, loop, end})
        SetShown(piece, false);
    if (m_Main == nullptr || begin == nullptr || loop == nullptr || end == nullptr)
        return;
    const float x = m_Main->GetX();
    const float top = m_Main->GetY();
    m_BackTop = gmoCloneWidgetNamed(begin, m_Main, "DYNAMBACK_UP", 0);
    if (m_BackTop == nullptr)
        return;
    m_BackTop->SetPositionAndUpdate(x, top);
    m_BackTop->SetVisibleAndEnable(true);
    float y = m_BackTop->GetHeight();
    for (int32_t i = 0; i < BackLineCount; ++i)
    {
        qoWidget* line = gmoCloneWidgetNamed(loop, m_Main, "DYNAMBACK_LINE", i);
        m_BackLines[size_t(i)] = line;
        if (line == nullptr)
            continue;
        line->SetPositionAndUpdate(x, top + y);
        y += line->GetHeight();
    }
    m_BackBottom = gmoCloneWidgetNamed(end, m_Main, "DYNAMBACK_DOWN", 0);
    if (m_BackBottom != nullptr)
        m_BackBottom->SetPositionAndUpdate(x, top);
    m_Text1 = CopyAbove(m_Text1, m_Main);
    m_Text2 = CopyAbove(m_Text2, m_Main);
    m_Text3 = CopyAbove(m_Text3, m_Main);
    // A list box is not copied (a copy of its tree would hold a second set of its own parts, and its lines would
    // go where nothing draws them): the frame's children are put in the order of their depth instead, the
    // background pieces behind the lists.
    qoWidgetManager::SortChildrenByZ(m_Main);
}

void gmoHintBlock::FitBackground()
{
    if (m_Main == nullptr || m_BackTop == nullptr)
        return;
    const int32_t lines = m_List != nullptr ? m_List->GetNbLines() : 0;
    const int32_t shown = (lines + 1) / 2;
    float y = m_BackTop->GetHeight();
    for (int32_t i = 0; i < BackLineCount; ++i)
    {
        qoWidget* line = m_BackLines[size_t(i)];
        if (line == nullptr)
            continue;
        line->SetVisibleAndEnable(i < shown);
        if (i < shown)
            y = line->GetY() - m_Main->GetY() + line->GetHeight();
    }
    if (m_List != nullptr)
        m_List->SetSizeAndUpdate(m_List->GetWidth(), float(lines + 1) * m_List->GetLineHeight());
    if (m_BackBottom != nullptr)
    {
        m_BackBottom->SetPositionAndUpdate(m_Main->GetX(), m_Main->GetY() + y);
        m_BackBottom->SetVisibleAndEnable(true);
    }
}
