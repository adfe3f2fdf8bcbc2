// pfDesktopTemplate: making a dialog's controls from its table and placing them by their anchors.
#include "pfDesktopTemplate.h"

#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopEditBox.h"
#include "pfDesktopGroupBox.h"
#include "pfDesktopLabel.h"
#include "pfDesktopListBox.h"
#include "pfDesktopPicture.h"
#include "pfDesktopProgressBar.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopRadioButton.h"
#include "pfDesktopWindow.h"

#include <algorithm>

int32_t pfDesktopDialogX(int32_t units)
{
    return units * 3 / 2;
}

int32_t pfDesktopDialogY(int32_t units)
{
    return units * 13 / 8;
}

pfDesktopRect pfDesktopDialogRect(const pfDesktopRect& units)
{
    return pfDesktopRect{pfDesktopDialogX(units.m_X), pfDesktopDialogY(units.m_Y), pfDesktopDialogX(units.m_Width),
                         pfDesktopDialogY(units.m_Height)};
}

namespace {

pfDesktopWindow* MakeControl(pfDesktopWindow& parent, const pfDesktopTemplateItem& item)
{
    switch (item.m_Kind)
    {
    case pfDesktopControlKind::Label:
        return new pfDesktopLabel(&parent, item.m_Id);
    case pfDesktopControlKind::PushButton:
        return new pfDesktopPushButton(&parent, item.m_Id);
    case pfDesktopControlKind::ComboBox:
        return new pfDesktopComboBox(&parent, item.m_Id);
    case pfDesktopControlKind::EditBox:
        return new pfDesktopEditBox(&parent, item.m_Id);
    case pfDesktopControlKind::CheckBox:
        return new pfDesktopCheckBox(&parent, item.m_Id);
    case pfDesktopControlKind::GroupBox:
        return new pfDesktopGroupBox(&parent, item.m_Id);
    case pfDesktopControlKind::Picture:
        return new pfDesktopPicture(&parent, item.m_Id);
    case pfDesktopControlKind::ProgressBar:
        return new pfDesktopProgressBar(&parent, item.m_Id);
    case pfDesktopControlKind::ListBox:
        return new pfDesktopListBox(&parent, item.m_Id);
    case pfDesktopControlKind::MultipleListBox:
        return new pfDesktopListBox(&parent, item.m_Id, true);
    case pfDesktopControlKind::RadioButton:
        return new pfDesktopRadioButton(&parent, item.m_Id);
    }
    return nullptr;
}

// One axis: the control's start and length for a parent of that length, designed for the designed length.
void PlaceAxis(int32_t start, int32_t length, int32_t designed, int32_t actual, bool nearEdge, bool farEdge,
               int32_t& placedStart, int32_t& placedLength)
{
    const int32_t grow = actual - designed;
    placedStart = start;
    placedLength = length;
    if (nearEdge && farEdge)
        placedLength = std::max(0, length + grow);
    else if (farEdge)
        placedStart = start + grow;
}

} // namespace

void pfDesktopFillTemplate(pfDesktopWindow& window, const pfDesktopTemplate& dialog)
{
    if (dialog.m_Caption != nullptr && *dialog.m_Caption != 0)
        window.SetText(dialog.m_Caption);
    for (size_t i = 0; i < dialog.m_Count; ++i)
    {
        const pfDesktopTemplateItem& item = dialog.m_Items[i];
        pfDesktopWindow* control = MakeControl(window, item);
        if (control == nullptr)
            continue;
        if (item.m_Text != nullptr && item.m_Kind != pfDesktopControlKind::Picture)
            control->SetText(item.m_Text);
        const pfDesktopRect rect = pfDesktopDialogRect(item.m_Units);
        control->Move(rect.m_X, rect.m_Y, rect.m_Width, rect.m_Height);
    }
}

void pfDesktopLayoutTemplate(pfDesktopWindow& window, const pfDesktopTemplate& dialog, int32_t width, int32_t height)
{
    const int32_t designedWidth = pfDesktopDialogX(dialog.m_Width);
    const int32_t designedHeight = pfDesktopDialogY(dialog.m_Height);
    for (size_t i = 0; i < dialog.m_Count; ++i)
    {
        const pfDesktopTemplateItem& item = dialog.m_Items[i];
        if (item.m_Id == 0)
            continue;
        pfDesktopWindow* control = window.FindChild(item.m_Id);
        if (control == nullptr)
            continue;
        const pfDesktopRect rect = pfDesktopDialogRect(item.m_Units);
        const uint32_t anchors = item.m_Anchors != 0 ? item.m_Anchors : uint32_t(pfDesktopAnchorDefault);
        pfDesktopRect placed;
        PlaceAxis(rect.m_X, rect.m_Width, designedWidth, width, (anchors & pfDesktopAnchorLeft) != 0,
                  (anchors & pfDesktopAnchorRight) != 0, placed.m_X, placed.m_Width);
        PlaceAxis(rect.m_Y, rect.m_Height, designedHeight, height, (anchors & pfDesktopAnchorTop) != 0,
                  (anchors & pfDesktopAnchorBottom) != 0, placed.m_Y, placed.m_Height);
        control->Move(placed.m_X, placed.m_Y, placed.m_Width, placed.m_Height);
    }
}
