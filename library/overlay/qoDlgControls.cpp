// qoDlgControls: the dialog-control operations over the desktop layer's controls.
#include "qoDlgControls.h"

#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopWindow.h"
#include "qkCLocale.h"
#include "qkString.h"
#include "qkVString.h"

#include <cstdio>
#include <string>

namespace {

pfDesktopWindow* Control(pfDesktopWindow* dialog, int32_t id)
{
    return dialog != nullptr ? dialog->FindChild(id) : nullptr;
}

// The text buffer of the operation: 256 characters with the terminator.
constexpr size_t TEXT_MAX = 255;

} // namespace

void qoDlgGetComboSelection(pfDesktopWindow* dialog, int32_t id, int32_t& selection)
{
    auto* box = dynamic_cast<pfDesktopComboBox*>(Control(dialog, id));
    selection = box != nullptr ? box->GetSelection() : -1;
}

void qoDlgSetComboSelection(pfDesktopWindow* dialog, int32_t id, int32_t index)
{
    if (auto* box = dynamic_cast<pfDesktopComboBox*>(Control(dialog, id)))
        box->SetSelection(index);
}

bool qoDlgIsChecked(pfDesktopWindow* dialog, int32_t id)
{
    auto* box = dynamic_cast<pfDesktopCheckBox*>(Control(dialog, id));
    return box != nullptr && box->IsChecked();
}

void qoDlgSetChecked(pfDesktopWindow* dialog, int32_t id, bool checked)
{
    if (auto* box = dynamic_cast<pfDesktopCheckBox*>(Control(dialog, id)))
        box->SetChecked(checked);
}

void qoDlgEnable(pfDesktopWindow* dialog, int32_t id, bool enabled)
{
    if (pfDesktopWindow* control = Control(dialog, id))
        control->Enable(enabled);
}

void qoDlgFillCombo(pfDesktopWindow* dialog, int32_t id, const qkVString& items)
{
    auto* box = dynamic_cast<pfDesktopComboBox*>(Control(dialog, id));
    if (box == nullptr)
        return;
    box->Clear();
    for (const qkString& item : items)
        box->AddItem(item.c_str());
}

void qoDlgSetText(pfDesktopWindow* dialog, int32_t id, const char* text)
{
    if (pfDesktopWindow* control = Control(dialog, id))
        control->SetText(text != nullptr ? text : "");
}

void qoDlgSetFloat(pfDesktopWindow* dialog, int32_t id, float value)
{
    char text[64];
    const qkCLocaleScope numbers;
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    qoDlgSetText(dialog, id, text);
}

void qoDlgGetText(pfDesktopWindow* dialog, int32_t id, qkString& text)
{
    const pfDesktopWindow* control = Control(dialog, id);
    if (control == nullptr)
    {
        text = "";
        return;
    }
    const std::string& whole = control->GetText();
    const std::string cut = whole.substr(0, TEXT_MAX);
    text = cut.c_str();
}
