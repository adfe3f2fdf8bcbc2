// entController: the world controller of the entities and its file "entController.situation".
#include "entController.h"
#include "entBrushLink.h"

#include "CustomizeGraphicsSuperClass.h"
#include "appGameCommandsHooks.h"
#include "appGameCommandsManager.h"
#include "entAnimationManager.h"
#include "entApproachRegistry.h"
#include "entBuilder.h"
#include "entBuildingColorLink.h"
#include "entCarpetLinks.h"
#include "entCitizenLink.h"
#include "entCityHallModule.h"
#include "entCityLink.h"
#include "entCityWorkLink.h"
#include "entClassRegister.h"
#include "entConstructionManager.h"
#include "entDebugCommandLink.h"
#include "entFireLink.h"
#include "entFireParticleLink.h"
#include "entForestModule.h"
#include "entGhostManager.h"
#include "entHelicoHooks.h"
#include "entHelicoModule.h"
#include "entIdRegister.h"
#include "entManager.h"
#include "entMinimapEntities.h"
#include "entMovingPartManager.h"
#include "entParticleHooks.h"
#include "entParticleSystemLink.h"
#include "entPlayerActionModule.h"
#include "entPosing.h"
#include "entPosingHooks.h"
#include "entPosingItems.h"
#include "entPosingRender.h"
#include "entPrototypeQueries.h"
#include "entResourceModule.h"
#include "entRoadQueries.h"
#include "entRuleLink.h"
#include "entSimulationHooks.h"
#include "entSimulationQueries.h"
#include "entStreetSceneLink.h"
#include "entTerrainQueries.h"
#include "entTerritoryLink.h"
#include "entTourismLink.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "lcDataHandlerL.h"
#include "linkParticle.h"
#include "linkParticleLink.h"
#include "ovw2ndViewportHooks.h"
#include "ovwBookmarkHooks.h"
#include "proEntityHooks.h"
#include "proPrototypeController.h"
#include "proPuppetManager.h"
#include "qgEngineDx.h"
#include "qgShadowMapCtrl.h"
#include "qkFileZipDir.h"
#include "qkMem.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamBin.h"
#include "qkUniString.h"
#include "qmMatrix.h"
#include "qoWidgetManager.h"
#include "tcTerrainController.h"
#include "wdEntityHooks.h"
#include "wdGeneralHooks.h"
#include "wdMessageCodes.h"
#include "wdNetworkSession.h"
#include "wdProgramHooks.h"
#include "wdSituation.h"

#include <cmath>
#include <memory>

