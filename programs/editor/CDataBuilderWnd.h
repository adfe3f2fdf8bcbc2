// CDataBuilderWnd: the "Data Builder" dialog (174): check boxes, progress and the timer-driven build.
#pragma once

#include "CDataBuilderJobs.h"
#include "qkString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CDataBuilderEngine;
class pfDesktopFrame;
struct pfDesktopTemplate;

// Pre-builds the texture caches: the jobs load every item of the checked categories once per checked quality,
// one item per tick of timer 1 (2 ms), so that the loaders write each quality's cache. The check boxes keep
// their states in the editor's profile. DoModal shows the dialog's window and calls OnInitDialog, OnStart
// (button 1), OnTimer and OnDestroy as its controls and timer ask; tests call them, and Tick, directly too.
class CDataBuilderWnd
{
public:
    enum : uint32_t
    {
        IDD = 174,
        IDOK = 1,
        IDCANCEL = 2,
        IDC_PROGRESS = 1015,
        IDC_COUNT = 1205,
        IDC_ITEM = 1206,
        IDC_HIGH = 1039,
        IDC_MEDIUM = 1040,
        IDC_LOW = 1041,
        kTimerId = 1,
        kTimerPeriodMs = 2,
    };

    // A check box, its profile section (category or quality) and value name.
    struct CheckBox
    {
        uint32_t m_Id;
        const char* m_Text;
        bool m_Quality;
        const char* m_Value;
    };
    static const std::vector<CheckBox>& GetCheckBoxes();
    // The profile sections under the editor's key (spelt so in the profile).
    static const char* const s_CategorySection;
    static const char* const s_QualitySection;

    // The engine calls the jobs make (the real engine when null).
    explicit CDataBuilderWnd(CDataBuilderEngine* engine = nullptr);
    ~CDataBuilderWnd();
    CDataBuilderWnd(const CDataBuilderWnd&) = delete;
    CDataBuilderWnd& operator=(const CDataBuilderWnd&) = delete;

    // The dialog's controls: "Start", "Cancel", the progress bar, the two status texts, the three qualities and
    // the eleven categories.
    static const pfDesktopTemplate& GetTemplate();
    // The dialog's window, owned by the owner, shown until the build ends or Cancel or the close box ends it;
    // the desktop's loop runs meanwhile (headless, it ends once nothing is left to do and no build runs). IDOK
    // when the build ran to its end, else IDCANCEL. The check boxes' states are saved as the window goes.
    int32_t DoModal(pfDesktopFrame* owner);
    // The window while DoModal runs, else null.
    pfDesktopFrame* GetWindow() const { return m_Window; }

    // "Waiting..." and "Click Start.", every check box from its profile value.
    void OnInitDialog();
    // Six more jobs, their items counted, the progress started over and timer 1 started.
    void OnStart();
    // Timer 1: one tick; at the end the timer stops and the dialog ends with IDOK. False for another timer.
    bool OnTimer(uint32_t timer);
    // Every check box's state to its profile value.
    void OnDestroy();
    // One item of the first job that has one, at every checked quality; false when nothing was left.
    bool Tick();
    // The hidden batch mode ("demo_unused"): the window is never shown, so no check box is read and the six jobs
    // list nothing; their items counted, each job (the demo batch pass last) steps once at the low quality, then
    // the texture manager is emptied and the banks flushed.
    void RunBatchPass();
    // Cancel: the dialog ends with IDCANCEL.
    void OnCancel() { End(IDCANCEL); }

    bool IsChecked(uint32_t id) const;
    void SetChecked(uint32_t id, bool checked);
    // The progress in 32 bits (the bar's own range is 16 bits).
    uint32_t GetPosition() const { return m_Position; }
    uint32_t GetTotal() const { return m_Total; }
    const qkString& GetText(uint32_t id) const;
    bool IsTimerRunning() const { return m_TimerRunning; }
    bool IsEnded() const { return m_Result != 0; }
    int32_t GetResult() const { return m_Result; }
    size_t GetJobCount() const { return m_Jobs.size(); }

private:
    void End(int32_t result);
    // The window's controls shown as the dialog's state stands.
    void ShowState();

    std::unique_ptr<CDataBuilderEngine> m_OwnEngine;
    CDataBuilderEngine* m_Engine;
    CDataBuilderContext m_Context;
    std::vector<std::shared_ptr<CDataBuilderJob>> m_Jobs;
    std::map<uint32_t, bool> m_Checked;
    std::map<uint32_t, qkString> m_Texts;
    uint32_t m_Position = 0;
    uint32_t m_Total = 0;
    bool m_TimerRunning = false;
    int32_t m_Result = 0;
    pfDesktopFrame* m_Window = nullptr;
};
