// qxtpComboItem: a grid row that offers a drop-down list of choices for its value.
#pragma once

#include "qkVString.h"
#include "qxtpPropertyGridItem.h"

#include <cstdint>

// The list opens over the value rectangle (2 pixels wider to the right, or as wide as its widest choice when
// that is wider, 550 deeper for the drop-down) on a
// click inside the value or on the drop-down button, with the choice equal to the shown text (ignoring case)
// selected; choosing an entry gives its text to the value-changed hook and closes the list. A read-only row
// opens nothing. The list window is made on first use and destroyed when the row loses the selection, on a
// double click and on a click outside the value.
class qxtpComboItem : public qxtpPropertyGridItem
{
public:
    explicit qxtpComboItem(const qkString& caption);

    qkVString& GetChoices() { return m_Choices; }
    void SetChoices(const qkVString& choices) { m_Choices = choices; }
    // The width of the widest choice in the view's font (the grid measures it before a click).
    void SetWidestChoice(int32_t width) { m_WidestChoice = width; }

    void OnDeselect() override;
    void OnLButtonDblClk() override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnInplaceButtonDown() override;

    // Opens the list (nothing when read-only, or when no list exists and the value rectangle is empty).
    void OpenList();
    // A person's choice of the entry at the index.
    void ChooseEntry(size_t index);
    // The drop-down closed: the list hides.
    void CloseList() { m_ListShown = false; }
    void DestroyList();
    bool HasList() const { return m_ListMade; }
    bool IsListShown() const { return m_ListShown; }
    // The selected entry when the list opened, -1 for none; the list's rectangle.
    int32_t GetListSelection() const { return m_ListSelection; }
    const qxtpRect& GetListRect() const { return m_ListRect; }
    // The entries the list was filled with when it was made.
    const qkVString& GetListEntries() const { return m_ListEntries; }

private:
    qkVString m_Choices;
    qkVString m_ListEntries;
    qxtpRect m_ListRect;
    int32_t m_ListSelection = -1;
    int32_t m_WidestChoice = 0;
    bool m_ListMade = false;
    bool m_ListShown = false;
};
