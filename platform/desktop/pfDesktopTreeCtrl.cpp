// pfDesktopTreeCtrl: the tree's model of items and selection, and its wx tree control.
#include "pfDesktopTreeCtrl.h"

#include "pfDesktopWxView.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cctype>

namespace {

// The model's handle kept with each wx item.
class pfDesktopTreeItemData final : public wxTreeItemData
{
public:
    explicit pfDesktopTreeItemData(pfDesktopTreeCtrl::Item item) : m_Item(item) {}
    pfDesktopTreeCtrl::Item m_Item;
};

// Shows the model in a wxTreeCtrl. Model changes arrive in ShowOwnChange, which rebuilds the items
// or only reselects; the wx events go back through ViewChose and ViewDoubleClick. Two links tie
// the sides together: m_Ids finds the wx item of a handle, and the item data finds the handle of a
// wx item.
class pfDesktopTreeCtrlView final : public pfDesktopWxView
{
public:
    pfDesktopTreeCtrlView(pfDesktopTreeCtrl* model, wxTreeCtrl* tree) : pfDesktopWxView(model, tree), m_Tree(tree)
    {
        BindInput(tree);
        tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& event) {
            event.Skip();
            // Selecting from code also raises this event, so it is ignored while the view is
            // applying the model's state.
            if (m_Model == nullptr || m_Applying)
                return;
            wxArrayTreeItemIds chosen;
            std::vector<pfDesktopTreeCtrl::Item> items;
            // wx offers GetSelections for trees with wxTR_MULTIPLE; the single form asks for its
            // one selection, which may be invalid when nothing is selected.
            if (Model()->IsMultiple())
                m_Tree->GetSelections(chosen);
            else if (m_Tree->GetSelection().IsOk())
                chosen.Add(m_Tree->GetSelection());
            // The model keeps the order of selecting: items it held stay first, new ones follow.
            for (pfDesktopTreeCtrl::Item held : Model()->GetSelections())
                for (const wxTreeItemId id : chosen)
                    if (ItemOf(id) == held)
                        items.push_back(held);
            // With 5, 2 held and wx reporting 2, 5, 7, the first loop gives 5, 2 and this one
            // appends 7. Handle 0 is left out because it stands for the hidden root or an item
            // without data.
            for (const wxTreeItemId id : chosen)
                if (std::find(items.begin(), items.end(), ItemOf(id)) == items.end() && ItemOf(id) != 0)
                    items.push_back(ItemOf(id));
            Model()->ViewChose(items);
        });
        // wx raises this for the Enter key as well as for a double click, so both reach the
        // double-click handler.
        tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& event) {
            if (m_Model != nullptr && !m_Applying)
                Model()->ViewDoubleClick(ItemOf(event.GetItem()));
        });
        ShowImages();
        ShowItems();
        ApplyCommon();
    }

    bool ShowOwnChange(uint32_t what, int32_t, int32_t) override
    {
        switch (what)
        {
        case pfDesktopTreeCtrl::ChangeItems:
            ShowItems();
            break;
        case pfDesktopTreeCtrl::ChangeSelection:
            ShowSelection();
            break;
        case pfDesktopTreeCtrl::ChangeStyle:
            // Only the multiple bit changes; the other style flags are kept. The items are then
            // rebuilt, which also puts the selection back.
            m_Tree->SetWindowStyleFlag(Model()->IsMultiple() ? m_Tree->GetWindowStyleFlag() | wxTR_MULTIPLE
                                                             : m_Tree->GetWindowStyleFlag() & ~long(wxTR_MULTIPLE));
            ShowItems();
            break;
        case pfDesktopTreeCtrl::ChangeImages:
            // The items follow the images because ImageOf checks each index against the list's
            // size: an index that was hidden before may now be valid, or the reverse.
            ShowImages();
            ShowItems();
            break;
        default:
            // False tells the caller that this change is not one of the tree's own.
            return false;
        }
        return true;
    }

