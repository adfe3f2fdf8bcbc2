// wdWorldInstanceBase: registration of the controllers, the broadcasts, and the load and save of a situation.
#include "wdWorldInstanceBase.h"

#include "cLinkTable.h"
#include "fwkGlobalSettings.h"
#include "qkINI.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "wdControllerBase.h"
#include "wdEntityHooks.h"
#include "wdGameModeHooks.h"
#include "wdGeneralHooks.h"
#include "wdMessageCodes.h"
#include "wdOverlayHooks.h"
#include "wdSectorHooks.h"
#include "wdSimulationHooks.h"
#include "wdSituation.h"
#include "wdSoundHooks.h"
#include "wdWorkFolder.h"

#include <algorithm>

namespace {

// Passes the steps of the world's life to the registered controllers by walking one list in
// registration order. The list holds plain pointers, which this class never deletes. A load runs
// m_bLoadSituation over the list, then hands its result and progress to WIBLoadSituation for two
// further passes and the closing steps, while weights looked up by position move the loading bar.
// A save makes two passes between BeginSave and EndSave of the link table. The current world and
// the just-loaded flag are static state shared by all world objects.
wdWorldInstanceBase* s_CurrentWorld = nullptr;
bool s_SituationJustLoaded = false;

const uint32_t s_LoadWeights[] = {2, 26, 1, 1, 3, 3, 3, 2, 1, 2, 2};
const uint32_t s_LinkWeights[] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
const uint32_t s_PostLinkWeights[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};
// Read by the running step, which carries on from the post-link count. With ten controllers the
// load, link and post-link weights add 44, 20 and 10; for a version above 10 the final steps then
// add 0, 4, 8, 6 and 0, so the bar ends at 92.
const uint32_t s_FinalWeights[] = {2, 2, 2, 2, 2, 0, 2, 2, 0, 2, 0, 0, 4, 8, 6, 0};

// An index past the end weighs 0, so controllers beyond the table's length load normally and just
// leave the bar where it is.
template <size_t N> uint32_t Weight(const uint32_t (&table)[N], uint32_t index)
{
    return index < N ? table[index] : 0;
}

} // namespace

wdWorldInstanceBase::wdWorldInstanceBase() = default;

wdWorldInstanceBase::~wdWorldInstanceBase()
{
    // Controllers that outlive the world must not unregister from it later.
    for (wdControllerBase* controller : m_Controllers)
        controller->m_Registered = false;
    m_Controllers.clear();
    // Another world may have become current meanwhile; its pointer must stay.
    if (s_CurrentWorld == this)
        s_CurrentWorld = nullptr;
}

void wdWorldInstanceBase::Ignite()
{
    s_CurrentWorld = this;
    // Without global settings the flag is switched off rather than left as it was.
    qkINI* settings = fwkGetGlobalSettings();
    wdSetShowLoadingTime(settings != nullptr && settings->GetBool("DEBUG_GLOBAL", "ShowLoadingTime", false));
}

void wdWorldInstanceBase::PostIgnite()
{
    for (wdControllerBase* controller : m_Controllers)
        controller->PostIgnite();
    wdGetOverlayHooks().m_GiveWidgetsDefaultHandlers();
    wdGetGeneralHooks().m_SetUpProfiler();
    wdGetSoundHooks().m_SelectSoundTrack(1001);
    wdGetSoundHooks().m_SetSoundPlay(true);
}

void wdWorldInstanceBase::Shutdown()
{
    if (!m_Controllers.empty())
    {
        const int count = static_cast<int>(m_Controllers.size());
        // The blank belongs to the ending: 1 gives "1 controller left", 3 gives "3 controllers
        // left".
        qkREPORT(wdMSG_WARNING, "[wdWorldInstanceBase] controller list not empty (%d controller%sleft)", count,
                 count == 1 ? " " : "s ");
        // The front is read anew on each turn, because a controller's Shutdown can take it off
        // this list, which an iterator held across the call might not survive.
        while (!m_Controllers.empty())
        {
            wdControllerBase* first = m_Controllers.front();
            // The controller unregisters from the current world, which this one must be meanwhile.
            s_CurrentWorld = this;
            // After this call the pointer is at first only compared, not followed; it is used
            // again only when the controller is still at the front of the list.
            first->Shutdown();
            // A controller whose Shutdown does not unregister it would keep this loop going for ever.
            if (!m_Controllers.empty() && m_Controllers.front() == first)
            {
                m_Controllers.pop_front();
                first->m_Registered = false;
            }
        }
    }
    s_CurrentWorld = nullptr;
}

