// CWindowPositions: reading windowsusers.ini and moving the windows it names.
#include "CWindowPositions.h"

#include "pfDesktopWindow.h"
#include "qkINI.h"

#include <algorithm>

namespace {

// Of a window's title bar this much stays on the screen, so that a person can still take it.
const int32_t kKeptOnScreen = 32;

} // namespace

bool CWindowPositions::Load(const char* fileName)
{
    qkINI ini;
    if (!ini.Load(qkString(fileName), true, false))
        return false;
    for (uint32_t i = 0; i < ini.GetSectionCount(); ++i)
    {
        const qkString& name = ini.GetSectionName(i);
        Rect rect;
        rect.m_X = ini.GetInt(name.c_str(), "x", 0);
        rect.m_Y = ini.GetInt(name.c_str(), "y", 0);
        rect.m_W = ini.GetInt(name.c_str(), "w", 0);
        rect.m_H = ini.GetInt(name.c_str(), "h", 0);
        m_Rects[name.c_str()] = rect;
    }
    return true;
}

void CWindowPositions::SetScreen(int32_t width, int32_t height)
{
    m_ScreenWidth = std::max(width, kKeptOnScreen);
    m_ScreenHeight = std::max(height, kKeptOnScreen);
}

bool CWindowPositions::Find(const std::string& name, Rect& rect) const
{
    const auto found = m_Rects.find(name);
    if (found == m_Rects.end())
        return false;
    rect = found->second;
    return true;
}

pfDesktopWindow* CWindowPositions::FindWindow(const std::string& name) const
{
    const auto found = m_Windows.find(name);
    return found != m_Windows.end() ? found->second : nullptr;
}

void CWindowPositions::Attach(pfDesktopWindow* window, const std::string& name)
{
    m_Windows[name] = window;
    Rect rect;
    if (window == nullptr || !Find(name, rect))
        return;
    // Negative, huge or missing values keep the window where a person can reach it.
    const pfDesktopRect& place = window->GetRect();
    const int32_t width = std::max(place.m_Width, 0);
    const int32_t x =
        std::clamp(rect.m_X, kKeptOnScreen - std::max(width, kKeptOnScreen), m_ScreenWidth - kKeptOnScreen);
    const int32_t y = std::clamp(rect.m_Y, 0, m_ScreenHeight - kKeptOnScreen);
    window->Move(x, y, place.m_Width, place.m_Height);
}
