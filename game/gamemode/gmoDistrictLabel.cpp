// gmoDistrictLabel: one district's label of the district overlay: its box, button, price and refusal texts.
#include "gmoDistrictLabel.h"

#include "gmoCloneWidgetTree.h"
#include "gmoDistrictLabelSet.h"
#include "gmoFindWidget.h"
#include "gmoUserValue.h"
#include "qkString.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"

#include <cstdio>

namespace {

const char* const s_LabelOwner = "gmoDistrictLabel";

qoWidget* FindLabelWidget(const qkString& name)
{
    return gmoFindWidget(name.c_str(), s_LabelOwner);
}

// Builds a widget name from another widget's name. The box "BOX_FRONTIER_BUY" with "_NUMBER" and
// -1 gives "BOX_FRONTIER_BUY_NUMBER"; that text widget with an empty suffix and 3 gives
// "BOX_FRONTIER_BUY_NUMBER3". The box must not be null, and names are cut at 159 characters.
qkString LabelWidgetName(const qoWidget* box, const char* suffix, int32_t index)
{
    char text[160];
    if (index < 0)
        std::snprintf(text, sizeof(text), "%s%s", box->GetName().c_str(), suffix);
    else
        std::snprintf(text, sizeof(text), "%s%s%d", box->GetName().c_str(), suffix, index);
    return qkString(text);
}

// Stores the district's index in the widget, which is how OnDistrictClick learns the district. A
// null widget is skipped, so callers can pass texts that their kind of label lacks.
void BindLabelWidget(qoWidget* widget, int32_t index, bool clickable)
{
    if (widget == nullptr)
        return;
    gmoUserValue::SetNumber(widget, index);
    if (clickable)
        widget->CreateCallbackTable()->m_OnButtonUp = gmoDistrictLabelSet::OnDistrictClick;
}

void ShowLabelWidget(qoWidget* widget, bool on)
{
    if (widget != nullptr)
        widget->SetVisibleAndEnable(on);
}

} // namespace

// The text names are derived from the box's own name, so without a box the price and refusal texts
// stay null.
void gmoDistrictLabel::Init(bool purchase)
{
    m_Box = FindLabelWidget(purchase ? "BOX_FRONTIER_BUY" : "BOX_FRONTIER_RESELL");
    m_Button = FindLabelWidget(purchase ? "BUT_FRONTIER_BUY" : "BUT_FRONTIER_RESELL");
    BindLabelWidget(m_Box, 0, false);
    BindLabelWidget(m_Button, 0, true);
    if (m_Box != nullptr)
    {
        m_Price = FindLabelWidget(LabelWidgetName(m_Box, "_NUMBER", -1));
        if (purchase)
        {
            m_PurchaseRefused = FindLabelWidget(LabelWidgetName(m_Box, "_NOT_POSSIBLE", -1));
            m_TooFar = FindLabelWidget(LabelWidgetName(m_Box, "_NOT_POSSIBLE_IFNOT_SIDEBYSIDE", -1));
        }
        else
            m_ResaleRefused = FindLabelWidget(LabelWidgetName(m_Box, "_NOT_POSSIBLE", -1));
    }
    for (qoWidget* text : {m_Price, m_PurchaseRefused, m_TooFar, m_ResaleRefused})
        BindLabelWidget(text, 0, false);
    for (int32_t i = 0; i < STATE_COUNT; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "BOX_FRONTIER_%d", i);
        m_States[i] = FindLabelWidget(qkString(name));
    }
    // State boxes 1 and 2 stand for locked districts, so they get neither a click nor a user
    // value.
    BindLabelWidget(m_States[0], 0, true);
}

// Returns a new record that points to new widgets; the model is left unchanged. Index 0 belongs to
// the template itself, so clones start at 1.
gmoDistrictLabel gmoDistrictLabel::CloneFor(const gmoDistrictLabel& model, int32_t index, bool withStates)
{
    gmoDistrictLabel label;
    if (model.m_Box != nullptr)
    {
        // The clone goes under the template's parent, which puts both in the same coordinates.
        label.m_Box = gmoCloneWidgetTree(model.m_Box, model.m_Box->GetParent(), index);
        BindLabelWidget(label.m_Box, index, false);
    }
    // The box's widgets were cloned with it: found by their template names with the index appended.
    auto cloned = [index](const qoWidget* widget) {
        return widget != nullptr ? FindLabelWidget(LabelWidgetName(widget, "", index)) : nullptr;
    };
    // Without a cloned box there are no cloned children to find, so the other pointers stay null
    // and the binding below passes over them.
    if (label.m_Box != nullptr)
    {
        label.m_Button = cloned(model.m_Button);
        label.m_Price = cloned(model.m_Price);
        label.m_PurchaseRefused = cloned(model.m_PurchaseRefused);
        label.m_TooFar = cloned(model.m_TooFar);
        label.m_ResaleRefused = cloned(model.m_ResaleRefused);
    }
    // Number and click are set on the clone itself. Were the number left out, a click would not
    // lead to district i.
    BindLabelWidget(label.m_Button, index, true);
    for (qoWidget* text : {label.m_Price, label.m_PurchaseRefused, label.m_TooFar, label.m_ResaleRefused})
        BindLabelWidget(text, index, false);
    if (!withStates)
        return label;
    // The state boxes lie outside the label's box, so cloning the box does not bring them along
    // and they are cloned one by one.
    for (int32_t i = 0; i < STATE_COUNT; ++i)
        if (model.m_States[i] != nullptr)
            label.m_States[i] = gmoCloneWidgetTree(model.m_States[i], model.m_States[i]->GetParent(), index);
    BindLabelWidget(label.m_States[0], index, true);
    return label;
}

// Const because the record does not change, only the widgets it points to. Where two labels share
// state boxes, hiding either label hides them for both.
void gmoDistrictLabel::Hide() const
{
    // The box's own widgets go with it; the state boxes have parents of their own.
    ShowLabelWidget(m_Box, false);
    for (qoWidget* state : m_States)
        ShowLabelWidget(state, false);
}
