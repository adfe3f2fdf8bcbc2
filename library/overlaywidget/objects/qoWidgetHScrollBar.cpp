// qoWidgetHScrollBar: the class's type id and its published properties.
#include "qoWidgetHScrollBar.h"

#include "qoClassPropertySet.h"

qoWidgetHScrollBar::qoWidgetHScrollBar()
{
    SetType(Type_HScroll);
}

void qoWidgetHScrollBar::DeclareProperties(qpPropertySet<qoWidgetHScrollBar>& set)
{
    qoCopyWidgetProperties(set);
    set.AddProperty<int32_t>("Specific/Position", &qoWidgetHScrollBar::m_Position);
    set.AddProperty<int32_t>("Specific/Range", &qoWidgetHScrollBar::m_Range);
}

qoClassPropertySet<qoWidgetHScrollBar>& qoWidgetHScrollBar::ClassSet()
{
    static qoClassPropertySet<qoWidgetHScrollBar> s_Set(&qoWidgetHScrollBar::DeclareProperties);
    return s_Set;
}

qpPropertySet<qoWidgetHScrollBar>* qoWidgetHScrollBar::RegisterProperties()
{
    return ClassSet().Get();
}

qpIterator qoWidgetHScrollBar::GetIterator()
{
    return ClassSet().Iterate(this);
}

qpVariable* qoWidgetHScrollBar::FindPropertyInstance(const char* path)
{
    return ClassSet().Find(this, path);
}