void wdWorldInstanceBase::Process()
{
    for (wdControllerBase* controller : m_Controllers)
        controller->Process();
}

bool wdWorldInstanceBase::PrepareRender()
{
    bool result = true;
    for (wdControllerBase* controller : m_Controllers)
        result = controller->PrepareRender();
    return result;
}

void wdWorldInstanceBase::RenderScene()
{
    for (wdControllerBase* controller : m_Controllers)
        controller->Render();
}

void wdWorldInstanceBase::Reset()
{
    for (wdControllerBase* controller : m_Controllers)
        controller->Reset();
}

bool wdWorldInstanceBase::ArchiveQueryA(qkFileZipDir&)
{
    return false;
}

bool wdWorldInstanceBase::ArchiveQueryB(qkFileZipDir&)
{
    return false;
}

bool wdWorldInstanceBase::ArchiveQueryC(qkFileZipDir&)
{
    return false;
}

bool wdWorldInstanceBase::m_bLoadSituation(qkFileZipDir& archive)
{
    wdGetSectorHooks().m_SetSectorLoading();
    wdGetGameModeHooks().m_PrepareGameModeLoad();
    if (cLinkTable* links = cLinkTable::Get())
        links->Reset();
    // Binding also deletes the folder's files, so it has to come before any controller that may
    // put files there during the load.
    if (wdWorkFolder* folder = wdWorkFolder::Get())
        folder->Bind(&archive);

    bool ok = true;
    float progress = 0.0f;
    uint32_t position = 0;
    for (wdControllerBase* controller : m_Controllers)
    {
        // The call stands left of the &&, so each controller still loads after another has failed;
        // only the combined result turns false.
        ok = controller->m_bLoadSituation(archive) && ok;
        progress += float(GetLoadWeight(position++));
        ShowProgress(progress);
        DrawLoadingStep();
    }
    unsigned step = 0;
    float extra = 0.0f;
    // The link phase runs after a failed load too. It gets ok by reference, so its own failures
    // reach the value returned below.
    WIBLoadSituation(ok, step, progress, extra, archive);

    // The folder lets go of the archive here, because the reference is the caller's and may not
    // outlive this call.
    if (wdWorkFolder* folder = wdWorkFolder::Get())
        folder->Unbind();
    return ok;
}

// Linking is a pass of its own over the whole list, and post-linking starts only after the last
// controller's link call. A controller's post-link step may therefore count on every other
// controller having had its turn at linking. Neither pass stops at a failure.
void wdWorldInstanceBase::WIBLoadSituation(bool& ok, unsigned& step, float& progress, float& extra, qkFileZipDir&)
{
    step = 0;
    for (wdControllerBase* controller : m_Controllers)
    {
        ok = controller->m_bLinkSituation() && ok;
        progress += float(GetLinkWeight(step++));
        ShowProgress(progress);
        DrawLoadingStep();
    }
    step = 0;
    for (wdControllerBase* controller : m_Controllers)
    {
        ok = controller->m_bPostLinkSituation() && ok;
        progress += float(GetPostLinkWeight(step++));
        ShowProgress(progress);
        DrawLoadingStep();
    }
    // With ten controllers step goes from 10 to 11 here, so entry 10 of the final weights is
    // passed over.
    step += 1;
    {
        qkPROBASE_SCOPE("End link");
        // The conversion comes before the entities' post-load pass, so that pass already sees the
        // converted state.
        if (wdGetLoadedVersion() <= 7)
            wdGetEntityHooks().m_ConvertOldEntities();
        for (int i = 0; i < 2; ++i)
        {
            progress += float(GetFinalWeight(step++));
            ShowProgress(progress);
            DrawLoadingStep();
        }
        // These two extra steps also shift the later weight: with ten controllers it is read from
        // entry 15 instead of entry 13.
        if (wdGetLoadedVersion() > 10)
        {
            for (int i = 0; i < 2; ++i)
            {
                progress += float(GetFinalWeight(step++));
                ShowProgress(progress);
                DrawLoadingStep();
            }
        }
        wdGetEntityHooks().m_EntitiesPostLoad();
        // The link table is released only after both link passes and the entities' post-load pass;
        // a step that looks up links must stand above this line.
        if (cLinkTable* links = cLinkTable::Get())
            links->Free();
        wdGetSimulationHooks().m_SetPathFindingLoaded();
        progress += extra;
        ShowProgress(progress);
        wdGetGeneralHooks().m_RefreshGraphicOptions();
        progress += float(GetFinalWeight(step++));
        ShowProgress(progress);
        wdGetGameModeHooks().m_ClearLoadingScreenFlag();
        {
            qkPROBASE_SCOPE("ComputeAllActivitiesCulture");
            wdGetSimulationHooks().m_ComputeAllActivitiesCulture();
        }
        DrawLoadingStep();
        DrawLoadingEnd();
        wdGetSimulationHooks().m_RefreshMapLayers();
        wdGetSimulationHooks().m_FinishCitizenLoad();
    }
    // Set whatever ok says, so a load with failures also counts as just loaded.
    s_SituationJustLoaded = true;
}

