// pfDesktopTreeGrid: a window of rows in a tree, a caption and a value column and a help pane, drawn from a source.
#pragma once

#include "pfDesktopTypes.h"
#include "pfDesktopWindow.h"

#include <cstdint>
#include <string>
#include <vector>

// What one shown row looks like.
struct pfDesktopTreeGridRow
{
    int32_t m_Depth = 0;
    std::string m_Caption;
    std::string m_Value;
    uint32_t m_ValueColour = 0; // 0x00BBGGRR
    bool m_Bold = false;
    bool m_Italic = false;
    bool m_Category = false;
    bool m_HasSons = false;     // a value row whose property also has sons: its background is tinted
    bool m_HasChildren = false; // shows a box that expands or collapses it
    bool m_Expanded = false;
    bool m_ReadOnly = false;
    bool m_Selected = false;
    bool m_Swatch = false; // a colour row: a swatch before the value
    uint32_t m_SwatchColour = 0;
    bool m_CheckBox = false; // a check-box row: a box before the value
    bool m_Checked = false;
    bool m_SpinButton = false; // a number row with its up-down button at the value cell's right end
};

// A list that a row has open over the rows: a drop-down list of choices, or a list of check boxes with a last
// "Close" row.
struct pfDesktopTreeGridPopup
{
    pfDesktopRect m_Rect;
    int32_t m_RowHeight = 18;
    std::vector<std::string> m_Entries;
    std::vector<int8_t> m_Ticks; // per entry: -1 no box, 0 unticked, 1 ticked
    int32_t m_Selected = -1;
};

// One entry of a pop-up menu the window shows for its source.
struct pfDesktopMenuEntry
{
    uint32_t m_Id = 0;
    std::string m_Text;
    bool m_Checked = false;
    bool m_Greyed = false;
    bool m_Separator = false;
    std::vector<pfDesktopMenuEntry> m_Popup;
};

// The window's colours (0x00BBGGRR) and the weights of its four fonts (normal, bold, normal italic, bold
// italic), each from 100 to 900.
struct pfDesktopTreeGridLook
{
    uint32_t m_ViewBack = 0x00FFFFFFu;
    uint32_t m_Selection = 0x006A240Au;
    uint32_t m_CategoryText = 0x00000000u;
    uint32_t m_HelpText = 0x00000000u;
    uint32_t m_HelpBack = 0x00C8D0D4u;
    int32_t m_FontWeights[4] = {400, 700, 400, 700};
};

// What the window shows and where a person's acts go. Rows are those of the source's list, from its scroll
// position down; coordinates are the window's client pixels.
class pfDesktopTreeGridSource
{
public:
    virtual ~pfDesktopTreeGridSource() = default;
    virtual size_t GetListSize() = 0;
    virtual uint32_t GetScroll() = 0;
    virtual void GetRow(size_t index, pfDesktopTreeGridRow& row) = 0;
    virtual int32_t GetRowHeight() = 0;
    virtual double GetDivider() = 0;
    virtual bool IsHelpShown() = 0;
    virtual int32_t GetHelpHeight() = 0;
    virtual std::string GetHelpCaption() = 0;
    virtual std::string GetHelpText() = 0;
    // The colours and fonts; the defaults unless the source has its own.
    virtual void GetLook(pfDesktopTreeGridLook&) {}
    // The in-place edit of the selected row: false when there is none; its text.
    virtual bool GetEdit(size_t& index, std::string& text) = 0;
    // The open list of the selected row, false when none is open; a click inside it.
    virtual bool GetPopup(pfDesktopTreeGridPopup& popup) = 0;
    virtual void PopupClick(int32_t x, int32_t y) = 0;

    virtual void Resized(int32_t width, int32_t height) = 0;
    virtual void LeftDown(int32_t x, int32_t y) = 0;
    virtual void LeftDoubleClick(int32_t x, int32_t y) = 0;
    virtual void LeftUp(int32_t x, int32_t y, int32_t screenX, int32_t screenY) = 0;
    virtual void MouseMove(int32_t x, int32_t y, bool leftDown) = 0;
    virtual void RightDown(int32_t x, int32_t y) = 0;
    virtual void Scrolled(uint32_t position) = 0;
    virtual void EditChanged(const std::string& text, uint32_t selStart, uint32_t selEnd) = 0;
    virtual void EditCommitted() = 0;
};

// The window: a wx window that paints the rows and the help pane and carries the in-place text edit on a display;
// headless the source alone holds the state and tests act on it directly.
class pfDesktopTreeGrid final : public pfDesktopWindow
{
public:
    enum : uint32_t
    {
        ChangeRows = 100,
    };
    // The indent of one level and the width of the expand box.
    static constexpr int32_t s_Indent = 14;

    pfDesktopTreeGrid(pfDesktopWindow* parent, int32_t id, pfDesktopTreeGridSource* source);
    ~pfDesktopTreeGrid() override;

    pfDesktopTreeGridSource* GetSource() const { return m_Source; }
    // The source changed: the rows are drawn again.
    void Redraw() { Changed(ChangeRows); }
    // Shows the menu at the client point and gives the chosen command, 0 for none (always 0 headless).
    uint32_t TrackMenu(const std::vector<pfDesktopMenuEntry>& entries, int32_t x, int32_t y);
    // The width in pixels of a text in the window's normal font (bold: its bold font); -1 without a view.
    int32_t MeasureText(const std::string& text, bool bold = false) const;
    // The width of the up-down button of a number row.
    static constexpr int32_t s_SpinWidth = 17;
    // The tree grid under a screen point, or null.
    static pfDesktopTreeGrid* FindAtScreen(int32_t x, int32_t y);

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;
    void OnMoved() override;

private:
    pfDesktopTreeGridSource* m_Source;
};