namespace {

entController* g_entController = nullptr;

// The data versions from which the blocks are present.
constexpr uint32_t s_PrototypeBlockVersion = 35;
constexpr uint32_t s_ConstructionBlockVersion = 2;
constexpr uint32_t s_IdentifierBlockVersion = 26;
constexpr uint32_t s_CityHallStateVersion = 33;
constexpr uint32_t s_PrototypeBlockTag = 100;

// The prototype block: the prototype controller's forest set, or, without that controller, the same layout
// with set 0 (and a read that drops it).
bool SerializePrototypeBlock(qkStreamIO& stream)
{
    proPrototypeController* prototypes = proPrototypeController::Get();
    if (stream.GetMode() != qkSTREAM_MODE_READ)
        return prototypes != nullptr ? prototypes->SaveForestSet(stream) : [&stream] {
            qkSerializeTag tag(stream, s_PrototypeBlockTag);
            int32_t set = 0;
            return stream.Serialize32(&set) == 1;
        }();
    if (prototypes != nullptr)
    {
        prototypes->LoadForestSet(stream);
        return !stream.HasDataError();
    }
    qkSerializeTag tag(stream, s_PrototypeBlockTag);
    int32_t set = 0;
    const bool ok = stream.Serialize32(&set) == 1;
    return tag.CheckSectionTag() && ok && !stream.HasDataError();
}

// The data version the situation was saved with: the version word of the resource module's block, which every
// save of this controller writes; without that block the version of the block read last.
uint32_t SavedDataVersion(qkFileZipDir& archive)
{
    qkString name;
    wdGetSituationBlockName(name, "entResourceModule");
    qkStreamBin block;
    uint8_t bytes[4];
    if (archive.OpenEntry(name.c_str(), block) && block.Read(bytes, 1, 4) == 4)
        return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return wdGetLoadedVersion();
}

// The prototypes' linked particles: a new link, its start at a world position, its return and the release of
// what was returned.
linkParticleLink* TakeLinkedParticle()
{
    linkParticle* particles = linkParticle::Get();
    return particles != nullptr ? particles->NewLink() : nullptr;
}

void StartLinkedParticle(linkParticleLink& link, const qkString& file, const P3f& position, float value, sgNode& group,
                         int32_t withWind, int32_t withGravity)
{
    linkParticle* particles = linkParticle::Get();
    if (particles == nullptr)
        return;
    qmMatrix matrix;
    matrix.SetIdentity();
    float* m = matrix.GetElements();
    m[12] = position.x;
    m[13] = position.y;
    m[14] = position.z;
    particles->Setup(link, file.c_str(), matrix, value, &group, withWind != 0, withGravity != 0);
}

void GiveBackLinkedParticle(linkParticleLink& link)
{
    if (linkParticle* particles = linkParticle::Get())
        particles->PushFinished(&link);
}

void ReleaseLinkedParticles()
{
    if (linkParticle* particles = linkParticle::Get())
        particles->DeleteFinished();
}

void FillEntityPrototypeSlots()
{
    if (entPosingItems* items = entPosingItems::Get())
        items->LoadItems();
    if (entConstructionManager* construction = entConstructionManager::Get())
        construction->LoadResources();
}

bool PickScreenPoint(int32_t x, int32_t y, P3f& out)
{
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr && terrain->PickScreenPoint(x, y, out);
}

bool ProjectToScreen(const P3f& world, int32_t& x, int32_t& y)
{
    const genCameraModule* camera = genCameraModule::Get();
    const qgEngineDx* engine = qgEngineDx::Get();
    float fx = 0.0f, fy = 0.0f;
    if (camera == nullptr || engine == nullptr ||
        !camera->ProjectToScreen(world, float(engine->GetWidth()), float(engine->GetHeight()), fx, fy) ||
        !(std::fabs(fx) < 1.0e9f && std::fabs(fy) < 1.0e9f))
        return false;
    x = int32_t(std::lround(fx));
    y = int32_t(std::lround(fy));
    return true;
}

const char16_t* GetWidgetText(const char* key)
{
    const qoWidgetManager* widgets = qoWidgetManager::Get();
    return widgets != nullptr ? widgets->GetTextTable().GetText(key).c_str() : u"";
}

void ShowFloatingCost(const P3f& point, float cost)
{
    if (entPosing* posing = entPosing::Get())
        posing->GetRenderer()->AddFloatingCost(cost, point);
}

void RenderPlacementGround()
{
    if (entPosing* posing = entPosing::Get())
        posing->GetRenderer()->RenderGround();
}

void ResolveSnapAnchor()
{
    if (entPosing* posing = entPosing::Get())
        posing->CreateSnapAnchor();
}

// A placed, moved or removed object changes the shadows: the sun's map is drawn again at the next frame.
void InvalidateShadows()
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->GetShadowMapCtrl().InvalidateShadows();
    // The graphics options refresh the sun's map at the next frame.
    wdGetGeneralHooks().m_RefreshGraphicOptions();
}

} // namespace

entController::entController()
{
    g_entController = this;
}

entController::~entController()
{
    DeleteObjects();
    if (g_entController == this)
        g_entController = nullptr;
}

entController* entController::Get()
{
    return g_entController;
}

wdControllerBase* entController::Create()
{
    // The world deletes its controllers with delete.
    return new entController;
}

void entController::Register()
{
    wdGetProgramHooks().m_CreateController[wdCTRL_ENTITY] = &entController::Create;
}

