// pfDesktopTreeCtrl: a tree of text items with images, one or several selected, and what a person does to it.
#pragma once

#include "pfDesktopImageList.h"
#include "pfDesktopWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The tree keeps its items (text, normal and selected image, parent, children in order) and its selection: at
// most one item in the single form, any number in the multiple form, kept in the order they were selected. An
// item is named by a handle that stays valid until DeleteAllItems (0 is the invisible root, and "no item"). A
// person's choice and double click (the view, or Choose and DoubleClick in a test) reach the handlers; the
// program's own changes do not.
class pfDesktopTreeCtrl final : public pfDesktopWindow
{
public:
    using Item = uint32_t;
    static constexpr Item ROOT = 0;
    using SelectionHandler = std::function<void(pfDesktopTreeCtrl& tree)>;
    using DoubleClickHandler = std::function<void(pfDesktopTreeCtrl& tree, Item item)>;

    pfDesktopTreeCtrl(pfDesktopWindow* parent, int32_t id, bool multiple = false);

    void SetSelectionHandler(SelectionHandler handler) { m_SelectionHandler = std::move(handler); }
    void SetDoubleClickHandler(DoubleClickHandler handler) { m_DoubleClickHandler = std::move(handler); }
    bool IsMultiple() const { return m_Multiple; }
    // The multiple form on or off; turning it off keeps the first selected item only.
    void SetMultiple(bool multiple);

    // Appends an item as the last child of the parent (ROOT for the top level); its handle, 0 for a parent that
    // is not an item.
    Item InsertItem(Item parent, const std::string& text, int32_t image = 0, int32_t selectedImage = 0);
    // Deletes every item and the selection; handles given before are no longer valid.
    void DeleteAllItems();
    // Sorts the item's children by text (byte order), not deeper levels.
    void SortChildren(Item parent);

    size_t GetCount() const { return m_Items.size() - 1; }
    bool IsItem(Item item) const { return item != ROOT && item < m_Items.size(); }
    std::string GetItemText(Item item) const;
    Item GetParentItem(Item item) const;
    // The children in order (those of ROOT are the top level).
    const std::vector<Item>& GetChildren(Item parent) const;
    int32_t GetImage(Item item) const;
    int32_t GetSelectedImage(Item item) const;
    // The item's normal and selected image; false for a handle that is no item.
    bool SetItemImage(Item item, int32_t image, int32_t selectedImage);
    // The images the items' indices name (a copy is kept); without one, or an index past its end, an item
    // shows no image.
    void SetImageList(const pfDesktopImageList& images);
    const pfDesktopImageList& GetImageList() const { return m_Images; }
    bool IsExpanded(Item item) const;
    void Expand(Item item, bool expanded);

    // The selected items in the order they were selected.
    const std::vector<Item>& GetSelections() const { return m_Selection; }
    // The first selected item, 0 for none.
    Item GetSelectedItem() const { return m_Selection.empty() ? ROOT : m_Selection.front(); }
    bool IsSelected(Item item) const;
    // Selects one item (0: none) and no other; false for a handle that is no item.
    bool SelectItem(Item item);
    // The multiple form: adds the item to the selection or takes it out; false in the single form.
    bool SetSelected(Item item, bool selected);

    // The first item at or after the start in the tree's order (depth first, wrapping round) whose text holds
    // the text, without regard to case; 0 when none does.
    Item FindItem(const std::string& text, Item start) const;

    // What a person does: chooses the items (one in the single form), double-clicks an item; nothing while the
    // tree is disabled.
    void Choose(const std::vector<Item>& items);
    void DoubleClick(Item item);
    // Layer use: the view's selection and double click, which it already shows.
    void ViewChose(const std::vector<Item>& items);
    void ViewDoubleClick(Item item);

    enum : uint32_t
    {
        ChangeItems = 100,
        ChangeSelection,
        ChangeStyle,
        ChangeImages,
    };

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;

private:
    struct Node
    {
        std::string m_Text;
        int32_t m_Image = 0;
        int32_t m_SelectedImage = 0;
        Item m_Parent = ROOT;
        std::vector<Item> m_Children;
        bool m_Expanded = false;
    };

    void StoreSelection(const std::vector<Item>& items);
    void Walk(Item item, std::vector<Item>& order) const;

    bool m_Multiple = false;
    pfDesktopImageList m_Images;
    // Node 0 is the root.
    std::vector<Node> m_Items;
    std::vector<Item> m_Selection;
    SelectionHandler m_SelectionHandler;
    DoubleClickHandler m_DoubleClickHandler;
};
