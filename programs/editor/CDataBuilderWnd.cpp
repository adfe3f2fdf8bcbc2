// CDataBuilderWnd: the data builder's check boxes, profile values, progress and ticks.
#include "CDataBuilderWnd.h"

#include "CDataBuilderEngine.h"
#include "CDemoUnusedPass.h"
#include "CVarnholmEditorApp.h"
#include "pfDesktopApp.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopFrame.h"
#include "pfDesktopProgressBar.h"
#include "pfDesktopPushButton.h"
#include "pfDesktopTemplate.h"
#include "pfRegistry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

const char* const CDataBuilderWnd::s_CategorySection = "Software\\Quellbrook\\VarnholmEdtitor\\DataBuiler";
const char* const CDataBuilderWnd::s_QualitySection = "Software\\Quellbrook\\VarnholmEdtitor\\DataBuiler\\Quality";

namespace {

// The profile key of a section of the editor's profile.
pfRegKey SectionKey(bool quality)
{
    // The joined string is a temporary that lives until the key has been constructed, so the
    // pointer passed to pfRegKey is valid for the whole constructor call.
    return pfRegKey((std::string(CVarnholmEditorApp::GetProfileKey()) + "\\" +
                     (quality ? CDataBuilderWnd::s_QualitySection : CDataBuilderWnd::s_CategorySection))
                        .c_str());
}

// Dialog 174, 316 x 163 dialog units: the qualities on the left, the categories in two columns beside them,
// the status texts and the progress bar below, Start and Cancel on the right.
const pfDesktopTemplateItem kItems[] = {
    {CDataBuilderWnd::IDOK, pfDesktopControlKind::PushButton, "Start", {259, 7, 50, 14}, pfDesktopAnchorDefault},
    {CDataBuilderWnd::IDCANCEL, pfDesktopControlKind::PushButton, "Cancel", {259, 24, 50, 14}, pfDesktopAnchorDefault},
    {0, pfDesktopControlKind::GroupBox, "Quality", {7, 7, 70, 62}, pfDesktopAnchorDefault},
    {CDataBuilderWnd::IDC_HIGH, pfDesktopControlKind::CheckBox, "High", {14, 20, 56, 10}, pfDesktopAnchorDefault},
    {CDataBuilderWnd::IDC_MEDIUM, pfDesktopControlKind::CheckBox, "Medium", {14, 35, 56, 10}, pfDesktopAnchorDefault},
    {CDataBuilderWnd::IDC_LOW, pfDesktopControlKind::CheckBox, "Low", {14, 50, 56, 10}, pfDesktopAnchorDefault},
    {0, pfDesktopControlKind::GroupBox, "Categories", {84, 7, 168, 106}, pfDesktopAnchorDefault},
    {1100, pfDesktopControlKind::CheckBox, "Buildings", {91, 20, 72, 10}, pfDesktopAnchorDefault},
    {1207, pfDesktopControlKind::CheckBox, "Bridges", {91, 35, 72, 10}, pfDesktopAnchorDefault},
    {1103, pfDesktopControlKind::CheckBox, "Placeables", {91, 50, 72, 10}, pfDesktopAnchorDefault},
    {1104, pfDesktopControlKind::CheckBox, "Units", {91, 65, 72, 10}, pfDesktopAnchorDefault},
    {1105, pfDesktopControlKind::CheckBox, "Items Anims", {91, 80, 72, 10}, pfDesktopAnchorDefault},
    {1110, pfDesktopControlKind::CheckBox, "Particles", {91, 95, 72, 10}, pfDesktopAnchorDefault},
    {1102, pfDesktopControlKind::CheckBox, "SpeedTree", {168, 20, 80, 10}, pfDesktopAnchorDefault},
    {1106, pfDesktopControlKind::CheckBox, "Terrain", {168, 35, 80, 10}, pfDesktopAnchorDefault},
    {4096, pfDesktopControlKind::CheckBox, "Impostors", {168, 50, 80, 10}, pfDesktopAnchorDefault},
    {1108, pfDesktopControlKind::CheckBox, "Skybox", {168, 65, 80, 10}, pfDesktopAnchorDefault},
    {1109,
     pfDesktopControlKind::CheckBox,
     "Misc. (Lens, Foam, Carpettes...)",
     {168, 80, 80, 20},
     pfDesktopAnchorDefault},
    {CDataBuilderWnd::IDC_COUNT, pfDesktopControlKind::Label, "Status", {7, 118, 100, 9}, pfDesktopAnchorDefault},
    {CDataBuilderWnd::IDC_ITEM, pfDesktopControlKind::Label, "Status", {112, 118, 197, 9}, pfDesktopAnchorDefault},
    {CDataBuilderWnd::IDC_PROGRESS,
     pfDesktopControlKind::ProgressBar,
     nullptr,
     {7, 132, 302, 14},
     pfDesktopAnchorDefault},
};

const pfDesktopTemplate kTemplate = {
    CDataBuilderWnd::IDD, "Data Builder", 316, 163, kItems, sizeof(kItems) / sizeof(kItems[0])};

} // namespace