bool entController::Ignite(const char* name)
{
    wdControllerBase::Ignite(name);
    m_Manager = qkNEW(qkMEM_CAT_DEFAULT, entManager);
    // Every player action that changes the shared game goes through the game-command manager; one lives as
    // long as the game (the network code, when it comes first, makes its own).
    if (appGameCommandsManager::Get() == nullptr)
        m_Commands = qkNEW(qkMEM_CAT_DEFAULT, appGameCommandsManager);
    m_Classes = qkNEW(qkMEM_CAT_DEFAULT, entClassRegister);
    m_Builder = qkNEW(qkMEM_CAT_DEFAULT, entBuilder);
    m_ForestModule = qkNEW(qkMEM_CAT_DEFAULT, entForestModule, this);
    m_ForestModule->Ignite("");
    m_ResourceModule = qkNEW(qkMEM_CAT_DEFAULT, entResourceModule, this);
    m_ResourceModule->Ignite("");
    m_AnimationManager = qkNEW(qkMEM_CAT_DEFAULT, entAnimationManager);
    m_MovingParts = qkNEW(qkMEM_CAT_DEFAULT, entMovingPartManager);
    m_ApproachRegistry = qkNEW(qkMEM_CAT_DEFAULT, entApproachRegistry);
    m_Particles = qkNEW(qkMEM_CAT_DEFAULT, linkParticle);
    // Placement comes with its own controller work.
    m_PosingItems = qkNEW(qkMEM_CAT_DEFAULT, entPosingItems);
    m_PosingItems->LoadFlags();
    m_Posing = qkNEW(qkMEM_CAT_DEFAULT, entPosing);
    m_Posing->Ignite();
    m_PlayerActionModule = qkNEW(qkMEM_CAT_DEFAULT, entPlayerActionModule, this);
    m_PlayerActionModule->Ignite("");
    m_Construction = qkNEW(qkMEM_CAT_DEFAULT, entConstructionManager);
    m_CityHallModule = qkNEW(qkMEM_CAT_DEFAULT, entCityHallModule, this);
    m_CityHallModule->Ignite("");
    m_HelicoModule = qkNEW(qkMEM_CAT_DEFAULT, entHelicoModule, this);
    m_HelicoModule->Ignite("");

    // The particle nodes', the simulation's, the helicopters' and the game commands' tables are made now, so that
    // the world counts their empty entries with the others.
    entGetParticleHooks();
    entGetSimulationHooks();
    entGetHelicoHooks();
    appGetGameCommandsHooks();
    proEntityHooks& hooks = proGetEntityHooks();
    hooks.m_TakeLinkedParticle = TakeLinkedParticle;
    hooks.m_StartLinkedParticle = StartLinkedParticle;
    entMinimapEntities::Connect();
    hooks.m_GiveBackLinkedParticle = GiveBackLinkedParticle;
    hooks.m_ReleaseLinkedParticles = ReleaseLinkedParticles;
    hooks.m_FillEntityPrototypeSlots = FillEntityPrototypeSlots;
    entFillCarpetLinks();
    entCitizenLink::Fill();
    entBuildingColorLink::Fill();
    entRuleLink::Fill();
    entBrushLink::Fill();
    entFillSimulationQueries();
    entFillPrototypeQueries();
    entFillTerrainQueries();
    entFillRoadQueries();
    entCityLink::Fill();
    entCityWorkLink::Fill();
    entDebugCommandLink::Fill();
    entFireLink::Fill();
    entFireParticleLink::Fill();
    entParticleSystemLink::Fill();
    entTourismLink::Fill();
    entStreetSceneLink::Fill();
    hooks.m_ResolveSnapAnchor = ResolveSnapAnchor;
    // Placement reaches the ground and the texts through services already here.
    entPosingHooks& posing = entGetPosingHooks();
    posing.m_PickScreenPoint = PickScreenPoint;
    posing.m_ProjectToScreen = ProjectToScreen;
    posing.m_GetText = GetWidgetText;
    // The placement preview: the floating cost of a payment, and its decals in the world's ground pass.
    posing.m_ShowFloatingCost = ShowFloatingCost;
    posing.m_InvalidateShadows = InvalidateShadows;
    wdGetEntityHooks().m_UpdatePlacementHighlight = RenderPlacementGround;
    entTerritoryLink::Fill();
    // The second viewport draws its view without the placement preview and the entities' display.
    ovw2ndViewportHooks& second = ovwGet2ndViewportHooks();
    second.m_IsPlacementPreviewShown = [] { return Get() == nullptr || Get()->IsPlacementPreviewShown(); };
    second.m_ShowPlacementPreview = [](bool shown) {
        if (Get() != nullptr)
            Get()->ShowPlacementPreview(shown);
    };
    second.m_IsEntityDisplayOn = [] { return Get() == nullptr || Get()->IsDisplayOn(); };
    second.m_SetEntityDisplay = [](bool on) {
        if (Get() != nullptr)
            Get()->SetDisplay(on);
    };
    // A bookmark button drops the placement under way, as the construction panel's own end of placement does.
    ovwGetBookmarkHooks().m_LeavePlacement = [] {
        if (entPosing* posing = entPosing::Get())
            posing->StopPosing(false, true, true);
    };
    return true;
}

