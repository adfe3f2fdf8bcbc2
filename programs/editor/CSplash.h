// CSplash: the splash window (dialog 137) that shows the editor's picture, the loading progress and its notices.
#pragma once

#include <atomic>
#include <cstdint>

class pfDesktopFrame;
class pfDesktopProgressBar;
struct pfDesktopTemplate;

// The desktop draws from one thread, so the splash lives on the main thread: it is made before the engine
// starts, each percentage the loading shows paints its bar at once, and its 150 ms timer does the same from
// the framework's last value whenever the desktop's loop runs. The main thread asks it to close through the
// close flag; it goes on its next message (a progress step or a timer tick). A close asked for before the
// splash exists is kept, and the splash then closes as soon as it is made.
class CSplash
{
public:
    enum : int32_t
    {
        IDD = 137,
        IDB_SPLASH = 139,
        IDC_PROGRESS = 1015,
        IDC_DESCRIPTION = 1016,
        IDC_NOTICE = 1017,
        IDC_RIGHTS = 1018,
        IDC_TITLE = 1019,
        IDC_PICTURE = 1020,
        TIMER_PROGRESS = 0,
        TIMER_PERIOD_MS = 150,
    };

    CSplash();
    ~CSplash();
    CSplash(const CSplash&) = delete;
    CSplash& operator=(const CSplash&) = delete;

    static const pfDesktopTemplate& GetTemplate();
    // The program-wide splash: null before it is made and after it went.
    static CSplash* Get();
    // The main thread's request: sets the splash's close flag, or keeps the request for a splash made later.
    static void RequestClose();
    // Forgets a kept request (a test's start).
    static void ResetCloseRequest();

    // Range 0 to 100, position 0, the progress timer, the three texts.
    void OnInitDialog();
    // The timer's tick: the bar at the framework's last loading value.
    void OnTimer(uint32_t timerId);
    // One loading percentage: the bar painted at it.
    void OnProgress(int percent);
    bool IsClosing() const { return m_Close.load() != 0; }

    pfDesktopFrame& GetWindow() const { return *m_Window; }
    pfDesktopProgressBar& GetProgress() const { return *m_Progress; }

private:
    // Before each message: when the close flag is set, the splash window goes and the splash object with it
    // (after the handler that saw the flag has returned).
    bool CloseIfAsked();

    std::atomic<uint8_t> m_Close{0};
    bool m_Closing = false;
    pfDesktopFrame* m_Window = nullptr;
    pfDesktopProgressBar* m_Progress = nullptr;
};

// Makes the splash, shows it and gives it the loading progress; 0. The name stays that of the splash's
// routine, which the desktop now runs on the main thread.
int SplashThread(void* argument);
