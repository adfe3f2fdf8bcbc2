// qoDlgControls: the one-line operations on a dialog's controls (combo boxes, check boxes, texts, enabling).
#pragma once

#include <cstdint>

class pfDesktopWindow;
class qkString;
class qkVString;

// Each operation finds the control by its identifier among the dialog's windows and does one thing to it; a
// control that is missing or of another kind is left alone (and reads as empty, unchecked or unselected).

// The selected item of a combo box; -1 when nothing is selected.
void qoDlgGetComboSelection(pfDesktopWindow* dialog, int32_t id, int32_t& selection);
void qoDlgSetComboSelection(pfDesktopWindow* dialog, int32_t id, int32_t index);
bool qoDlgIsChecked(pfDesktopWindow* dialog, int32_t id);
void qoDlgSetChecked(pfDesktopWindow* dialog, int32_t id, bool checked);
void qoDlgEnable(pfDesktopWindow* dialog, int32_t id, bool enabled);
// Empties the combo box, then adds every string in order.
void qoDlgFillCombo(pfDesktopWindow* dialog, int32_t id, const qkVString& items);
void qoDlgSetText(pfDesktopWindow* dialog, int32_t id, const char* text);
// Sets the value as "%g" formats it.
void qoDlgSetFloat(pfDesktopWindow* dialog, int32_t id, float value);
// The control's text, at most 255 characters of it.
void qoDlgGetText(pfDesktopWindow* dialog, int32_t id, qkString& text);