void entController::RegisterEntityClasses()
{
    if (m_Classes != nullptr)
        m_Classes->RegisterAllKinds();
}

bool entController::PostIgnite()
{
    RegisterEntityClasses();
    if (m_Particles != nullptr)
        m_Particles->CreateDefaultGravity();
    if (m_Posing != nullptr)
        m_Posing->PostIgnite();
    return true;
}

void entController::Process()
{
    {
        qkPROBASE_SCOPE("entController Begin");
        // The puppets released by the entities going are destroyed before and after them.
        proPuppetManager* puppets = proPuppetManager::Get();
        if (puppets != nullptr)
            puppets->FlushReleased();
        if (m_Manager != nullptr)
        {
            m_Manager->ProcessDestructions();
            m_Manager->UpdateNextCustomGraphic();
            entManager::EnsureStateHashPart();
        }
        if (puppets != nullptr)
            puppets->FlushReleased();
    }
    {
        // Stages without work of their own.
        qkPROBASE_SCOPE("EntBuilder Process");
    }
    {
        qkPROBASE_SCOPE("AnimationManager Process");
    }
    {
        qkPROBASE_SCOPE("entController Particle/Construction");
        const genModuleChrono* chrono = genModuleChrono::Get();
        const int64_t now = chrono != nullptr ? chrono->GetGameModeTime() : 0;
        const int64_t frame = m_LastPlayTime >= 0 && now >= m_LastPlayTime ? now - m_LastPlayTime : 0;
        m_LastPlayTime = now;
        if (m_Particles != nullptr)
            m_Particles->UpdateAll(static_cast<float>(frame), static_cast<double>(now));
        if (CustomizeGraphicsSuperClass* graphics = CustomizeGraphicsSuperClass::Get())
            graphics->UpdateAnimations(chrono != nullptr ? chrono->GetGameTime() : 0);
        // The sites follow the simulation's step clock, so that they end at the same step on every machine.
        if (m_Construction != nullptr)
            m_Construction->ProcessStepClock(entGetSimulationHooks().m_GetStepTime());
        // In a network game the entities queued for destruction (by a site that ended above, or by a batch that
        // went) go in this frame: left for the next one, they would still stand at the next step on a machine
        // that steps in the next frame and be gone on one that runs another frame first.
        for (int pass = 0; wdIsNetworkSession() && m_Manager != nullptr && pass < MAX_DESTRUCTION_PASSES &&
                           !m_Manager->GetList(entLIST_PENDING_DESTRUCTION).empty();
             ++pass)
            m_Manager->ProcessDestructions();
    }
    {
        qkPROBASE_SCOPE("EntPosing Process");
        if (m_Posing != nullptr)
            m_Posing->Process();
    }
}

void entController::Render()
{
    if (m_Construction != nullptr)
        m_Construction->Render();
    if (m_Posing != nullptr && m_PreviewShown)
        m_Posing->Render();
    if (!m_DisplayOn)
        return;
    if (m_Manager != nullptr)
    {
        m_Manager->DrawAllRecordInfo();
        m_Manager->DrawCitizenLabels();
    }
    if (m_Manager != nullptr && m_Manager->GetGhostManager() != nullptr)
        m_Manager->GetGhostManager()->DrawOutlines();
}

