// tbmTabManager: creation, placement, pages and the users.ini record of the controllers window.
#include "tbmTabManager.h"

#include "fwkFrameWnd.h"
#include "pfDesktopFrame.h"
#include "pfDesktopLabel.h"
#include "pfDesktopPanel.h"
#include "pfDesktopTabControl.h"
#include "pfDesktopWorkArea.h"
#include "pfDiskPath.h"
#include "pfDisplayMode.h"
#include "pfFile.h"
#include "qkINI.h"
#include "qkIniEditable.h"
#include "qkReportError.h"

#include <cstdio>
#include <strings.h>

namespace {

// Keeps the single controllers window of a windowed run: a frame holding a tab control and a text
// line, with one rollout manager per tab. The free functions at the end are the entry points for
// the rest of the program and work on the one shared manager, which tbmCreate makes and tbmDestroy
// deletes. The page list and the tabs are kept in the same name order, and each tab carries its
// manager's pointer as its data, which leads from a tab back to its page. The window's place is
// read from users.ini after construction and written back before destruction.
tbmTabManager* s_Manager = nullptr;
// Left, top, right and bottom, as corners rather than a size.
int32_t s_WorkArea[4] = {0, 0, 0, 0};
bool s_WorkAreaSet = false;

const char* const s_UsersIni = "users.ini";

// A folder of that name does not count as the file.
bool Exists(const char* name)
{
    pfFileInfo info;
    return pfGetFileInfo(name, &info) && !info.m_IsFolder;
}

// A place users.ini gives is taken when the window it makes can hold its controls; a file edited by hand (or
// a section missing, which reads as zeros) otherwise leaves the window where a first run puts it.
bool IsUsablePlace(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    // The 64-bit type keeps the differences from overflowing, whatever 32-bit numbers the file
    // holds.
    const int64_t width = right - left;
    const int64_t height = bottom - top;
    // This comes to 50, exactly what PlaceControls takes off the height before sizing the tab
    // control, so the smallest accepted height, 51, leaves it one pixel.
    const int64_t least = tbmTabManager::CaptionHeight + tbmTabManager::TextLineHeight + 16;
    const int64_t most = 1 << 15;
    return width > 0 && width <= most && height > least && height <= most && left > -most && left < most &&
           top > -most && top < most;
}

} // namespace

tbmTabManager::tbmTabManager()
{
    m_Frame = new pfDesktopFrame(nullptr, WindowId);
    m_Frame->SetText("controllers");
    m_TabControl = new pfDesktopTabControl(m_Frame, TabControlId);
    m_TextLine = new pfDesktopLabel(m_Frame, TextLineId);
    m_TabControl->SetNotifyHandler([](pfDesktopTabControl& tabs, pfDesktopTabControl::Notify what, int32_t tab) {
        // Changing hides the page of the tab that is still current; the change shows the new one.
        if (pfDesktopWindow* page = tabs.GetTabPage(size_t(tab)))
            page->Show(what == pfDesktopTabControl::Notify::SelChange);
    });
    // Set after the three windows exist, because PlaceControls uses the tab control and the text
    // line.
    m_Frame->SetSizeHandler([this](pfDesktopFrame&, int32_t width, int32_t height) { PlaceControls(width, height); });
}

tbmTabManager::~tbmTabManager()
{
    // The size handler captures this object, so it is detached before the windows are torn down.
    m_Frame->SetSizeHandler(nullptr);
    m_TabControl->SetNotifyHandler(nullptr);
    // The window takes the pages' windows with it; the managers only arranged them.
    delete m_Frame;
    // The managers outlive the frame, so the destroy handlers of their page windows still have a
    // live manager to clear.
    for (tbmRolloutManager* page : m_Pages)
        delete page;
}

tbmTabManager* tbmTabManager::Get()
{
    return s_Manager;
}

// Read when the window is placed, so it has to be called before tbmCreate to have an effect.
void tbmTabManager::SetWorkArea(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    s_WorkArea[0] = left;
    s_WorkArea[1] = top;
    s_WorkArea[2] = right;
    s_WorkArea[3] = bottom;
    s_WorkAreaSet = true;
}

// The name is looked up first, so no two pages have names that differ just in case. A null name
// counts as the empty one.
tbmRolloutManager* tbmTabManager::AddPage(const char* name)
{
    if (tbmRolloutManager* page = FindPage(name))
        return page;
    const char* key = name != nullptr ? name : "";
    uint32_t at = 0;
    // Finds the first page whose name does not sort before the new one, ignoring case: adding
    // "fog" to "Camera" and "Lights" gives position 1. The same position serves the list and the
    // tabs, which keeps them in step.
    while (at < m_Pages.size() && strcasecmp(m_Pages[at]->GetName().c_str(), key) < 0)
        ++at;
    const pfDesktopRect& tabs = m_TabControl->GetRect();
    auto* window = new pfDesktopPanel(m_TabControl, 0);
    // The page fills the tab control below the row of tabs: a control of 240 by 400 gives a page
    // of 240 by 376 at y 24.
    window->Move(0, TabStripHeight, tabs.m_Width, tabs.m_Height - TabStripHeight);
    auto* page = new tbmRolloutManager(qkString(key), window, tabs.m_Width, tabs.m_Height - TabStripHeight);
    m_Pages.insert(m_Pages.begin() + at, page);
    m_TabControl->InsertTab(int32_t(at), key, window, reinterpret_cast<intptr_t>(page));
    // The insertion can shift the positions of other tabs, so each page's visibility is set again
    // from the selection.
    ShowCurrentPage();
    return page;
}