private:
    pfDesktopTreeCtrl* Model() const { return static_cast<pfDesktopTreeCtrl*>(m_Model); }

    pfDesktopTreeCtrl::Item ItemOf(const wxTreeItemId& id) const
    {
        // The hidden root is added without data, so it comes out as 0, the same value as ROOT.
        const auto* data = id.IsOk() ? static_cast<pfDesktopTreeItemData*>(m_Tree->GetItemData(id)) : nullptr;
        return data != nullptr ? data->m_Item : 0;
    }

    // Adds the children of one model item under its wx item, depth first, recording each wx id
    // under the model's handle.
    void Add(const wxTreeItemId& parent, pfDesktopTreeCtrl::Item item)
    {
        const pfDesktopTreeCtrl* model = Model();
        for (pfDesktopTreeCtrl::Item child : model->GetChildren(item))
        {
            const wxTreeItemId id =
                m_Tree->AppendItem(parent, pfDesktopToWx(model->GetItemText(child)), ImageOf(model->GetImage(child)),
                                   ImageOf(model->GetSelectedImage(child)), new pfDesktopTreeItemData(child));
            m_Ids[child] = id;
            // The children go in before the expansion below, since an item without children has
            // nothing to expand.
            Add(id, child);
            if (model->IsExpanded(child) && m_Tree->ItemHasChildren(id))
                m_Tree->Expand(id);
        }
    }

    // The model's index when its list holds that image, else none.
    int ImageOf(int32_t index) const
    {
        // With three images, 0 to 2 pass through, while 3 or a negative index gives -1, which wx
        // takes as no image.
        return index >= 0 && size_t(index) < Model()->GetImageList().GetCount() ? int(index) : -1;
    }

    void ShowImages()
    {
        const pfDesktopImageList& images = Model()->GetImageList();
        if (images.IsEmpty())
        {
            m_Tree->SetImageList(nullptr);
            return;
        }
        auto* list = new wxImageList(images.GetWidth(), images.GetHeight(), true, int(images.GetCount()));
        for (size_t i = 0; i < images.GetCount(); ++i)
        {
            // The false leaves the pixels uncleared, as the loop below writes them. wxImage keeps
            // colour and alpha in separate arrays, so InitAlpha must come before GetAlpha has
            // anything to return.
            wxImage image(images.GetWidth(), images.GetHeight(), false);
            image.InitAlpha();
            unsigned char* rgb = image.GetData();
            unsigned char* alpha = image.GetAlpha();
            // Red is in the lowest byte and alpha in the highest: 0x80FF0000 becomes red 0, green
            // 0, blue 255, alpha 128.
            for (uint32_t pixel : images.GetImage(i))
            {
                *rgb++ = static_cast<unsigned char>(pixel & 0xFFu);
                *rgb++ = static_cast<unsigned char>((pixel >> 8) & 0xFFu);
                *rgb++ = static_cast<unsigned char>((pixel >> 16) & 0xFFu);
                *alpha++ = static_cast<unsigned char>(pixel >> 24);
            }
            // Added in the model's order, so an item's image index means the same in both lists.
            list->Add(wxBitmap(image));
        }
        // The tree owns the list from here and deletes the one it held.
        m_Tree->AssignImageList(list);
    }

    // Builds the whole wx tree anew from the model. Handles survive this, but wx ids do not, so
    // ids taken from m_Ids must not be kept across a call.
    void ShowItems()
    {
        m_Tree->DeleteAllItems();
        // One slot more than the item count, so that a handle can be used directly as the index;
        // slot 0 belongs to the root and stays invalid.
        m_Ids.assign(Model()->GetCount() + 1, wxTreeItemId());
        const wxTreeItemId root = m_Tree->AddRoot(wxString());
        Add(root, pfDesktopTreeCtrl::ROOT);
        // Deleting the wx items lost their selection, so it is set again from the model.
        ShowSelection();
    }

    void ShowSelection()
    {
        const pfDesktopTreeCtrl* model = Model();
        // The multiple form adds to what is selected, so old selections must go first; in the
        // single form SelectItem replaces the old one.
        if (model->IsMultiple())
            m_Tree->UnselectAll();
        for (pfDesktopTreeCtrl::Item item : model->GetSelections())
            if (item < m_Ids.size() && m_Ids[item].IsOk())
            {
                m_Tree->SelectItem(m_Ids[item], true);
                // Scrolls to the item and opens its parents where needed.
                m_Tree->EnsureVisible(m_Ids[item]);
            }
        // An empty selection never enters the loop, so the single form has to drop its old item
        // here.
        if (!model->IsMultiple() && model->GetSelections().empty() && m_Tree->GetSelection().IsOk())
            m_Tree->Unselect();
    }

    wxTreeCtrl* m_Tree;
    std::vector<wxTreeItemId> m_Ids;
};

