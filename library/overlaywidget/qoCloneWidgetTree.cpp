// qoCloneWidgetTree: a template widget tree copied under a parent, every copied name given an index.
#include "qoCloneWidgetTree.h"

#include "qkString.h"
#include "qoWidget.h"
#include "qoWidgetManager.h"

#include <cstdio>
#include <vector>

qoWidget* qoCloneWidgetTree(const qoWidget* source, qoWidget* parent, int32_t index)
{
    qoWidgetManager* widgets = qoWidgetManager::Get();
    if (source == nullptr || parent == nullptr || widgets == nullptr)
        return nullptr;
    // The template's children are listed before the copy is made: a template cloned into its own subtree
    // would otherwise meet its own copies.
    const std::vector<qoWidget*> children(source->GetChildren().begin(), source->GetChildren().end());
    qoWidget* copy = widgets->CreateWidget(source->GetType(), parent);
    if (copy == nullptr)
        return nullptr;
    copy->CopyFromTemplate(*source);
    char suffix[16];
    std::snprintf(suffix, sizeof(suffix), "%d", index);
    qkString name = source->GetName();
    name.Append(suffix);
    copy->SetName(name);
    copy->Refresh();
    for (const qoWidget* child : children)
        qoCloneWidgetTree(child, copy, index);
    return copy;
}