const pfDesktopTemplate& CDataBuilderWnd::GetTemplate()
{
    return kTemplate;
}

// Runs the whole life of the window: made hidden, filled, its check boxes set from the profile,
// then shown and looped. The build itself advances in the timer handler, one item a tick, so the
// dialog can handle clicks in between. The window is deleted before returning, while the check
// states stay in m_Checked.
int32_t CDataBuilderWnd::DoModal(pfDesktopFrame* owner)
{
    m_Result = 0;
    m_Window = new pfDesktopFrame(owner, IDD);
    m_Window->Show(false);
    pfDesktopFillTemplate(*m_Window, kTemplate);
    m_Window->Move(120, 120, pfDesktopDialogX(kTemplate.m_Width), pfDesktopDialogY(kTemplate.m_Height) + 30);
    OnInitDialog();
    // The handler writes only to m_Checked, which the jobs and Tick read. A category changed
    // during a build has no effect until the next Start, when Count runs again; a quality changed
    // then applies from the next tick.
    for (const CheckBox& box : GetCheckBoxes())
        if (auto* check = dynamic_cast<pfDesktopCheckBox*>(m_Window->FindChild(int32_t(box.m_Id))))
        {
            check->SetChecked(IsChecked(box.m_Id));
            const uint32_t id = box.m_Id;
            check->SetClickHandler([this, id](pfDesktopCheckBox&, bool checked) { SetChecked(id, checked); });
        }
    if (auto* start = dynamic_cast<pfDesktopPushButton*>(m_Window->FindChild(IDOK)))
        start->SetClickHandler([this](pfDesktopPushButton&) {
            OnStart();
            if (auto* bar = dynamic_cast<pfDesktopProgressBar*>(m_Window->FindChild(IDC_PROGRESS)))
            {
                // The bar's own range is 16 bits; the texts count in 32.
                bar->SetRange(0, int32_t(std::min<uint32_t>(std::max<uint32_t>(m_Total, 1u), 0xFFFFu)));
                // The lower limit of 1 keeps the range from being empty when nothing was listed.
                // ShowState caps the position at the same 65535, so with 70000 items the bar is
                // full before the count text reaches its end.
                bar->SetPos(0);
            }
            m_Window->SetTimer(kTimerId, kTimerPeriodMs);
        });
    const auto cancel = [this] {
        OnCancel();
        pfDesktopApp::EndNestedLoop(IDCANCEL);
    };
    if (auto* button = dynamic_cast<pfDesktopPushButton*>(m_Window->FindChild(IDCANCEL)))
        button->SetClickHandler([cancel](pfDesktopPushButton&) { cancel(); });
    m_Window->SetCloseHandler([cancel](pfDesktopFrame&) { cancel(); });
    m_Window->SetTimerHandler([this](pfDesktopWindow& window, uint32_t timer) {
        // OnTimer returns true for the tick that ends the build too, so the last state is drawn
        // before the timer is killed and the loop ended.
        if (!OnTimer(timer))
            return;
        ShowState();
        if (IsEnded())
        {
            window.KillTimer(kTimerId);
            pfDesktopApp::EndNestedLoop(m_Result);
        }
    });
    ShowState();
    m_Window->Show(true);
    // Headless the loop ends by itself once nothing is left to do: while a build runs, its timer is left to do.
    while (!IsEnded())
    {
        // The nested loop may return although the dialog has not ended, so its result decides: a
        // quit leaves at once, and an idle return leaves only if no build is running.
        const int32_t loop = pfDesktopApp::RunNestedLoop();
        if (loop == pfDesktopApp::LoopQuit || pfDesktopApp::IsQuitRequested() ||
            (loop == pfDesktopApp::LoopNothingLeft && !m_TimerRunning))
            break;
    }
    m_Window->KillTimer(kTimerId);
    m_Window->Show(false);
    // The check boxes are saved on every way out, Cancel included.
    OnDestroy();
    delete m_Window;
    m_Window = nullptr;
    // Leaving through the break sets no result, so anything other than IDOK is reported as
    // IDCANCEL.
    const int32_t result = m_Result == IDOK ? int32_t(IDOK) : int32_t(IDCANCEL);
    m_Jobs.clear();
    m_TimerRunning = false;
    return result;
}

