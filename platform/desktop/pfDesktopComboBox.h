// pfDesktopComboBox: a drop-down list of texts with one selected (-1 for none).
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The box holds its items and its selection; a person's choice reaches the selection handler, the program's
// own selection does not.
class pfDesktopComboBox final : public pfDesktopWindow
{
public:
    using SelectionHandler = std::function<void(pfDesktopComboBox& box, int32_t selection)>;

    pfDesktopComboBox(pfDesktopWindow* parent, int32_t id);

    void SetSelectionHandler(SelectionHandler handler) { m_SelectionHandler = std::move(handler); }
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
    std::vector<std::string> m_Items;
    int32_t m_Selection = -1;
    bool m_DroppedDown = false;
    SelectionHandler m_SelectionHandler;
};
