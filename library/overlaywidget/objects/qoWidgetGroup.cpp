// qoWidgetGroup: the class's type id and its published properties.
#include "qoWidgetGroup.h"

#include "qoClassPropertySet.h"

qoWidgetGroup::qoWidgetGroup()
{
    SetType(Type_Group);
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