bool tbmTabManager::RemovePage(const char* name)
{
    tbmRolloutManager* page = FindPage(name);
    if (page == nullptr)
        return false;
    const int32_t tab = m_TabControl->FindTab(reinterpret_cast<intptr_t>(page));
    // The tab goes before the manager: the page window deleted with it calls its destroy handler,
    // which writes into the manager.
    if (tab >= 0)
        m_TabControl->DeleteTab(size_t(tab));
    for (auto it = m_Pages.begin(); it != m_Pages.end(); ++it)
        if (*it == page)
        {
            m_Pages.erase(it);
            break;
        }
    delete page;
    ShowCurrentPage();
    return true;
}

tbmRolloutManager* tbmTabManager::FindPage(const char* name) const
{
    const char* wanted = name != nullptr ? name : "";
    for (tbmRolloutManager* page : m_Pages)
        if (strcasecmp(page->GetName().c_str(), wanted) == 0)
            return page;
    return nullptr;
}

tbmRolloutManager* tbmTabManager::FindPageAt(uint32_t index) const
{
    return index < m_Pages.size() ? m_Pages[index] : nullptr;
}

int32_t tbmTabManager::GetActiveTab() const
{
    return m_TabControl->GetSelection();
}

tbmRolloutManager* tbmTabManager::GetActivePage() const
{
    const int32_t tab = m_TabControl->GetSelection();
    // Without a selection the index is -1, which must not reach the conversion to an unsigned
    // position.
    return tab >= 0 ? reinterpret_cast<tbmRolloutManager*>(m_TabControl->GetTabData(size_t(tab))) : nullptr;
}

bool tbmTabManager::SelectPage(uint32_t index)
{
    if (!m_TabControl->Select(int32_t(index)))
        return false;
    // The pages' visibility is brought in line here directly rather than left to the notify
    // handler.
    ShowCurrentPage();
    return true;
}

bool tbmTabManager::IsVisible() const
{
    return m_Frame->IsShown();
}

// Shows the selected tab's page and hides the others; with a selection of -1 it hides them all.
void tbmTabManager::ShowCurrentPage()
{
    const int32_t current = m_TabControl->GetSelection();
    for (size_t i = 0; i < m_TabControl->GetTabCount(); ++i)
        if (pfDesktopWindow* page = m_TabControl->GetTabPage(i))
            page->Show(int32_t(i) == current);
}

// Tries the place in users.ini first, then the area given to SetWorkArea, then the desktop's work
// area, and last the whole screen. The fallback uses the full height at the right edge: an area
// from 0, 0 to 1920, 1040 puts the window at 1680 to 1920 across and 0 to 1040 down.
void tbmTabManager::PlaceWindow()
{
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    bool placed = false;
    if (Exists(s_UsersIni))
    {
        qkINI users;
        users.Load(s_UsersIni, false, false);
        // A missing entry reads as 0; with all four missing the width is 0 and the place is
        // refused.
        left = users.GetInt("WINDOW_CONTROLLER", "Left", 0);
        top = users.GetInt("WINDOW_CONTROLLER", "Top", 0);
        right = users.GetInt("WINDOW_CONTROLLER", "Right", 0);
        bottom = users.GetInt("WINDOW_CONTROLLER", "Bottom", 0);
        placed = IsUsablePlace(left, top, right, bottom);
    }
    if (!placed)
    {
        pfDesktopRect area;
        if (s_WorkAreaSet)
            area = {s_WorkArea[0], s_WorkArea[1], s_WorkArea[2] - s_WorkArea[0], s_WorkArea[3] - s_WorkArea[1]};
        else if (!pfDesktopGetWorkArea(area))
            area = {0, 0, pfGetScreenWidth(), pfGetScreenHeight()};
        right = area.m_X + area.m_Width;
        left = right - DefaultWidth;
        top = area.m_Y;
        bottom = area.m_Y + area.m_Height;
    }
    // The size handler places the controls for the new size.
    m_Frame->Move(int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top));
    // Called here as well, so the controls are in place even if the move does not run the size
    // handler.
    PlaceControls(m_Frame->GetRect().m_Width, m_Frame->GetRect().m_Height);
}

