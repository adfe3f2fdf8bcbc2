// qoWidgetClasses: the start-up registration of the widget classes.
#pragma once

// Installs the widget factory's creators, then builds and registers the published property sets of the
// widget classes with the property manager, in their fixed order: the common flags, the graphic object, the
// widget, then the button, edit box, combo box, group, horizontal scroll bar, list box, progress bar, render
// view, vertical scroll bar and video widget. Sets already registered are not built again.
void qoRegisterWidgetClasses();
