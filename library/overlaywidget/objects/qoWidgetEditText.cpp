// qoWidgetEditText: the class's type id and its published properties.
#include "qoWidgetEditText.h"

#include "qoClassPropertySet.h"

qoWidgetEditText::qoWidgetEditText()
{
    SetType(Type_Edit);
}

void qoWidgetEditText::DeclareProperties(qpPropertySet<qoWidgetEditText>& set)
{
    qoCopyWidgetProperties(set);
    set.AddProperty<int32_t>("Specific/EditMaxLength", &qoWidgetEditText::m_MaxLength);
}

qoClassPropertySet<qoWidgetEditText>& qoWidgetEditText::ClassSet()
{
    static qoClassPropertySet<qoWidgetEditText> s_Set(&qoWidgetEditText::DeclareProperties);
    return s_Set;
}

qpPropertySet<qoWidgetEditText>* qoWidgetEditText::RegisterProperties()
{
    return ClassSet().Get();
}

qpIterator qoWidgetEditText::GetIterator()
{
    return ClassSet().Iterate(this);
}

qpVariable* qoWidgetEditText::FindPropertyInstance(const char* path)
{
    return ClassSet().Find(this, path);
}