void entController::EntControllerReset()
{
    if (m_Posing != nullptr)
        m_Posing->Reset();
    if (m_CityHallModule != nullptr)
        m_CityHallModule->Reset();
    if (m_ForestModule != nullptr)
        m_ForestModule->Reset();
    if (m_ResourceModule != nullptr)
        m_ResourceModule->Reset();
    if (proPuppetManager* puppets = proPuppetManager::Get())
        puppets->DestroyAll();
    if (m_Manager != nullptr)
        m_Manager->Reset();
    if (m_ApproachRegistry != nullptr)
        m_ApproachRegistry->Reset();
    if (m_HelicoModule != nullptr)
        m_HelicoModule->Reset();
}

void entController::EntControllerLink()
{
    qkPROBASE_SCOPE("entController::EntControllerLink");
    if (m_Manager != nullptr)
    {
        qkPROBASE_SCOPE("entManager::Link");
        m_Manager->Link();
    }
    if (m_ForestModule != nullptr)
        m_ForestModule->m_bLinkSituation();
    if (m_ResourceModule != nullptr)
        m_ResourceModule->m_bLinkSituation();
    if (m_Construction != nullptr)
        m_Construction->Link();
    if (m_CityHallModule != nullptr)
        m_CityHallModule->m_bLinkSituation();
    if (m_HelicoModule != nullptr)
        m_HelicoModule->m_bLinkSituation();
}

bool entController::m_bLinkSituation()
{
    EntControllerLink();
    return true;
}

bool entController::m_bPostLinkSituation()
{
    qkPROBASE_SCOPE("entController::m_bPostLinkSituation");
    // Only the helicopter module takes part.
    return m_HelicoModule == nullptr || m_HelicoModule->m_bPostLinkSituation();
}

bool entController::WriteSituationEntry(qkStreamIO& stream)
{
    const uint32_t version = wdDATA_VERSION;
    bool ok = SerializePrototypeBlock(stream);
    ok = ok && m_Manager != nullptr && m_Manager->Save(stream);
    ok = ok && m_Construction != nullptr && m_Construction->Serialize(stream);
    if (ok && version >= s_IdentifierBlockVersion)
        ok = m_Manager->GetIdRegister()->Serialize(stream);
    if (ok && version >= s_CityHallStateVersion)
        ok = m_CityHallModule != nullptr && m_CityHallModule->SerializeState(stream);
    return ok;
}

bool entController::ReadSituationEntry(qkStreamIO& stream, uint32_t dataVersion)
{
    if (m_Manager == nullptr || m_Construction == nullptr)
        return false;
    stream.Seek(0, 0);
    const uint32_t previous = wdGetLoadedVersion();
    wdSetLoadedVersion(dataVersion);
    bool ok = true;
    if (dataVersion >= s_PrototypeBlockVersion)
        ok = SerializePrototypeBlock(stream);
    if (ok)
    {
        qkPROBASE_SCOPE("EntMgr_load");
        ok = m_Manager->Load(stream) && !stream.HasDataError();
    }
    if (ok)
    {
        qkPROBASE_SCOPE("ConstructionMgr_load");
        if (dataVersion >= s_ConstructionBlockVersion)
            ok = m_Construction->Serialize(stream);
        if (ok && dataVersion >= s_IdentifierBlockVersion)
            ok = m_Manager->GetIdRegister()->Serialize(stream);
    }
    wdSetLoadedVersion(previous);
    if (!ok)
        qkREPORT(qkERR_CORRUPT_DATA, "[entController] the entry %s stopped early or is damaged", ENTRY_NAME);
    return ok;
}

bool entController::m_bLoadSituation(qkFileZipDir& archive)
{
    qkPROBASE_SCOPE("Entity_load");
    if (proPuppetManager* puppets = proPuppetManager::Get())
        puppets->DestroyAll();
    // The loading time is not a frame of the particles: the next one starts from the clock as it is then.
    m_LastPlayTime = -1;
    bool ok = true;
    std::unique_ptr<qkStreamBin> stream(new qkStreamBin);
    if (archive.OpenEntry(ENTRY_NAME, *stream))
    {
        stream->SetMode(qkSTREAM_MODE_READ);
        ok = ReadSituationEntry(*stream, SavedDataVersion(archive));
    }
    stream.reset();
    // The modules are read even when the entry failed, and the load then fails.
    const bool modules = wdControllerBase::m_bLoadSituation(archive);
    return ok && modules;
}

