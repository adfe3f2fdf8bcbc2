// gmoCloneWidgetNamed: a template widget copied under a parent, named after the parent, a suffix and an index.
#include "gmoCloneWidgetNamed.h"

#include "qkString.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"

qoWidget* gmoCloneWidgetNamed(const qoWidget* source, qoWidget* parent, const char* suffix, int32_t index)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    if (source == nullptr || parent == nullptr || widgets == nullptr)
        return nullptr;
    qoWidget* copy = widgets->CreateWidget(source->GetType(), parent);
    if (copy == nullptr)
        return nullptr;
    copy->CopyFromTemplate(*source);
    qkString name;
    name.Sprintf("%s_%s_%d", parent->GetName().c_str(), suffix != nullptr ? suffix : "", static_cast<int>(index));
    copy->SetName(name);
    copy->Refresh();
    copy->SetVisibleAndEnable(true);
    copy->SetVisibleAndEnable(false);
    return copy;
}