bool wdWorldInstanceBase::m_bSaveSituation(qkFileZipDir& archive)
{
    // Identifiers are numbered afresh for every save.
    cLinkTable* links = cLinkTable::Get();
    if (links != nullptr)
        links->BeginSave();
    bool result = true;
    for (wdControllerBase* controller : m_Controllers)
        result = controller->m_bSaveSituation(archive) && result;
    // The late pass starts once every controller has had its main save call, and it has no
    // influence on the returned result.
    for (wdControllerBase* controller : m_Controllers)
        controller->m_bLateSaveSituation(archive);
    // The pointer fetched at the start is used again, so BeginSave and EndSave meet the same
    // table, even when a controller has failed.
    if (links != nullptr)
        links->EndSave();
    return result;
}

void wdWorldInstanceBase::OnFrameMessage(int id, int type, int data)
{
    for (wdControllerBase* controller : m_Controllers)
        controller->OnFrameMessage(id, type, data);
}

void wdWorldInstanceBase::HookD()
{
    for (wdControllerBase* controller : m_Controllers)
        controller->HookD();
}

void wdWorldInstanceBase::HookE()
{
    for (wdControllerBase* controller : m_Controllers)
        controller->HookE();
}

void wdWorldInstanceBase::NotifyGraphicsOptionsChanged(const int32_t* values, uint32_t count)
{
    for (wdControllerBase* controller : m_Controllers)
        controller->OnGraphicsOptionsChanged(values, count);
}

bool wdWorldInstanceBase::AddController(wdControllerBase* controller)
{
    // A controller may stand in the list only once; a second entry would give it every broadcast
    // twice.
    if (std::find(m_Controllers.begin(), m_Controllers.end(), controller) != m_Controllers.end())
    {
        qkREPORT(wdMSG_WARNING, "[wdWorldInstanceBase] controller already registered");
        return false;
    }
    m_Controllers.push_back(controller);
    return true;
}

bool wdWorldInstanceBase::RemoveController(wdControllerBase* controller)
{
    auto found = std::find(m_Controllers.begin(), m_Controllers.end(), controller);
    if (found == m_Controllers.end())
        return false;
    // Only the list entry goes; the controller itself is left alive.
    m_Controllers.erase(found);
    return true;
}

wdWorldInstanceBase* wdWorldInstanceBase::GetCurrent()
{
    return s_CurrentWorld;
}

bool wdWorldInstanceBase::IsSituationJustLoaded()
{
    return s_SituationJustLoaded;
}

void wdWorldInstanceBase::SetSituationJustLoaded(bool loaded)
{
    s_SituationJustLoaded = loaded;
}

// The controller registered second adds 26, a twelfth one adds 0.
uint32_t wdWorldInstanceBase::GetLoadWeight(uint32_t position)
{
    return Weight(s_LoadWeights, position);
}

uint32_t wdWorldInstanceBase::GetLinkWeight(uint32_t position)
{
    return Weight(s_LinkWeights, position);
}

uint32_t wdWorldInstanceBase::GetPostLinkWeight(uint32_t position)
{
    return Weight(s_PostLinkWeights, position);
}

uint32_t wdWorldInstanceBase::GetFinalWeight(uint32_t step)
{
    return Weight(s_FinalWeights, step);
}

void wdWorldInstanceBase::ShowProgress(float progress)
{
    wdGetGameModeHooks().m_ShowLoadingProgress(progress);
}
