// tbmTabManager: creation, placement, pages and the users.ini record of the controllers window.
#include "tbmTabManager.h"

#include "fwkFrameWnd.h"
#include "pfDisplayMode.h"
#include "pfFile.h"
#include "qkINI.h"
#include "qkIniEditable.h"
#include "qkReportError.h"

#include <cstdio>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

namespace {

tbmTabManager* s_Manager = nullptr;
int32_t s_WorkArea[4] = {0, 0, 0, 0};
bool s_WorkAreaSet = false;

const char* const s_UsersIni = "users.ini";

bool Exists(const char* name)
{
    pfFileInfo info;
    return pfGetFileInfo(name, &info) && !info.m_IsFolder;
}

} // namespace

// The pages in name order (the tab order), each with its own rollout manager.
struct tbmTabManager::Pages
{
    std::vector<std::pair<std::string, tbmRolloutManager*>> m_List;
};

tbmTabManager::tbmTabManager() : m_Pages(new Pages()) {}

tbmTabManager::~tbmTabManager()
{
    for (auto& page : m_Pages->m_List)
        delete page.second;
    delete m_Pages;
}

tbmTabManager* tbmTabManager::Get()
{
    return s_Manager;
}

void tbmTabManager::SetWorkArea(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    s_WorkArea[0] = left;
    s_WorkArea[1] = top;
    s_WorkArea[2] = right;
    s_WorkArea[3] = bottom;
    s_WorkAreaSet = true;
}

tbmRolloutManager* tbmTabManager::AddPage(const char* name)
{
    if (tbmRolloutManager* page = FindPage(name))
        return page;
    const std::string key = name != nullptr ? name : "";
    const int32_t width = m_Window.m_TabControl.m_Width;
    const int32_t height = m_Window.m_TabControl.m_Height;
    auto* page = new tbmRolloutManager(qkString(key.c_str()), width, height);
    auto at = m_Pages->m_List.begin();
    while (at != m_Pages->m_List.end() && strcasecmp(at->first.c_str(), key.c_str()) < 0)
        ++at;
    m_Pages->m_List.insert(at, {key, page});
    return page;
}

tbmRolloutManager* tbmTabManager::FindPage(const char* name)
{
    const char* wanted = name != nullptr ? name : "";
    for (auto& page : m_Pages->m_List)
        if (strcasecmp(page.first.c_str(), wanted) == 0)
            return page.second;
    return nullptr;
}

tbmRolloutManager* tbmTabManager::FindPageAt(uint32_t index) const
{
    return index < m_Pages->m_List.size() ? m_Pages->m_List[index].second : nullptr;
}

uint32_t tbmTabManager::GetPageCount() const
{
    return uint32_t(m_Pages->m_List.size());
}

void tbmTabManager::PlaceWindow()
{
    if (Exists(s_UsersIni))
    {
        qkINI users;
        users.Load(s_UsersIni, false, false);
        m_Window.m_Left = users.GetInt("WINDOW_CONTROLLER", "Left", 0);
        m_Window.m_Top = users.GetInt("WINDOW_CONTROLLER", "Top", 0);
        m_Window.m_Right = users.GetInt("WINDOW_CONTROLLER", "Right", 0);
        m_Window.m_Bottom = users.GetInt("WINDOW_CONTROLLER", "Bottom", 0);
    }
    else
    {
        if (!s_WorkAreaSet)
            SetWorkArea(0, 0, pfGetScreenWidth(), pfGetScreenHeight());
        m_Window.m_Right = s_WorkArea[2];
        m_Window.m_Left = s_WorkArea[2] - DefaultWidth;
        m_Window.m_Top = s_WorkArea[1];
        m_Window.m_Bottom = s_WorkArea[3];
    }
    const int32_t height = m_Window.m_Bottom - m_Window.m_Top;
    const int32_t width = m_Window.m_Right - m_Window.m_Left;
    const int32_t h = height - (CaptionHeight + TextLineHeight + 8);
    m_Window.m_TextLine = {10, h, width - 20, TextLineHeight};
    m_Window.m_TabControl = {0, 0, width, h - 8};
}

void tbmTabManager::SavePlace() const
{
    const Window& w = m_Window;
    if (!Exists(s_UsersIni))
    {
        char text[256];
        std::snprintf(text, sizeof text, "[WINDOW_CONTROLLER]\nLeft = %d \nTop = %d \nRight = %d \nBottom = %d\n",
                      int(w.m_Left), int(w.m_Top), int(w.m_Right), int(w.m_Bottom));
        std::FILE* file = std::fopen(s_UsersIni, "wt");
        if (file != nullptr)
        {
            std::fputs(text, file);
            std::fclose(file);
        }
        return;
    }
    qkIniEditable users;
    users.Load(s_UsersIni, true, false);
    users.SetInt("WINDOW_CONTROLLER", "Left", w.m_Left);
    users.SetInt("WINDOW_CONTROLLER", "Top", w.m_Top);
    users.SetInt("WINDOW_CONTROLLER", "Right", w.m_Right);
    users.SetInt("WINDOW_CONTROLLER", "Bottom", w.m_Bottom);
    users.Save(true);
    pfDeleteFile("users.ini.bak");
}

void tbmCreate()
{
    if (fwkFrameWnd::IsFullScreen() || s_Manager != nullptr)
        return;
    s_Manager = new tbmTabManager();
    s_Manager->PlaceWindow();
}

void tbmDestroy()
{
    if (s_Manager == nullptr)
        return;
    s_Manager->SavePlace();
    delete s_Manager;
    s_Manager = nullptr;
}

int tbmShowWindow(int mode)
{
    if (fwkFrameWnd::IsFullScreen() || s_Manager == nullptr)
        return 0;
    tbmTabManager::Window& window = s_Manager->GetWindow();
    const bool before = window.m_Visible;
    if (mode == 0)
        window.m_Visible = true;
    else if (mode == 1)
        window.m_Visible = false;
    else if (mode == 2)
        window.m_Visible = !window.m_Visible;
    return before ? 1 : 0;
}

tbmRolloutManager* tbmGetTabRecord(int index)
{
    if (fwkFrameWnd::IsFullScreen() || s_Manager == nullptr || index < 0 ||
        uint32_t(index) >= s_Manager->GetPageCount())
        return nullptr;
    return s_Manager->FindPageAt(uint32_t(index));
}

tbmRolloutRecord* AddRollout(const char* page, const char* title, uint32_t templateId, void* userObject)
{
    if (fwkFrameWnd::IsFullScreen() || s_Manager == nullptr)
        return nullptr;
    tbmRolloutManager* manager = s_Manager->FindPage(page);
    return manager != nullptr ? manager->AddRollout(title, templateId, userObject) : nullptr;
}
