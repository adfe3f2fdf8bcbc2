// genModuleInfo: the info page's frame rate, the selection's prototypes and values, and its two switches.
#include "genModuleInfo.h"

#include "entBase.h"
#include "entInterfaceHooks.h"
#include "genCameraModule.h"
#include "genGeneralController.h"
#include "genInfoPage.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopLabel.h"
#include "pfDesktopPanel.h"
#include "proPrototype.h"
#include "qgEngineDx.h"
#include "tbmTabManager.h"

#include <cmath>
#include <cstdio>

genModuleInfo* genModuleInfo::s_Instance = nullptr;

namespace {

template <class T> T* Control(pfDesktopPanel* page, int32_t id)
{
    return page != nullptr ? dynamic_cast<T*>(page->FindChild(id)) : nullptr;
}

void SetText(pfDesktopPanel* page, int32_t id, const char* text)
{
    if (pfDesktopWindow* control = page != nullptr ? page->FindChild(id) : nullptr)
        control->SetText(text);
}

// The controls that "Show info" enables.
constexpr int32_t s_ObjectControls[] = {genINFO_DRAW_SELECTION, genINFO_WIREFRAME, genINFO_DISTANCE, genINFO_VALUES,
                                        genINFO_MOTION,         genINFO_STATE,     genINFO_PROTOTYPE};

} // namespace

genModuleInfo::genModuleInfo(wdControllerBase* controller) : wdModuleBase(controller) {}

genModuleInfo::~genModuleInfo()
{
    DetachPage();
    if (s_Instance == this)
        s_Instance = nullptr;
}

void genModuleInfo::DetachPage()
{
    // The page outlives the module (the controllers window deletes it later): it forgets the module.
    if (m_Page != nullptr)
    {
        m_Page->SetDestroyHandler(nullptr);
        m_Page->SetUserData(nullptr);
    }
    m_Page = nullptr;
}

wdModuleBase* genModuleInfo::Create(wdControllerBase* controller)
{
    return new genModuleInfo(controller);
}

bool genModuleInfo::Ignite(const char*)
{
    wdModuleBase::Ignite("");
    s_Instance = this;
    genRegisterInfoTemplate();
    if (tbmTabManager* tabs = tbmTabManager::Get())
        tabs->AddPage("General");
    AddRollout("General", "Info", genINFO_PAGE, genInfoPageProc, this);
    return true;
}

bool genModuleInfo::Shutdown()
{
    DetachPage();
    m_Selected.clear();
    m_Prototypes.clear();
    m_LastSelection = nullptr;
    if (s_Instance == this)
        s_Instance = nullptr;
    return wdModuleBase::Shutdown();
}

void genModuleInfo::Process()
{
    if (m_Page == nullptr || !m_Page->IsShown())
        return;
    const qgEngineDx* engine = qgEngineDx::Get();
    Advance(engine != nullptr ? engine->GetMillisecondsPerFrame() * 0.001f : 0.0f);
}

void genModuleInfo::Advance(float seconds)
{
    if (std::isfinite(seconds) && seconds > 0.0f)
        m_Seconds += seconds;
    const qgEngineDx* engine = qgEngineDx::Get();
    if (m_Seconds > 1.0f)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%2.1f", engine != nullptr ? double(engine->GetFramesPerSecond()) : 0.0);
        SetText(m_Page, genINFO_FRAME_RATE, text);
        m_DrawCount = engine != nullptr ? engine->GetPrimitiveCount() : 0;
        std::snprintf(text, sizeof(text), "%u", m_DrawCount);
        SetText(m_Page, genINFO_COUNTS, text);
        m_Seconds = 0.0f;
    }
    if (!m_Enabled)
        return;
    for (int32_t id : {int32_t(genINFO_DISTANCE), int32_t(genINFO_VALUES), int32_t(genINFO_MOTION)})
        SetText(m_Page, id, "");
    if (entGetInterfaceHooks().m_GetSelectedEntity() != m_LastSelection)
        RebuildLists();
    Refresh();
}

void genModuleInfo::Enable(bool on)
{
    m_Enabled = on;
    for (int32_t id : s_ObjectControls)
        if (pfDesktopWindow* control = m_Page != nullptr ? m_Page->FindChild(id) : nullptr)
            control->Enable(on);
    if (!on)
    {
        m_ShowBoxes = false;
        SetWireframe(false);
        return;
    }
    const auto* boxes = Control<pfDesktopCheckBox>(m_Page, genINFO_DRAW_SELECTION);
    const auto* wireframe = Control<pfDesktopCheckBox>(m_Page, genINFO_WIREFRAME);
    m_ShowBoxes = boxes != nullptr && boxes->IsChecked();
    SetWireframe(wireframe != nullptr && wireframe->IsChecked());
    m_SelectionIndex = 0;
    RebuildLists();
}

void genModuleInfo::SetWireframe(bool on)
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->SetDebugDraw(on);
}

bool genModuleInfo::IsWireframe()
{
    const qgEngineDx* engine = qgEngineDx::Get();
    return engine != nullptr && engine->IsDebugDraw();
}

void genModuleInfo::SelectPrototype(int32_t index)
{
    m_SelectionIndex = index >= 0 && index < int32_t(m_Prototypes.size()) ? index : -1;
    RebuildLists();
}

void genModuleInfo::RebuildLists()
{
    entBase* selected = entGetInterfaceHooks().m_GetSelectedEntity();
    m_LastSelection = selected;
    m_Selected.clear();
    m_Prototypes.clear();
    if (selected != nullptr && selected->GetPrototype() != nullptr)
    {
        m_Selected.push_back(selected);
        m_Prototypes.push_back(selected->GetPrototype());
    }
    if (m_Prototypes.empty())
        m_SelectionIndex = -1;
    else if (m_SelectionIndex < 0 || m_SelectionIndex >= int32_t(m_Prototypes.size()))
        m_SelectionIndex = 0;
    if (auto* prototypes = Control<pfDesktopComboBox>(m_Page, genINFO_PROTOTYPE))
    {
        prototypes->Clear();
        for (const proPrototype* prototype : m_Prototypes)
            prototypes->AddItem(prototype->GetName().c_str());
        prototypes->SetSelection(m_SelectionIndex);
    }
    // The object's states: its motion slots are not reachable from here yet, so the list stays empty.
    if (auto* states = Control<pfDesktopComboBox>(m_Page, genINFO_STATE))
    {
        states->Clear();
        states->Enable(false);
    }
    Refresh();
}

void genModuleInfo::Refresh()
{
    if (!m_Enabled || m_SelectionIndex < 0 || m_SelectionIndex >= int32_t(m_Selected.size()))
        return;
    const entBase* object = m_Selected[size_t(m_SelectionIndex)];
    const genCameraModule* camera = genGeneralController::GetGenCameraModule();
    if (camera == nullptr)
        return;
    const P3f at = object->GetPosition();
    const P3f& eye = camera->GetCurrentCameraPosition();
    const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
    char text[64];
    std::snprintf(text, sizeof(text), "%g", double(std::sqrt(dx * dx + dy * dy + dz * dz)));
    SetText(m_Page, genINFO_DISTANCE, text);
}