bool HoldsWithoutCase(const std::string& text, const std::string& part)
{
    // The cast matters: std::tolower is undefined for negative values, which bytes above 127 would
    // be where char is signed. Case is folded byte by byte, and an empty part is found in any
    // text.
    const auto lower = [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); };
    std::string a(text), b(part);
    std::transform(a.begin(), a.end(), a.begin(), lower);
    std::transform(b.begin(), b.end(), b.begin(), lower);
    return a.find(b) != std::string::npos;
}

} // namespace

// m_Items starts with the root as node 0, so the first inserted item gets handle 1. Realise is
// called after the members are set, and in this constructor, where virtual calls already reach
// this class's MakeView.
pfDesktopTreeCtrl::pfDesktopTreeCtrl(pfDesktopWindow* parent, int32_t id, bool multiple)
    : pfDesktopWindow(parent, id), m_Multiple(multiple), m_Items(1)
{
    Realise();
}

pfDesktopView* pfDesktopTreeCtrl::MakeView(pfDesktopView* parentView)
{
    // The hidden root makes its children look like the top level; wxTR_LINES_AT_ROOT gives these
    // lines and buttons of their own.
    long style = wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxBORDER_SUNKEN;
    if (m_Multiple)
        style |= wxTR_MULTIPLE;
    return new pfDesktopTreeCtrlView(
        this, new wxTreeCtrl(parentView->GetWxWindow(), wxID_ANY, wxDefaultPosition, wxDefaultSize, style));
}

void pfDesktopTreeCtrl::SetImageList(const pfDesktopImageList& images)
{
    // An equal list is skipped, which spares the view a rebuild.
    if (images == m_Images)
        return;
    m_Images = images;
    Changed(ChangeImages);
}

void pfDesktopTreeCtrl::SetMultiple(bool multiple)
{
    if (multiple == m_Multiple)
        return;
    m_Multiple = multiple;
    if (!m_Multiple && m_Selection.size() > 1)
        m_Selection.resize(1);
    Changed(ChangeStyle);
}

pfDesktopTreeCtrl::Item pfDesktopTreeCtrl::InsertItem(Item parent, const std::string& text, int32_t image,
                                                      int32_t selectedImage)
{
    if (parent != ROOT && !IsItem(parent))
        return ROOT;
    Node node;
    node.m_Text = text;
    node.m_Image = image;
    node.m_SelectedImage = selectedImage;
    node.m_Parent = parent;
    m_Items.push_back(std::move(node));
    // The handle is the node's index. The parent is looked up again by index after push_back,
    // because growing the vector may move the nodes and would break a reference taken earlier.
    const Item item = Item(m_Items.size() - 1);
    m_Items[parent].m_Children.push_back(item);
    Changed(ChangeItems);
    return item;
}

void pfDesktopTreeCtrl::DeleteAllItems()
{
    // Only a fresh root remains, so numbering starts again at 1 and an old handle may later name a
    // different item.
    m_Items.assign(1, Node());
    m_Selection.clear();
    Changed(ChangeItems);
}

void pfDesktopTreeCtrl::SortChildren(Item parent)
{
    if (parent != ROOT && !IsItem(parent))
        return;
    std::vector<Item>& children = m_Items[parent].m_Children;
    // Only the list of handles is reordered; the nodes stay in place, so handles remain valid.
    // Items with equal text keep their order.
    std::stable_sort(children.begin(), children.end(),
                     [this](Item a, Item b) { return m_Items[a].m_Text < m_Items[b].m_Text; });
    Changed(ChangeItems);
}

std::string pfDesktopTreeCtrl::GetItemText(Item item) const
{
    return IsItem(item) ? m_Items[item].m_Text : std::string();
}

pfDesktopTreeCtrl::Item pfDesktopTreeCtrl::GetParentItem(Item item) const
{
    return IsItem(item) ? m_Items[item].m_Parent : ROOT;
}

const std::vector<pfDesktopTreeCtrl::Item>& pfDesktopTreeCtrl::GetChildren(Item parent) const
{
    static const std::vector<Item> s_None;
    // ROOT is allowed separately because IsItem refuses it. The result refers into m_Items, so it
    // must not be held across InsertItem or DeleteAllItems.
    return parent == ROOT || IsItem(parent) ? m_Items[parent].m_Children : s_None;
}

int32_t pfDesktopTreeCtrl::GetImage(Item item) const
{
    return IsItem(item) ? m_Items[item].m_Image : -1;
}

int32_t pfDesktopTreeCtrl::GetSelectedImage(Item item) const
{
    return IsItem(item) ? m_Items[item].m_SelectedImage : -1;
}

