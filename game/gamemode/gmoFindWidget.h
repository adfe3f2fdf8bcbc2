// gmoFindWidget: the widget lookup of the screens and panels, which tells of a missing widget once.
#pragma once

class qoWidget;

// The widget of that name in the widget manager, or null. A name the definitions lack is logged once (a
// warning naming the widget and who asked) and then skipped quietly: the screens and panels bind what they
// find and go on without the rest.
qoWidget* gmoFindWidget(const char* name, const char* owner);

// Forgets which names were already told of (a new overlay was loaded).
void gmoForgetMissingWidgets();
