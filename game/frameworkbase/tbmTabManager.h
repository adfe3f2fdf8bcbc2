// tbmTabManager: the controllers window beside the main window: its pages, its place, users.ini.
#pragma once

#include "tbmRolloutManager.h"

#include <cstdint>
#include <vector>

class pfDesktopLabel;
class pfDesktopFrame;
class pfDesktopTabControl;

// The controllers window of a windowed run: a tool window with a tab control whose pages are rollout
// managers, in the order of their names, and a text line below it. Its place is kept in users.ini
// [WINDOW_CONTROLLER] from one run to the next (read when the window is made, written when it goes). The
// window is a desktop window: shown by wx on a display, a model alone headless. Nothing of it exists in full
// screen: every operation returns at once then.
class tbmTabManager
{
public:
    enum : int32_t
    {
        DefaultWidth = 240,
        CaptionHeight = 20,
        TextLineHeight = 14,
        // The height of the row of tabs above the pages.
        TabStripHeight = 24,
        WindowId = 105,
        TabControlId = 1000,
        TextLineId = 1010,
    };

    // The program-wide manager, null before tbmCreate and after tbmDestroy.
    static tbmTabManager* Get();

    // Adds a page with its tab (how pages come to exist is the caller's choice); the existing page of the name
    // otherwise. The first page becomes the current one.
    tbmRolloutManager* AddPage(const char* name);
    // Removes the page of the name with its tab and its rollouts; false when no page has it.
    bool RemovePage(const char* name);
    // The page whose name matches: an empty name matches an empty or missing name, others ignore case.
    tbmRolloutManager* FindPage(const char* name) const;
    uint32_t GetPageCount() const { return uint32_t(m_Pages.size()); }
    // The page of the tab at the position, or null.
    tbmRolloutManager* FindPageAt(uint32_t index) const;
    // The current tab (-1 without pages) and its page; the program makes a tab current (its page shows).
    int32_t GetActiveTab() const;
    tbmRolloutManager* GetActivePage() const;
    bool SelectPage(uint32_t index);

    pfDesktopFrame* GetFrame() const { return m_Frame; }
    pfDesktopTabControl* GetTabControl() const { return m_TabControl; }
    pfDesktopLabel* GetTextLine() const { return m_TextLine; }
    bool IsVisible() const;

    // The desktop's work area, where the window goes when users.ini does not place it (the display's own by
    // default, or the screen's without one).
    static void SetWorkArea(int32_t left, int32_t top, int32_t right, int32_t bottom);

private:
    friend void tbmCreate();
    friend void tbmDestroy();
    tbmTabManager();
    ~tbmTabManager();
    tbmTabManager(const tbmTabManager&) = delete;
    tbmTabManager& operator=(const tbmTabManager&) = delete;
    void PlaceWindow();
    void PlaceControls(int32_t width, int32_t height);
    void ShowCurrentPage();
    void SavePlace() const;

    pfDesktopFrame* m_Frame = nullptr;
    pfDesktopTabControl* m_TabControl = nullptr;
    pfDesktopLabel* m_TextLine = nullptr;
    // The pages in the order of their tabs.
    std::vector<tbmRolloutManager*> m_Pages;
};

// Creates the window and the empty page map (placed from users.ini or at the work area's right edge).
void tbmCreate();
// Writes the window's place into users.ini and destroys the pages, the map and the window.
void tbmDestroy();
// 0 shows without activating, 1 hides, 2 toggles; whether the window was visible before.
int tbmShowWindow(int mode);
// The page of the tab at the index (the tab's record), or null.
tbmRolloutManager* tbmGetTabRecord(int index);
// Adds a rollout to the page of the name; the rollout's dialog, or null when no page matches (or in full
// screen, or when the rollout has no dialog).
pfDesktopPanel* AddRollout(const char* page, const char* title, uint32_t templateId, tbmDialogProc procedure,
                           void* userObject);