void CDataBuilderWnd::ShowState()
{
    // Without a window there is nothing to draw. The texts and counters live in members, so a
    // build can be driven through OnStart and OnTimer with no dialog open.
    if (m_Window == nullptr)
        return;
    for (const uint32_t id : {uint32_t(IDC_COUNT), uint32_t(IDC_ITEM)})
        if (pfDesktopWindow* text = m_Window->FindChild(int32_t(id)))
            text->SetText(GetText(id).c_str());
    if (auto* bar = dynamic_cast<pfDesktopProgressBar*>(m_Window->FindChild(IDC_PROGRESS)))
        bar->SetPos(int32_t(std::min<uint32_t>(m_Position, 0xFFFFu)));
}

// Loading, saving and connecting the boxes all walk this table. A new category needs its id here,
// in the template and in the job that asks for it.
const std::vector<CDataBuilderWnd::CheckBox>& CDataBuilderWnd::GetCheckBoxes()
{
    static const std::vector<CheckBox> boxes = {
        {IDC_HIGH, "High", true, "High"},       {IDC_MEDIUM, "Medium", true, "Medium"},
        {IDC_LOW, "Low", true, "Low"},          {1100, "Buildings", false, "Building"},
        {1207, "Bridges", false, "Bridge"},     {1103, "Placeables", false, "Placeable"},
        {1104, "Units", false, "Unit"},         {1105, "Items Anims", false, "Item"},
        {1110, "Particles", false, "Particle"}, {1102, "SpeedTree", false, "SpeedTree"},
        {1106, "Terrain", false, "Terrain"},    {4096, "Impostors", false, "Impostor"},
        {1108, "Skybox", false, "Skybox"},      {1109, "Misc. (Lens, Foam, Carpettes...)", false, "Misc"},
    };
    return boxes;
}

CDataBuilderWnd::CDataBuilderWnd(CDataBuilderEngine* engine) : m_Engine(engine)
{
    // An engine passed in is only borrowed and must outlive this object; without one, the object
    // makes and owns its own.
    if (m_Engine == nullptr)
    {
        m_OwnEngine = std::make_unique<CDataBuilderEngine>();
        m_Engine = m_OwnEngine.get();
    }
    m_Context.m_Engine = m_Engine;
    m_Context.m_IsChecked = [this](uint32_t id) { return IsChecked(id); };
    // The status only goes into m_Texts here and reaches the screen at the next ShowState, after
    // the tick's loads are done.
    m_Context.m_SetStatus = [this](const qkString& text) { m_Texts[IDC_ITEM] = text; };
}

CDataBuilderWnd::~CDataBuilderWnd() = default;

void CDataBuilderWnd::OnInitDialog()
{
    m_Texts[IDC_COUNT] = "Waiting...";
    m_Texts[IDC_ITEM] = "Click Start.";
    // A value is a 32-bit integer written as its decimal text; absent, 0.
    for (const CheckBox& box : GetCheckBoxes())
    {
        char text[32] = {};
        // One byte is held back from the size so that the zeroed buffer stays terminated for
        // strtol, even if the value fills it.
        uint32_t size = sizeof(text) - 1;
        uint32_t type = pfREG_NONE;
        const bool read = pfRegQueryUSValue(SectionKey(box.m_Quality), box.m_Value, &type, text, &size, false, nullptr,
                                            0) == pfREG_OK;
        // Only a value of exactly 1 checks the box; a failed read, 0 or 2 leaves it clear.
        m_Checked[box.m_Id] = read && std::strtol(text, nullptr, 10) == 1;
    }
}

void CDataBuilderWnd::OnStart()
{
    std::vector<std::shared_ptr<CDataBuilderJob>> jobs = CDataBuilderJob::MakeJobs(m_Context);
    for (const std::shared_ptr<CDataBuilderJob>& job : jobs)
        m_Jobs.push_back(job);
    // Count searches the data folders here, inside the click, so all disk listing is over before
    // the first tick. The total covers only the jobs just made, although m_Jobs may still hold
    // earlier ones.
    uint64_t total = 0;
    for (const std::shared_ptr<CDataBuilderJob>& job : jobs)
        total += job->Count();
    // Pressing Start again adds the new jobs' items; the progress starts over with them.
    m_Total = uint32_t(total);
    m_Position = 0;
    m_TimerRunning = true;
}

