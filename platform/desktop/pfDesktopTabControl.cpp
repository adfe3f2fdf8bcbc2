// pfDesktopTabControl: the tab control's model and its wx notebook.
#include "pfDesktopTabControl.h"

#include "pfDesktopView.h"
#include "pfDesktopWxView.h"

#include <wx/notebook.h>
#include <wx/panel.h>

namespace {

// A notebook whose pages are the pages' own views; a tab without a page (or whose page has no view) shows an
// empty panel of the notebook's own.
class pfDesktopTabControlView final : public pfDesktopWxView
{
public:
    pfDesktopTabControlView(pfDesktopTabControl* model, wxNotebook* book) : pfDesktopWxView(model, book), m_Book(book)
    {
        BindInput(book);
        book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& event) {
            event.Skip();
            if (m_Model != nullptr && !m_Applying && event.GetEventObject() == m_Book)
                Tabs()->ViewSelChanging();
        });
        book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
            event.Skip();
            if (m_Model != nullptr && !m_Applying && event.GetEventObject() == m_Book)
                Tabs()->ViewSelected(event.GetSelection());
        });
        m_Applying = true;
        for (size_t i = 0; i < model->GetTabCount(); ++i)
            Insert(i);
        ShowSelection();
        m_Applying = false;
        ApplyCommon();
    }

    bool ShowOwnChange(uint32_t what, int32_t first, int32_t) override
    {
        switch (what)
        {
        case pfDesktopTabControl::ChangeTabInserted:
            Insert(static_cast<size_t>(first));
            ShowSelection();
            break;
        case pfDesktopTabControl::ChangeTabDeleted:
            Remove(static_cast<size_t>(first));
            break;
        case pfDesktopTabControl::ChangeTabText:
            if (static_cast<size_t>(first) < m_Book->GetPageCount())
                m_Book->SetPageText(static_cast<size_t>(first),
                                    pfDesktopToWx(Tabs()->GetTabText(static_cast<size_t>(first))));
            break;
        case pfDesktopTabControl::ChangeSelection:
            ShowSelection();
            break;
        case pfDesktopTabControl::ChangeAllTabsGone:
            while (m_Book->GetPageCount() > 0)
                Remove(m_Book->GetPageCount() - 1);
            break;
        default:
            return false;
        }
        return true;
    }

private:
    pfDesktopTabControl* Tabs() const { return static_cast<pfDesktopTabControl*>(m_Model); }

    void Insert(size_t index)
    {
        pfDesktopWindow* page = Tabs()->GetTabPage(index);
        wxWindow* window = page != nullptr && page->GetView() != nullptr ? page->GetView()->GetWxWindow() : nullptr;
        const bool own = window == nullptr;
        if (own)
            window = new wxPanel(m_Book, wxID_ANY);
        m_Book->InsertPage(index, window, pfDesktopToWx(Tabs()->GetTabText(index)), false);
        m_Own.insert(m_Own.begin() + static_cast<std::ptrdiff_t>(index), own);
    }

    // The page's own view goes with its model; only the notebook's empty panels are deleted here.
    void Remove(size_t index)
    {
        if (index >= m_Book->GetPageCount() || index >= m_Own.size())
            return;
        if (m_Own[index])
            m_Book->DeletePage(index);
        else
            m_Book->RemovePage(index);
        m_Own.erase(m_Own.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void ShowSelection()
    {
        const int32_t selection = Tabs()->GetSelection();
        if (selection >= 0 && static_cast<size_t>(selection) < m_Book->GetPageCount() &&
            m_Book->GetSelection() != selection)
            m_Book->ChangeSelection(static_cast<size_t>(selection));
    }

    wxNotebook* m_Book;
    std::vector<bool> m_Own;
};

} // namespace

pfDesktopTabControl::pfDesktopTabControl(pfDesktopWindow* parent, int32_t id) : pfDesktopWindow(parent, id)
{
    Realise();
}

pfDesktopTabControl::~pfDesktopTabControl()
{
    // The notebook lets go of the pages before they (children of this window) are deleted.
    Changed(ChangeAllTabsGone);
    m_Tabs.clear();
}

pfDesktopView* pfDesktopTabControl::MakeView(pfDesktopView* parentView)
{
    return new pfDesktopTabControlView(this, new wxNotebook(parentView->GetWxWindow(), wxID_ANY));
}

int32_t pfDesktopTabControl::InsertTab(int32_t index, const std::string& text, pfDesktopWindow* page, intptr_t data)
{
    if (page != nullptr && page->GetParent() != this)
        return -1;
    if (index < 0 || static_cast<size_t>(index) > m_Tabs.size())
        index = static_cast<int32_t>(m_Tabs.size());
    m_Tabs.insert(m_Tabs.begin() + index, Tab{text, page, data});
    if (m_Selection < 0)
        m_Selection = 0;
    else if (index <= m_Selection)
        ++m_Selection;
    Changed(ChangeTabInserted, index);
    return index;
}

bool pfDesktopTabControl::DeleteTab(size_t index)
{
    if (index >= m_Tabs.size())
        return false;
    Changed(ChangeTabDeleted, static_cast<int32_t>(index));
    pfDesktopWindow* page = m_Tabs[index].m_Page;
    m_Tabs.erase(m_Tabs.begin() + static_cast<std::ptrdiff_t>(index));
    const int32_t at = static_cast<int32_t>(index);
    if (m_Tabs.empty())
        m_Selection = -1;
    else if (at < m_Selection || m_Selection >= static_cast<int32_t>(m_Tabs.size()))
        --m_Selection;
    Changed(ChangeSelection);
    delete page;
    return true;
}

std::string pfDesktopTabControl::GetTabText(size_t index) const
{
    return index < m_Tabs.size() ? m_Tabs[index].m_Text : std::string();
}

bool pfDesktopTabControl::SetTabText(size_t index, const std::string& text)
{
    if (index >= m_Tabs.size())
        return false;
    m_Tabs[index].m_Text = text;
    Changed(ChangeTabText, static_cast<int32_t>(index));
    return true;
}

intptr_t pfDesktopTabControl::GetTabData(size_t index) const
{
    return index < m_Tabs.size() ? m_Tabs[index].m_Data : 0;
}

pfDesktopWindow* pfDesktopTabControl::GetTabPage(size_t index) const
{
    return index < m_Tabs.size() ? m_Tabs[index].m_Page : nullptr;
}

int32_t pfDesktopTabControl::FindTab(intptr_t data) const
{
    for (size_t i = 0; i < m_Tabs.size(); ++i)
        if (m_Tabs[i].m_Data == data)
            return static_cast<int32_t>(i);
    return -1;
}

bool pfDesktopTabControl::Select(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Tabs.size())
        return false;
    m_Selection = index;
    Changed(ChangeSelection);
    return true;
}

bool pfDesktopTabControl::ClickTab(size_t index)
{
    if (!IsEnabled() || index >= m_Tabs.size() || static_cast<int32_t>(index) == m_Selection)
        return false;
    Notified(Notify::SelChanging, m_Selection);
    m_Selection = static_cast<int32_t>(index);
    Changed(ChangeSelection);
    Notified(Notify::SelChange, m_Selection);
    return true;
}

void pfDesktopTabControl::ViewSelChanging()
{
    Notified(Notify::SelChanging, m_Selection);
}

void pfDesktopTabControl::ViewSelected(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Tabs.size() || index == m_Selection)
        return;
    m_Selection = index;
    Notified(Notify::SelChange, index);
}

void pfDesktopTabControl::Notified(Notify what, int32_t tab)
{
    if (m_NotifyHandler)
        m_NotifyHandler(*this, what, tab);
}