bool entController::m_bSaveSituation(qkFileZipDir& archive)
{
    qkREPORT(wdMSG_INFO, "[entController] Saving...");
    qkStreamBin stream;
    stream.SetMode(qkSTREAM_MODE_WRITE);
    bool ok = WriteSituationEntry(stream);
    if (ok)
    {
        stream.Seek(0, 0);
        ok = archive.AddFile(ENTRY_NAME, stream, stream.GetLength(), false);
    }
    if (!ok)
        qkREPORT(wdMSG_ERROR, "[entController] the entry %s could not be written", ENTRY_NAME);
    // The modules are asked to save even when the entry failed.
    const bool modules = wdControllerBase::m_bSaveSituation(archive);
    return ok && modules;
}

void entController::Shutdown()
{
    entMinimapEntities::Disconnect();
    ovw2ndViewportHooks& second = ovwGet2ndViewportHooks();
    second.m_IsPlacementPreviewShown = nullptr;
    second.m_ShowPlacementPreview = nullptr;
    second.m_IsEntityDisplayOn = nullptr;
    second.m_SetEntityDisplay = nullptr;
    ovwGetBookmarkHooks().m_LeavePlacement = nullptr;
    for (wdModuleBase* module :
         {static_cast<wdModuleBase*>(m_CityHallModule), static_cast<wdModuleBase*>(m_ForestModule),
          static_cast<wdModuleBase*>(m_ResourceModule), static_cast<wdModuleBase*>(m_PlayerActionModule),
          static_cast<wdModuleBase*>(m_HelicoModule)})
        if (module != nullptr)
            module->Shutdown();
    proEntityHooks& hooks = proGetEntityHooks();
    hooks.m_TakeLinkedParticle = nullptr;
    hooks.m_StartLinkedParticle = nullptr;
    hooks.m_GiveBackLinkedParticle = nullptr;
    hooks.m_ReleaseLinkedParticles = nullptr;
    hooks.m_FillEntityPrototypeSlots = nullptr;
    entClearCarpetLinks();
    entCitizenLink::Empty();
    entBuildingColorLink::Empty();
    entRuleLink::Empty();
    entBrushLink::Empty();
    entClearSimulationQueries();
    entClearPrototypeQueries();
    entClearTerrainQueries();
    entClearRoadQueries();
    entCityLink::Empty();
    entCityWorkLink::Empty();
    entDebugCommandLink::Empty();
    entFireLink::Empty();
    entFireParticleLink::Empty();
    entParticleSystemLink::Empty();
    entTourismLink::Empty();
    entStreetSceneLink::Empty();
    hooks.m_ResolveSnapAnchor = nullptr;
    entGetPosingHooks().m_PickScreenPoint = nullptr;
    entTerritoryLink::Empty();
    entGetPosingHooks().m_ProjectToScreen = nullptr;
    entGetPosingHooks().m_GetText = nullptr;
    entGetPosingHooks().m_ShowFloatingCost = nullptr;
    entGetPosingHooks().m_InvalidateShadows = nullptr;
    wdGetEntityHooks().m_UpdatePlacementHighlight = nullptr;
    DeleteObjects();
    wdControllerBase::Shutdown();
}

void entController::DeleteObjects()
{
    auto drop = [](auto*& object) {
        if (object != nullptr)
            qkDELETE(object);
        object = nullptr;
    };
    drop(m_Posing);
    drop(m_CityHallModule);
    drop(m_ForestModule);
    drop(m_ResourceModule);
    drop(m_PlayerActionModule);
    drop(m_HelicoModule);
    drop(m_Manager);
    drop(m_Classes);
    drop(m_PosingItems);
    drop(m_Builder);
    drop(m_Particles);
    drop(m_Construction);
    drop(m_ApproachRegistry);
    drop(m_AnimationManager);
    drop(m_MovingParts);
    drop(m_Commands);
}
