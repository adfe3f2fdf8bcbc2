// pfDesktopTemplate: a dialog's controls as a table (id, kind, text, place in dialog units, anchors) and its making.
#pragma once

#include "pfDesktopTypes.h"

#include <cstddef>
#include <cstdint>

class pfDesktopWindow;

// The kinds of control a template can hold.
enum class pfDesktopControlKind
{
    Label,
    PushButton,
    ComboBox,
    EditBox,
    CheckBox,
    GroupBox,
    Picture,
    ProgressBar,
    ListBox,
    // A list box whose lines may be selected several at a time.
    MultipleListBox,
    RadioButton,
};

// Which edges of its parent a control keeps its distance to when the parent is sized: left and top by default;
// left and right together stretch it, as do top and bottom.
enum : uint32_t
{
    pfDesktopAnchorLeft = 1,
    pfDesktopAnchorTop = 2,
    pfDesktopAnchorRight = 4,
    pfDesktopAnchorBottom = 8,
    pfDesktopAnchorDefault = pfDesktopAnchorLeft | pfDesktopAnchorTop,
};

// One control: its identifier (0 for a static one nobody asks for), kind, text, and place in dialog units.
struct pfDesktopTemplateItem
{
    int32_t m_Id;
    pfDesktopControlKind m_Kind;
    const char* m_Text;
    pfDesktopRect m_Units;
    uint32_t m_Anchors;
};

// A dialog: its identifier, caption, client size in dialog units and its controls in order.
struct pfDesktopTemplate
{
    int32_t m_Id;
    const char* m_Caption;
    int32_t m_Width;
    int32_t m_Height;
    const pfDesktopTemplateItem* m_Items;
    size_t m_Count;
};

// Dialog units to pixels for the desktop's dialog font: a horizontal unit is a quarter of the font's mean
// character width (6 pixels), a vertical one an eighth of its height (13 pixels).
int32_t pfDesktopDialogX(int32_t units);
int32_t pfDesktopDialogY(int32_t units);
pfDesktopRect pfDesktopDialogRect(const pfDesktopRect& units);

// Makes the template's controls as children of the window, in the table's order, each at its place with its
// text; the window's own text becomes the caption when it has one. Controls are found afterwards by their
// identifiers (pfDesktopWindow::FindChild).
void pfDesktopFillTemplate(pfDesktopWindow& window, const pfDesktopTemplate& dialog);
// Places the template's controls for a client area of that size (pixels) by their anchors: a control keeps
// its distances to the edges it is anchored to; one anchored to neither of two opposite edges keeps its place
// relative to the first. A client smaller than designed never makes a control narrower than nothing.
void pfDesktopLayoutTemplate(pfDesktopWindow& window, const pfDesktopTemplate& dialog, int32_t width, int32_t height);
