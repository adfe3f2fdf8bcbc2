// CDataBuilderWnd: the data builder's check boxes, profile values, progress and ticks.
#include "CDataBuilderWnd.h"

#include "CDataBuilderEngine.h"
#include "CVarnholmEditorApp.h"
#include "pfRegistry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

const char* const CDataBuilderWnd::s_CategorySection = "Software\\Quellbrook\\VarnholmEdtitor\\DataBuiler";
const char* const CDataBuilderWnd::s_QualitySection = "Software\\Quellbrook\\VarnholmEdtitor\\DataBuiler\\Quality";

namespace {

// The profile key of a section of the editor's profile.
pfRegKey SectionKey(bool quality)
{
    return pfRegKey((std::string(CVarnholmEditorApp::GetProfileKey()) + "\\" +
                     (quality ? CDataBuilderWnd::s_QualitySection : CDataBuilderWnd::s_CategorySection))
                        .c_str());
}

} // namespace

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
    if (m_Engine == nullptr)
    {
        m_OwnEngine = std::make_unique<CDataBuilderEngine>();
        m_Engine = m_OwnEngine.get();
    }
    m_Context.m_Engine = m_Engine;
    m_Context.m_IsChecked = [this](uint32_t id) { return IsChecked(id); };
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
        uint32_t size = sizeof(text) - 1;
        uint32_t type = pfREG_NONE;
        const bool read = pfRegQueryUSValue(SectionKey(box.m_Quality), box.m_Value, &type, text, &size, false, nullptr,
                                            0) == pfREG_OK;
        m_Checked[box.m_Id] = read && std::strtol(text, nullptr, 10) == 1;
    }
}

void CDataBuilderWnd::OnStart()
{
    std::vector<std::shared_ptr<CDataBuilderJob>> jobs = CDataBuilderJob::MakeJobs(m_Context);
    for (const std::shared_ptr<CDataBuilderJob>& job : jobs)
        m_Jobs.push_back(job);
    uint64_t total = 0;
    for (const std::shared_ptr<CDataBuilderJob>& job : jobs)
        total += job->Count();
    // Pressing Start again adds the new jobs' items; the progress starts over with them.
    m_Total = uint32_t(total);
    m_Position = 0;
    m_TimerRunning = true;
}

bool CDataBuilderWnd::Tick()
{
    if (m_Position < m_Total)
        ++m_Position;
    char text[48];
    std::snprintf(text, sizeof(text), "%05u / %05u", m_Position, m_Total);
    m_Texts[IDC_COUNT] = text;
    std::vector<int32_t> qualities;
    for (const uint32_t id : {uint32_t(IDC_HIGH), uint32_t(IDC_MEDIUM), uint32_t(IDC_LOW)})
        if (IsChecked(id))
            qualities.push_back(int32_t(id - IDC_HIGH));
    if (qualities.empty())
        return false;
    for (const std::shared_ptr<CDataBuilderJob>& job : m_Jobs)
    {
        bool more = false;
        for (size_t i = 0; i < qualities.size(); ++i)
        {
            m_Engine->PushTextureQuality(qualities[i]);
            job->SetQuality(qualities[i]);
            more = job->Step(i + 1 == qualities.size());
            m_Engine->ResetTextures();
            m_Engine->FlushBanks();
            m_Engine->PopTextureQuality();
        }
        if (more)
            return true;
    }
    return false;
}

bool CDataBuilderWnd::OnTimer(uint32_t timer)
{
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
    static const qkString empty;
    const auto found = m_Texts.find(id);
    return found != m_Texts.end() ? found->second : empty;
}

void CDataBuilderWnd::End(int32_t result)
{
    m_TimerRunning = false;
    m_Result = result;
}