// Lays the window out from the bottom up, with the height counting the caption. For a height of
// 400 the text line starts at 358, the tab control is 350 high and each page gets 326.
void tbmTabManager::PlaceControls(int32_t width, int32_t height)
{
    const int32_t h = height - (CaptionHeight + TextLineHeight + 8);
    m_TextLine->Move(10, h, width - 20, TextLineHeight);
    m_TabControl->Move(0, 0, width, h - 8);
    const pfDesktopRect& tabs = m_TabControl->GetRect();
    for (size_t i = 0; i < m_TabControl->GetTabCount(); ++i)
        if (pfDesktopWindow* window = m_TabControl->GetTabPage(i))
            window->Move(0, TabStripHeight, tabs.m_Width, tabs.m_Height - TabStripHeight);
    // Moving the page windows does not tell the managers their new size, which they need for
    // widths and scrolling.
    for (tbmRolloutManager* page : m_Pages)
        page->SetPageSize(tabs.m_Width, tabs.m_Height - TabStripHeight);
}

// Stores corners, which PlaceWindow turns back into a size: x 1680 with a width of 240 is written
// as Left 1680 and Right 1920. A missing file is written whole with this one section; an existing
// one is loaded, changed and saved.
void tbmTabManager::SavePlace() const
{
    const pfDesktopRect& rect = m_Frame->GetRect();
    const int left = rect.m_X, top = rect.m_Y, right = rect.m_X + rect.m_Width, bottom = rect.m_Y + rect.m_Height;
    if (!Exists(s_UsersIni))
    {
        // Four numbers of up to 11 characters bring the text to 101 at most, well within the
        // buffer.
        char text[256];
        std::snprintf(text, sizeof text, "[WINDOW_CONTROLLER]\nLeft = %d \nTop = %d \nRight = %d \nBottom = %d\n", left,
                      top, right, bottom);
        std::FILE* file = std::fopen(s_UsersIni, "wt");
        if (file == nullptr)
        {
            qkREPORT(qkERR_FILE_WRITE, "[tbmTabManager] cannot write %s", pfDisplayPath(s_UsersIni).c_str());
            return;
        }
        const bool written = std::fputs(text, file) >= 0;
        // The close comes first in the condition so that it also happens after a failed write. Its
        // own result counts too, because buffered text may reach the disk only then.
        if (std::fclose(file) != 0 || !written)
            qkREPORT(qkERR_FILE_WRITE, "[tbmTabManager] cannot write %s", pfDisplayPath(s_UsersIni).c_str());
        return;
    }
    qkIniEditable users;
    users.Load(s_UsersIni, true, false);
    users.SetInt("WINDOW_CONTROLLER", "Left", left);
    users.SetInt("WINDOW_CONTROLLER", "Top", top);
    users.SetInt("WINDOW_CONTROLLER", "Right", right);
    users.SetInt("WINDOW_CONTROLLER", "Bottom", bottom);
    users.Save(true);
    pfDeleteFile("users.ini.bak");
}

void tbmCreate()
{
    // A second call keeps the existing window and its pages.
    if (fwkFrameWnd::IsFullScreen() || s_Manager != nullptr)
        return;
    s_Manager = new tbmTabManager();
    s_Manager->PlaceWindow();
}

// Does not ask about full screen, so a window made earlier is still saved and destroyed after a
// change of mode.
void tbmDestroy()
{
    if (s_Manager == nullptr)
        return;
    // The place is read from the frame, so it must be saved before the manager deletes it.
    s_Manager->SavePlace();
    delete s_Manager;
    s_Manager = nullptr;
}

// Any mode other than 0, 1 or 2 changes nothing and just reports whether the window is visible.
// The result is the state before the call: toggling a hidden window shows it and returns 0.
int tbmShowWindow(int mode)
{
    if (fwkFrameWnd::IsFullScreen() || s_Manager == nullptr)
        return 0;
    pfDesktopFrame* frame = s_Manager->GetFrame();
    const bool before = frame->IsShown();
    if (mode == 0)
        frame->Show(true);
    else if (mode == 1)
        frame->Show(false);
    else if (mode == 2)
        frame->Show(!before);
    return before ? 1 : 0;
}

tbmRolloutManager* tbmGetTabRecord(int index)
{
    if (fwkFrameWnd::IsFullScreen() || s_Manager == nullptr || index < 0)
        return nullptr;
    return reinterpret_cast<tbmRolloutManager*>(s_Manager->GetTabControl()->GetTabData(size_t(index)));
}

// Does not create a page: it must have been added with AddPage before. A null result does not
// always mean that nothing was added, since a rollout whose template is not registered still
// appears with its title.
pfDesktopPanel* AddRollout(const char* page, const char* title, uint32_t templateId, tbmDialogProc procedure,
                           void* userObject)
{
    if (fwkFrameWnd::IsFullScreen() || s_Manager == nullptr)
        return nullptr;
    tbmRolloutManager* manager = s_Manager->FindPage(page);
    return manager != nullptr ? manager->AddRollout(title, templateId, procedure, userObject) : nullptr;
}
