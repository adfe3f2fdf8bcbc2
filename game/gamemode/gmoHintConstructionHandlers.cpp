// gmoHintConstructionHandlers: the construction buttons' pointer handlers that open and close the hint.
#include "gmoHintConstructionHandlers.h"

#include "gmoConstructionPanel.h"
#include "gmoHintConstructionPanel.h"
#include "gmoLeaf.h"
#include "qoWidget.h"
#include "qoWidgetEventRecord.h"

namespace {

gmoHintConstructionPanel* HintPanel()
{
    gmoConstructionPanel* panel = gmoConstructionPanel::Get();
    return panel != nullptr ? panel->GetHintPanel() : nullptr;
}

// A building or road-type node shows its own hint; a category of depth 0 or 1 the category hint of its first
// building, beside its button, with the padlock's visibility; deeper categories and forbidden nodes nothing.
void RequestHint(qoWidget* widget, bool detailed)
{
    gmoHintConstructionPanel* hint = HintPanel();
    auto* node = widget != nullptr ? widget->GetUserPointer<gmoLeaf>() : nullptr;
    if (hint == nullptr || node == nullptr || node->m_Forbidden)
        return;
    auto show = [&](gmoLeaf* target, float x, float y, int32_t mode, bool flag) {
        if (detailed)
            hint->ShowDetailedHint(target, x, y, mode, flag);
        else
            hint->ShowHint(target, x, y, mode, flag);
    };
    if (node->m_Prototype != nullptr || node->IsRoadType())
    {
        show(node, 0.0f, 0.0f, -1, false);
        return;
    }
    gmoLeaf* building = node->FindFirstBuilding();
    if (building == nullptr || node->m_Depth > 1 || node->m_Button == nullptr)
        return;
    const qoWidget* button = node->m_Button;
    show(building, button->GetX() + button->GetWidth() + 10.0f, button->GetY(), int32_t(node->m_Depth),
         node->m_BlockTechno != nullptr && node->m_BlockTechno->IsVisible());
}

void OnTreeButtonEnter(qoWidget* widget, const qoWidgetEventMessage&)
{
    RequestHint(widget, false);
}

void OnTreeButtonRightDown(qoWidget* widget, const qoWidgetEventMessage&)
{
    RequestHint(widget, true);
}

void OnTreeButtonLeave(qoWidget*, const qoWidgetEventMessage&)
{
    if (gmoHintConstructionPanel* hint = HintPanel())
        hint->HideHint();
}

} // namespace

void gmoInstallHintHandlers(qoWidget* button)
{
    if (button == nullptr)
        return;
    button->SetEventFunction(qoEVENT_MOUSEENTER, &OnTreeButtonEnter);
    button->SetEventFunction(qoEVENT_MOUSELEAVE, &OnTreeButtonLeave);
    button->SetEventFunction(qoEVENT_RBUTTONDOWN, &OnTreeButtonRightDown);
}
