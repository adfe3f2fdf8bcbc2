// qseDesktopHost: the script editor's windows on the desktop layer: its frame, lists, status bar and text control.
#pragma once

#include "qseEditorHost.h"

#include <cstdint>

class pfDesktopFrame;
class pfDesktopListView;
class pfDesktopStatusBar;
class pfDesktopTextControl;
class pfDesktopWindow;
struct pfDesktopKey;

// Shows the editor's models in desktop windows (wx on a display, the desktop's headless form elsewhere) and
// turns what a person does in them into the editor's messages. After every event it mirrors the models into
// the windows. While a script is stopped, the break loop's wait runs the desktop's nested loop, which ends as
// soon as a message reached the editor; each pass of it also serves the program's own windows (the window
// layer's messages), whose step keys and quit go to the editor.
class qseDesktopHost : public qseEditorHost
{
public:
    // The frame's owner, kept above it (null for none).
    explicit qseDesktopHost(pfDesktopFrame* owner = nullptr) : m_Owner(owner) {}
    ~qseDesktopHost() override;

    bool CreateWindow(qseMain& editor) override;
    void DestroyWindow(qseMain& editor) override;
    void Changed(qseMain& editor) override;
    void PostQuit() override;
    qseRect GetWindowPlace(const qseMain& editor) override;
    void PlaceWindow(qseMain& editor, const qseRect& place) override;
    bool AskOpenPath(const char* folder, qkString& path) override;
    bool AskSavePath(const char* folder, qkString& path) override;
    bool WaitMessage(qseMain& editor) override;
    void SetClipboard(const char* text) override;
    qkString GetClipboard() override;

    // Mirrors the editor's models into the windows.
    void Sync();

    pfDesktopFrame* GetFrame() const { return m_Frame; }
    pfDesktopListView* GetList(uint32_t list) const { return list < 8 ? m_Lists[list] : nullptr; }
    pfDesktopStatusBar* GetStatusBar() const { return m_StatusBar; }
    pfDesktopTextControl* GetTextControl() const { return m_Text; }

private:
    bool OnKey(pfDesktopWindow& window, const pfDesktopKey& key, int target);
    // One pass over the window layer's messages while a script is stopped.
    void ServeWindows();
    void Post(const struct qseMessage& message);
    bool IsEditorWindow(const pfDesktopWindow& window) const;
    // What a person changed in the text control and its caret, taken into the editor's text.
    void PullText();
    void SyncText();
    bool AskPath(const char* folder, qkString& path, bool save);

    pfDesktopFrame* m_Owner = nullptr;
    qseMain* m_Editor = nullptr;
    pfDesktopFrame* m_Frame = nullptr;
    pfDesktopListView* m_Lists[8] = {};
    uint64_t m_ListRevisions[8] = {};
    pfDesktopStatusBar* m_StatusBar = nullptr;
    pfDesktopTextControl* m_Text = nullptr;
    uint64_t m_TextRevision = UINT64_MAX;
    bool m_Syncing = false;
    // Messages posted to the editor so far: a pass over the window layer stops once one reached it.
    uint64_t m_Posted = 0;
    // The window layer's quit seen while stopped, posted again with its code when the break loop leaves.
    bool m_WindowQuit = false;
    int32_t m_WindowQuitCode = 0;
};
