// pfDesktopListBox: a list of strings with one selected line, or several in the multiple form.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The list keeps its lines and which of them are selected: at most one in the single form, any number in the
// multiple form. A person's choice (the view, or Choose in a test) reaches the selection handler; the
// program's own changes do not.
class pfDesktopListBox final : public pfDesktopWindow
{
public:
    using SelectionHandler = std::function<void(pfDesktopListBox& list)>;

    pfDesktopListBox(pfDesktopWindow* parent, int32_t id, bool multiple = false);

    void SetSelectionHandler(SelectionHandler handler) { m_SelectionHandler = std::move(handler); }
    bool IsMultiple() const { return m_Multiple; }

    // Empties the list (its selection with it).
    void ResetContent();
    // Appends a line; its index.
    int32_t AddString(const std::string& text);
    size_t GetCount() const { return m_Lines.size(); }
    // The line's text ("" outside the list).
    std::string GetString(size_t index) const;

    // The single form's selected line, -1 for none (the first selected line in the multiple form).
    int32_t GetSelection() const;
    // The selected lines in their order.
    std::vector<int32_t> GetSelections() const;
    bool IsSelected(size_t index) const { return index < m_Selected.size() && m_Selected[index]; }
    // Selects one line (-1: none) and no other; false outside the list.
    bool SetSelection(int32_t index);
    // The multiple form: selects or deselects one line, the others stay; false outside the list or in the
    // single form.
    bool SetSelected(size_t index, bool selected);

    // A person chooses the lines (one in the single form; the others are deselected); nothing while the list
    // is disabled.
    void Choose(const std::vector<int32_t>& lines);
    // Layer use: the view's selection, which it already shows, told to the model and the handler.
    void ViewChose(const std::vector<int32_t>& lines);

    enum : uint32_t
    {
        ChangeLines = 100,
        ChangeSelection,
    };

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;

private:
    void StoreSelection(const std::vector<int32_t>& lines);

    bool m_Multiple = false;
    std::vector<std::string> m_Lines;
    std::vector<bool> m_Selected;
    SelectionHandler m_SelectionHandler;
};
