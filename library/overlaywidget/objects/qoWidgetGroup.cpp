// qoWidgetGroup: the radio rule, the group's key and its published properties.
#include "qoWidgetGroup.h"

#include "qoClassPropertySet.h"

#include "qkINI.h"
#include "qoDefinitionLineWriter.h"
#include "qoWidgetButton.h"

// Makes a container's child buttons exclude one another, with an optional rule that a clicked
// button cannot end up released. The work happens around the base class's delivery of a mouse
// press: the other buttons are released before it, and the clicked one is checked again after it.
// The option is loaded, saved, copied and published as a property alongside the widget's own data.
qoWidgetGroup::qoWidgetGroup()
{
    SetType(Type_Group);
}

bool qoWidgetGroup::OnMouseButtonDown(int32_t button, const qoMouseState& state)
{
    qoWidget* hit = GetHighlightedChild();
    // Only a left press on a button releases the rest; a press on the group's background leaves
    // the selection alone.
    if (button == 0 && hit != nullptr && hit->GetType() == Type_Button)
        for (qoWidget* child : GetChildren())
            if (auto* other = dynamic_cast<qoWidgetButton*>(child);
                other != nullptr && child != hit && other->GetButtonState() != E_QO_BUTTON_STATE_UNCHECKED)
                other->SetButtonState(E_QO_BUTTON_STATE_UNCHECKED);
    const bool answer = qoWidget::OnMouseButtonDown(button, state);
    // Must follow the base delivery, during which the button may change its own state: if a
    // checked button was just released by this click, it is set back to checked.
    if (m_NoEmptySelection)
        if (auto* pushed = dynamic_cast<qoWidgetButton*>(GetHighlightedChild());
            pushed != nullptr && pushed->GetButtonState() == E_QO_BUTTON_STATE_UNCHECKED)
            pushed->SetButtonState(E_QO_BUTTON_STATE_CHECKED);
    return answer;
}

bool qoWidgetGroup::LoadDefinition(qkINI& ini, const qkString& sectionName)
{
    qoWidget::LoadDefinition(ini, sectionName);
    // Without the key the present value stays, such as one copied from a template. Only the lowest
    // bit counts.
    if (ini.HasKey(sectionName.c_str(), "GB_NO_EMPTY_SELECTION"))
        m_NoEmptySelection = (ini.GetInt(sectionName.c_str(), "GB_NO_EMPTY_SELECTION", 0) & 1) != 0;
    return true;
}

void qoWidgetGroup::SaveDefinition(qoDefinitionLineWriter& writer)
{
    if (IsNotSaved())
        return;
    // Written only when on, as a new group starts with it off.
    if (m_NoEmptySelection)
        writer.Append("GB_NO_EMPTY_SELECTION", "1");
    qoWidget::SaveDefinition(writer);
}

void qoWidgetGroup::CopyFromTemplate(const qoWidget& source)
{
    qoWidget::CopyFromTemplate(source);
    if (const auto* from = dynamic_cast<const qoWidgetGroup*>(&source))
        m_NoEmptySelection = from->m_NoEmptySelection;
}

void qoWidgetGroup::DeclareProperties(qpPropertySet<qoWidgetGroup>& set)
{
    qoCopyWidgetProperties(set);
    set.AddProperty<bool>("Specific/NO empty selection", &qoWidgetGroup::m_NoEmptySelection);
}

qoClassPropertySet<qoWidgetGroup>& qoWidgetGroup::ClassSet()
{
    static qoClassPropertySet<qoWidgetGroup> s_Set(&qoWidgetGroup::DeclareProperties);
    return s_Set;
}

qpPropertySet<qoWidgetGroup>* qoWidgetGroup::RegisterProperties()
{
    return ClassSet().Get();
}

qpIterator qoWidgetGroup::GetIterator()
{
    return ClassSet().Iterate(this);
}

qpVariable* qoWidgetGroup::FindPropertyInstance(const char* path)
{
    return ClassSet().Find(this, path);
}
