// qxtpFilterBar: the bar above a property grid where patterns are typed, with its check box and ">" button.
#pragma once

#include "qxtpHistoryCombo.h"
#include "qxtpPropertyGridItem.h"

#include <cstdint>

class pfDesktopCheckBox;
class pfDesktopComboBox;
class pfDesktopPanel;
class pfDesktopPushButton;
class pfDesktopWindow;
class qxtpPropertyGrid;

// The bar refers to its grid without owning it: the combo box (id 1) takes the pattern, the check box (id 2)
// turns "Show only matching" on and off, the button (id 3) shows the grid's flag filters. Made with a parent
// window it has its own window there (a panel in the active border's colour holding the three controls and
// their tool tips), which a person drives; without one the model works alone.
class qxtpFilterBar
{
public:
    enum : uint32_t
    {
        ID_COMBO = 1,
        ID_CHECK = 2,
        ID_BUTTON = 3,
    };
    // The width and height of a menu check mark, which size the check box and the button.
    static constexpr int32_t s_CheckMark = 15;
    // How much deeper than the bar the combo box's list drops.
    static constexpr int32_t s_DropDepth = 500;

    explicit qxtpFilterBar(qxtpPropertyGrid& grid);
    ~qxtpFilterBar();
    qxtpFilterBar(const qxtpFilterBar&) = delete;
    qxtpFilterBar& operator=(const qxtpFilterBar&) = delete;

    // Places the controls over the rectangle; the check box is ticked when the grid's name filter is on.
    bool Create(const qxtpRect& rect, uint32_t id);
    // The same with the bar's window under the parent (which owns it); false without a parent.
    bool Create(pfDesktopWindow* parent, const qxtpRect& rect, uint32_t id);
    bool IsCreated() const { return m_Created; }
    void Resize(int32_t width, int32_t height);

    // The combo box's list is about to drop down: the grid's first predefined filters, the empty ones left out.
    void OnDropDown();
    // The combo box's commands: 9 (an entry chosen, Enter, an entry deleted), 10 (the edit text changed).
    void OnComboCommand(uint32_t command);
    void OnCheckBoxClicked(bool ticked);
    // The ">" button: the grid's flag filters at the point.
    void OnButton(int32_t x, int32_t y);
    // The tool tip of a control by its id; empty for others.
    static const char* GetToolTip(uint32_t id);

    qxtpHistoryCombo& GetCombo() { return m_Combo; }
    bool IsChecked() const { return m_Checked; }
    const qxtpRect& GetComboRect() const { return m_ComboRect; }
    const qxtpRect& GetCheckRect() const { return m_CheckRect; }
    const qxtpRect& GetButtonRect() const { return m_ButtonRect; }
    // The combo box's font weight (its own copy of the grid's font, normal weight).
    int32_t GetFontWeight() const { return 400; }
    // The bar's window and its controls, or null without a window.
    pfDesktopPanel* GetWindow() const { return m_Window; }
    pfDesktopComboBox* GetComboWindow() const { return m_ComboWindow; }
    pfDesktopCheckBox* GetCheckWindow() const { return m_CheckWindow; }
    pfDesktopPushButton* GetButtonWindow() const { return m_ButtonWindow; }

private:
    // The pattern: the selected list entry, or the edit text when none is selected.
    qkString TakePattern();
    // The window's list from the history's entries.
    void ShowEntries();
    void PlaceWindows();

    qxtpPropertyGrid& m_Grid;
    qxtpHistoryCombo m_Combo;
    qxtpRect m_ComboRect;
    qxtpRect m_CheckRect;
    qxtpRect m_ButtonRect;
    uint32_t m_Id = 0;
    bool m_Checked = false;
    bool m_Created = false;
    pfDesktopPanel* m_Window = nullptr;
    pfDesktopComboBox* m_ComboWindow = nullptr;
    pfDesktopCheckBox* m_CheckWindow = nullptr;
    pfDesktopPushButton* m_ButtonWindow = nullptr;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};
