// ovwWidgetText: emptying and copying the texts of widgets.
#pragma once

class qoWidget;

// Empties the widget's text when it has one; a null widget is left alone.
void ClearWidgetText(qoWidget* widget);
// Gives the target the source's text when the source has one, else empties the target's text.
void CopyWidgetText(qoWidget* target, const qoWidget* source);