bool pfDesktopTreeCtrl::SetItemImage(Item item, int32_t image, int32_t selectedImage)
{
    if (!IsItem(item))
        return false;
    Node& node = m_Items[item];
    // Unchanged images count as success but cause no rebuild.
    if (node.m_Image == image && node.m_SelectedImage == selectedImage)
        return true;
    node.m_Image = image;
    node.m_SelectedImage = selectedImage;
    Changed(ChangeItems);
    return true;
}

bool pfDesktopTreeCtrl::IsExpanded(Item item) const
{
    return IsItem(item) && m_Items[item].m_Expanded;
}

void pfDesktopTreeCtrl::Expand(Item item, bool expanded)
{
    if (!IsItem(item))
        return;
    m_Items[item].m_Expanded = expanded;
    Changed(ChangeItems);
}

bool pfDesktopTreeCtrl::IsSelected(Item item) const
{
    return std::find(m_Selection.begin(), m_Selection.end(), item) != m_Selection.end();
}

bool pfDesktopTreeCtrl::SelectItem(Item item)
{
    if (item != ROOT && !IsItem(item))
        return false;
    // ROOT becomes an empty list, which clears the selection.
    StoreSelection(item != ROOT ? std::vector<Item>{item} : std::vector<Item>{});
    Changed(ChangeSelection);
    return true;
}

bool pfDesktopTreeCtrl::SetSelected(Item item, bool selected)
{
    if (!m_Multiple || !IsItem(item))
        return false;
    const auto at = std::find(m_Selection.begin(), m_Selection.end(), item);
    // An item already selected is not added twice, and it keeps its place in the order.
    if (selected && at == m_Selection.end())
        m_Selection.push_back(item);
    if (!selected && at != m_Selection.end())
        m_Selection.erase(at);
    Changed(ChangeSelection);
    return true;
}

// Lists each item before its own children and leaves out the item it starts from. If 1 and 2 are
// at the top and 3 is under 1, the order is 1, 3, 2.
void pfDesktopTreeCtrl::Walk(Item item, std::vector<Item>& order) const
{
    for (Item child : m_Items[item].m_Children)
    {
        order.push_back(child);
        Walk(child, order);
    }
}

pfDesktopTreeCtrl::Item pfDesktopTreeCtrl::FindItem(const std::string& text, Item start) const
{
    std::vector<Item> order;
    Walk(ROOT, order);
    // A start that is not in the order, ROOT included, leaves this at 0, so the search begins at
    // the first item.
    size_t first = 0;
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == start)
            first = i;
    for (size_t n = 0; n < order.size(); ++n)
    {
        // With the order 1, 3, 2 and start 3, the items tried are 3, 2, 1. An empty tree never
        // gets here, so there is no division by zero.
        const Item item = order[(first + n) % order.size()];
        if (HoldsWithoutCase(m_Items[item].m_Text, text))
            return item;
    }
    return ROOT;
}

// Replaces the selection, dropping handles that are no item and repeats; the single form stops at
// the first valid one, so 0, 4, 6 leaves 4. The argument must not be m_Selection itself, as
// returned by GetSelections, because it is cleared before being read.
void pfDesktopTreeCtrl::StoreSelection(const std::vector<Item>& items)
{
    m_Selection.clear();
    for (Item item : items)
    {
        if (!IsItem(item) || IsSelected(item))
            continue;
        m_Selection.push_back(item);
        if (!m_Multiple)
            break;
    }
}

void pfDesktopTreeCtrl::Choose(const std::vector<Item>& items)
{
    if (!IsEnabled())
        return;
    StoreSelection(items);
    // Unlike ViewChose, this has to bring the view up to date, since the choice did not come from
    // it.
    Changed(ChangeSelection);
    if (m_SelectionHandler)
        m_SelectionHandler(*this);
}

void pfDesktopTreeCtrl::DoubleClick(Item item)
{
    if (!IsEnabled())
        return;
    ViewDoubleClick(item);
}

// No change is announced because the view already shows this selection; only the handler is told.
void pfDesktopTreeCtrl::ViewChose(const std::vector<Item>& items)
{
    StoreSelection(items);
    if (m_SelectionHandler)
        m_SelectionHandler(*this);
}

void pfDesktopTreeCtrl::ViewDoubleClick(Item item)
{
    if (m_DoubleClickHandler)
        m_DoubleClickHandler(*this, item);
}