// Works outside the timer and leaves m_Jobs and the progress alone. The Low quality is pushed once
// around all the jobs, and each job gets a single Step with last true; textures and banks are
// released once at the end.
void CDataBuilderWnd::RunBatchPass()
{
    std::vector<std::shared_ptr<CDataBuilderJob>> jobs = CDataBuilderJob::MakeJobs(m_Context);
    jobs.push_back(std::make_shared<CDemoUnusedJob>(m_Context));
    for (const std::shared_ptr<CDataBuilderJob>& job : jobs)
        job->Count();
    constexpr int32_t low = 2;
    m_Engine->PushTextureQuality(low);
    for (const std::shared_ptr<CDataBuilderJob>& job : jobs)
    {
        job->SetQuality(low);
        job->Step(true);
    }
    m_Engine->PopTextureQuality();
    m_Engine->ResetTextures();
    m_Engine->FlushBanks();
}

bool CDataBuilderWnd::Tick()
{
    // The build ends on a tick that finds no item, one after the last load, so the position is
    // capped. With 3 items, ticks one to three show 1 to 3, and the fourth returns false and still
    // shows 3.
    if (m_Position < m_Total)
        ++m_Position;
    char text[48];
    std::snprintf(text, sizeof(text), "%05u / %05u", m_Position, m_Total);
    m_Texts[IDC_COUNT] = text;
    std::vector<int32_t> qualities;
    // The quality is the id's distance from IDC_HIGH, so the three ids must stay consecutive in
    // this order to give 0, 1 and 2.
    for (const uint32_t id : {uint32_t(IDC_HIGH), uint32_t(IDC_MEDIUM), uint32_t(IDC_LOW)})
        if (IsChecked(id))
            qualities.push_back(int32_t(id - IDC_HIGH));
    // With no quality checked nothing can be loaded, so the build ends at this tick, and OnTimer
    // reports it as IDOK.
    if (qualities.empty())
        return false;
    for (const std::shared_ptr<CDataBuilderJob>& job : m_Jobs)
    {
        bool more = false;
        for (size_t i = 0; i < qualities.size(); ++i)
        {
            m_Engine->PushTextureQuality(qualities[i]);
            job->SetQuality(qualities[i]);
            // Only the last checked quality removes the item. With High and Low checked, the job
            // steps once at 0 with last false and once at 2 with last true.
            more = job->Step(i + 1 == qualities.size());
            // Emptied after each quality so that the next load of the same name does not find the
            // previous quality's texture still held. The banks are flushed after that, once the
            // textures have let go of their resources.
            m_Engine->ResetTextures();
            m_Engine->FlushBanks();
            m_Engine->PopTextureQuality();
        }
        // The first job that still had an item ends the tick, which makes one tick one item at all
        // checked qualities. Finished jobs answer false and are passed over.
        if (more)
            return true;
    }
    return false;
}

bool CDataBuilderWnd::OnTimer(uint32_t timer)
{
    // False means that the tick was not ours or that no build is running; the caller then redraws
    // nothing.
    if (timer != kTimerId || !m_TimerRunning)
        return false;
    if (!Tick())
    {
        m_TimerRunning = false;
        End(IDOK);
    }
    return true;
}

void CDataBuilderWnd::OnDestroy()
{
    for (const CheckBox& box : GetCheckBoxes())
    {
        const char* text = IsChecked(box.m_Id) ? "1" : "0";
        // The size of 2 counts the digit and its terminating null.
        pfRegWriteUSValue(SectionKey(box.m_Quality), box.m_Value, pfREG_SZ, text, 2, pfSHREGSET_FORCE_HKCU);
    }
}

bool CDataBuilderWnd::IsChecked(uint32_t id) const
{
    const auto found = m_Checked.find(id);
    return found != m_Checked.end() && found->second;
}

void CDataBuilderWnd::SetChecked(uint32_t id, bool checked)
{
    m_Checked[id] = checked;
}

const qkString& CDataBuilderWnd::GetText(uint32_t id) const
{
    // An id without a text gets this shared empty string, so the returned reference is valid in
    // either case.
    static const qkString empty;
    const auto found = m_Texts.find(id);
    return found != m_Texts.end() ? found->second : empty;
}

void CDataBuilderWnd::End(int32_t result)
{
    // Stops further ticks from doing work, even if the window's timer fires again before it is
    // killed.
    m_TimerRunning = false;
    m_Result = result;
}
