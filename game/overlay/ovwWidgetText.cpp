// ovwWidgetText: the widget text helpers, through each widget's own text setter.
#include "ovwWidgetText.h"

#include "qoWidget.h"

void ClearWidgetText(qoWidget* widget)
{
    if (widget != nullptr && !widget->GetText().IsEmpty())
        widget->SetText(qkUniString());
}

void CopyWidgetText(qoWidget* target, const qoWidget* source)
{
    if (target == nullptr)
        return;
    if (source != nullptr && !source->GetText().IsEmpty())
        target->SetText(source->GetText());
    else
        ClearWidgetText(target);
}
