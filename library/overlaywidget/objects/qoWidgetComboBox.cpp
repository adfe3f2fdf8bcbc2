// qoWidgetComboBox: the class's type id and its published properties.
#include "qoWidgetComboBox.h"

#include "qoClassPropertySet.h"

qoWidgetComboBox::qoWidgetComboBox()
{
    SetType(Type_Combo);
}

void qoWidgetComboBox::DeclareProperties(qpPropertySet<qoWidgetComboBox>& set)
{
    qoCopyWidgetProperties(set);
    using B = qoWidgetComboBox;
    set.AddProperty<int32_t>("Specific/Reduced Combo Height In Pixels", &B::m_ReducedHeight);
    set.AddProperty<int32_t>("Specific/Scroll width", &B::m_ScrollWidth);
    set.AddProperty<int32_t>("Specific/Listbox line height", &B::GetListLineHeight, &B::SetListLineHeight);
}

qoClassPropertySet<qoWidgetComboBox>& qoWidgetComboBox::ClassSet()
{
    static qoClassPropertySet<qoWidgetComboBox> s_Set(&qoWidgetComboBox::DeclareProperties);
    return s_Set;
}

qpPropertySet<qoWidgetComboBox>* qoWidgetComboBox::RegisterProperties()
{
    return ClassSet().Get();
}

qpIterator qoWidgetComboBox::GetIterator()
{
    return ClassSet().Iterate(this);
}

qpVariable* qoWidgetComboBox::FindPropertyInstance(const char* path)
{
    return ClassSet().Find(this, path);
}
