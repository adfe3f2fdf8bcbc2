// gmoCloneWidgetTree: a template widget tree copied under a parent, every copied name given an index.
#pragma once

#include <cstdint>

class qoWidget;

// The game mode's name for the widget library's tree copy (qoCloneWidgetTree): a template X with a child X_Y
// cloned with index 3 gives X3 with a child X_Y3 under the parent. Null without a template, a parent or a
// widget manager.
qoWidget* gmoCloneWidgetTree(const qoWidget* source, qoWidget* parent, int32_t index);
