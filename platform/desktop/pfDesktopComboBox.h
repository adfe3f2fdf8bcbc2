// pfDesktopComboBox: a drop-down list of texts with one selected (-1 for none), with or without an edit field.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The box holds its items and its selection; a person's choice reaches the selection handler, the program's
// own selection does not. The editable form has an edit field above the list (its text is the window's text):
// a person's typing reaches the edit handler, Enter the enter handler, and opening the list the drop-down
// handler before the list shows (so that it may fill the list).
class pfDesktopComboBox final : public pfDesktopWindow
{
public:
    using SelectionHandler = std::function<void(pfDesktopComboBox& box, int32_t selection)>;

    using BoxHandler = std::function<void(pfDesktopComboBox& box)>;

    pfDesktopComboBox(pfDesktopWindow* parent, int32_t id, bool editable = false);

    void SetSelectionHandler(SelectionHandler handler) { m_SelectionHandler = std::move(handler); }
    bool IsEditable() const { return m_Editable; }
    void SetEditHandler(BoxHandler handler) { m_EditHandler = std::move(handler); }
    void SetEnterHandler(BoxHandler handler) { m_EnterHandler = std::move(handler); }
    void SetDropDownHandler(BoxHandler handler) { m_DropDownHandler = std::move(handler); }
    // A person types the whole edit text (the view, or a test headless); nothing in the list form.
    void Type(const std::string& text);
    // The view's echo of a person's typing.
    void ViewTyped(const std::string& text);
    // A person presses Enter in the edit field.
    void PressEnter();
    // A person opens the list: the drop-down handler first, then the list is dropped.
    void OpenDropDown();
    void Clear();
    // The index of the item added at the end.
    int32_t AddItem(const std::string& text);
    size_t GetItemCount() const { return m_Items.size(); }
    std::string GetItem(size_t index) const;
    int32_t GetSelection() const { return m_Selection; }
    // Selects an item (-1 for none); false, the selection cleared, for an index outside the list.
    bool SetSelection(int32_t index);
    // A person chooses an item.
    void Choose(int32_t index);
    // Whether the list is dropped down.
    void ShowDropDown(bool shown);
    bool IsDroppedDown() const { return m_DroppedDown; }

    enum : uint32_t
    {
        ChangeItems = 100,
        ChangeSelection,
        ChangeDropDown,
    };

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;

private:
    bool m_Editable = false;
    BoxHandler m_EditHandler;
    BoxHandler m_EnterHandler;
    BoxHandler m_DropDownHandler;
    std::vector<std::string> m_Items;
    int32_t m_Selection = -1;
    bool m_DroppedDown = false;
    SelectionHandler m_SelectionHandler;
};
