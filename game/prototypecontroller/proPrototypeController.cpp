// proPrototypeController: the world's prototype controller: the prototype modules, the table and the cache.
#include "proPrototypeController.h"

#include "CustomizeGraphicsSuperClass.h"
#include "cVirtualTable.h"
#include "coDebugMenu.h"
#include "fwkGlobalSettings.h"
#include "genModuleChrono.h"
#include "pfDiskPath.h"
#include "pfFile.h"
#include "proDoodadModule.h"
#include "proEntityHooks.h"
#include "proFindPrototype.h"
#include "proGameModeHooks.h"
#include "proGeneralHooks.h"
#include "proModuleBuilding.h"
#include "proModuleTree.h"
#include "proPrototype.h"
#include "proPrototypeCache.h"
#include "proPuppetManager.h"
#include "proPuppetModule.h"
#include "proScenePrototype.h"
#include "proSectorHooks.h"
#include "proSimulationHooks.h"
#include "proTerrainHooks.h"
#include "qkFileSystem.h"
#include "qkINI.h"
#include "qkMem.h"
#include "qkPath.h"
#include "qkProbaseScope.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkVString.h"
#include "simBuilding.h"
#include "simTransmitter.h"
#include "simTransmitterAction.h"
#include "simTransmitterActivity.h"
#include "simTransmitterCulture.h"
#include "simTransmitterJob.h"
#include "stCtrl.h"
#include "stLowDetailShader.h"
#include "wdProgramHooks.h"
#include "wdPrototypeHooks.h"
#include "wdSituation.h"

#include <algorithm>
#include <set>

namespace {

// Points at the controller constructed last and owns nothing. The destructor clears it only when
// it still names the instance that is dying.
proPrototypeController* g_proPrototypeController = nullptr;
// PostIgnite sets this from whether the table got at least one prototype, by cache or by folder,
// and Shutdown clears it.
bool g_proPrototypesLoaded = false;

// The entity classes whose designs become building prototypes and tree prototypes.
constexpr uint32_t kBuildingClasses[] = {1, 2, 3, 10, 11, 13, 26, 27, 28};
// No id stands in both lists, so a class selects one manager at most: 12 goes to the trees, 13 to
// the buildings, and an id in neither list, such as 5, makes the loaders reject the design.
constexpr uint32_t kTreeClasses[] = {7, 8, 12, 17, 21, 23};

// The array is taken by reference so that its length N is deduced; extending a list above needs no
// change here.
template <size_t N> bool IsOneOf(uint32_t id, const uint32_t (&ids)[N])
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// A name resolved through the virtual file table, or the name as written when the table does not know it.
qkString Resolve(const qkString& name)
{
    if (cVirtualTable* table = cVirtualTable::Get())
        if (const qkString* path = table->Find(name))
            return *path;
    return name;
}

// The case-insensitive order of the table: an empty name before every named one.
bool NameBefore(const proPrototype* a, const proPrototype* b)
{
    return a->m_Name < b->m_Name;
}

// Whether a design file path names an XML design file (the INI loaders' prototypes name INI files).
bool IsXmlDesign(const qkString& path)
{
    qkString extension;
    qkGetExtension(extension, path);
    return extension.IsEqual("xml");
}

} // namespace

proPrototypeController::proPrototypeController()
{
    // Published before anything else is set up, so Get() answers from here on, although the
    // modules stay null until Ignite.
    g_proPrototypeController = this;
    FillEvolutionStates();
}

// Can run with or without a Shutdown before it: ClearModules nulls the pointers it deletes, so a
// second pass finds nothing to do. The customization object is deleted only here, since Shutdown
// leaves it alive.
proPrototypeController::~proPrototypeController()
{
    ClearModules();
    if (m_CustomizeGraphics != nullptr)
    {
        // Withdrawn only when it is still the published one, so that an object published by
        // somebody else in the meantime stays in place.
        if (CustomizeGraphicsSuperClass::Get() == m_CustomizeGraphics)
            CustomizeGraphicsSuperClass::Publish(nullptr);
        qkDELETE(m_CustomizeGraphics);
    }
    if (m_TreeController != nullptr)
        qkDELETE(m_TreeController);
    if (g_proPrototypeController == this)
        g_proPrototypeController = nullptr;
}

proPrototypeController* proPrototypeController::Get()
{
    return g_proPrototypeController;
}

wdControllerBase* proPrototypeController::Create()
{
    // The world deletes its controllers with delete.
    return new proPrototypeController;
}

void proPrototypeController::Register()
{
    // Only the function's address is stored; no controller exists until the world calls it.
    wdGetProgramHooks().m_CreateController[wdCTRL_PROTOTYPE] = &proPrototypeController::Create;
}

bool proPrototypeController::ArePrototypesLoaded()
{
    return g_proPrototypesLoaded;
}

void proPrototypeController::FillEvolutionStates()
{
    // Four codes a stage: the normal look, the dilapidated look and the destroyed look.
    for (int32_t stage = 0; stage < 10; ++stage)
    {
        qkString name;
        name.Sprintf("evolution%d", stage);
        // Stage 3, for example, gives 12 for "evolution3", 13 for "evolution3_delabre" and 14 for
        // "evolution3_detruit"; 15, the fourth code of the stage, is given to no name.
        m_EvolutionStates[name] = 4 * stage;
        m_EvolutionStates[name + "_delabre"] = 4 * stage + 1;
        m_EvolutionStates[name + "_detruit"] = 4 * stage + 2;
    }
    // The walls reuse the codes of stage 0 and of the destroyed looks of stages 1 to 3.
    m_EvolutionStates[qkString("evolutionWall")] = 0;
    m_EvolutionStates[qkString("evolutionWall_delabre")] = 1;
    m_EvolutionStates[qkString("evolutionWall_detruit_center")] = 2;
    m_EvolutionStates[qkString("evolutionWall_detruit_left")] = 6;
    m_EvolutionStates[qkString("evolutionWall_detruit_right")] = 10;
    m_EvolutionStates[qkString("evolutionWall_detruit_full")] = 14;
}

// An unknown name returns false and leaves the caller's code as it was, so the caller can preset a
// default.
bool proPrototypeController::GetEvolutionState(const qkString& name, int32_t& code) const
{
    const auto found = m_EvolutionStates.find(name);
    if (found == m_EvolutionStates.end())
        return false;
    code = found->second;
    return true;
}

// Installs the lookup hooks, then builds the modules and the two helper objects. The prototype
// table is not filled here: PostIgnite does that, and it needs the managers the modules bring.
bool proPrototypeController::Ignite(const char* name)
{
    wdControllerBase::Ignite("");
    wdGetPrototypeHooks().m_HasPrototype = [](const char* prototypeName) {
        return proFindPrototype(prototypeName) != nullptr;
    };
    wdGetPrototypeHooks().m_FindPrototype = [](const char* prototypeName) { return proFindPrototype(prototypeName); };
    m_pModuleTree = qkNEW(qkMEM_CAT_DEFAULT, proModuleTree, this);
    m_pModuleBuilding = qkNEW(qkMEM_CAT_DEFAULT, proModuleBuilding, this);
    m_pDoodadModule = qkNEW(qkMEM_CAT_DEFAULT, proDoodadModule, this);
    m_pPuppetModule = qkNEW(qkMEM_CAT_DEFAULT, proPuppetModule, this);
    // The same four objects are held twice, by typed pointer and in this array. The array drives
    // the calls made to every module and the deletion, so a module missing from it would be
    // neither ignited nor freed. ClearModules must reset both.
    m_Modules[0] = m_pModuleTree;
    m_Modules[1] = m_pModuleBuilding;
    m_Modules[2] = m_pDoodadModule;
    m_Modules[3] = m_pPuppetModule;
    // This loop starts only once all four modules exist and are entered, so a module that reaches
    // another through the controller while igniting finds its pointer set.
    for (wdModuleBase* module : m_Modules)
        if (module != nullptr)
            module->Ignite(name);
    // A tree controller may be there already, because SetForestSet creates one on demand; it is
    // kept together with the composite texture it was given.
    if (m_TreeController == nullptr)
        CreateTreeController();
    // This object outlives Shutdown, so a second Ignite finds it, keeps it published and only
    // loads its data again.
    if (m_CustomizeGraphics == nullptr)
    {
        m_CustomizeGraphics = qkNEW(qkMEM_CAT_DEFAULT, CustomizeGraphicsSuperClass);
        CustomizeGraphicsSuperClass::Publish(m_CustomizeGraphics);
    }
    m_CustomizeGraphics->Load();
    return true;
}

// Fills the table from the cache or else from the design folder, then runs the steps of other
// systems that come after the prototypes. The hooks run even when the table stayed empty; only the
// final result tells the caller that nothing was loaded.
bool proPrototypeController::PostIgnite()
{
    qkINI* settings = fwkGetGlobalSettings();
    // Without global settings, or without the "Use" key, the cache is not read. That setting
    // governs reading only: a successful folder load further down writes the cache in either case.
    const bool useCache = settings != nullptr && settings->GetBool(GLOBAL_SECTION, "Use", false);

    m_LoadedFromCache = false;
    if (useCache && qkFileExists(qkString(proPrototypeCache::CACHE_FILE), false))
    {
        // A refused cache leaves the managers unchanged and the table empty, so the folder load
        // below can start as if no cache had been there.
        m_LoadedFromCache = ReadCache(proPrototypeCache::CACHE_FILE);
        // LoadDesignFolder rebuilds the catalogue itself; the cache path does not pass through it
        // and has to ask for the rebuild here.
        if (m_LoadedFromCache)
            proGetGameModeHooks().m_RebuildConstructionCatalogue();
        else
            qkREPORT(qkERR_WARNING, "The prototype cache %s is not used: the design folder %s is read instead",
                     pfDisplayPath(proPrototypeCache::CACHE_FILE).c_str(), pfDisplayPath(DESIGN_FOLDER).c_str());
    }
    if (!m_LoadedFromCache)
        LoadDesignFolder();
    // Has to follow both ways of loading, and comes before the save and the final check, which
    // rely on it.
    g_proPrototypesLoaded = !m_Prototypes.empty();

    if (!wdGetProgramHooks().m_IsWorldEditor())
        if (coDebugMenu* menu = coDebugMenu::Get())
        {
            menu->AddCategory("Prototypes");
            menu->AddCommand("Prototypes", "Reload", &proPrototypeController::ReloadCommand);
        }

    proGetTerrainHooks().m_LoadForestBrushSet();
    proGetEntityHooks().m_ResolveSnapAnchor();
    proGetEntityHooks().m_FillEntityPrototypeSlots();
    proGetSectorHooks().m_ReadCarpetParameters();
    // A cache is written only from a complete folder load: never an empty one over a good one.
    if (!m_LoadedFromCache && g_proPrototypesLoaded)
        SaveCache();
    proGetGameModeHooks().m_RefreshConstructionPanel();
    proGetGeneralHooks().m_ReadLargeBuildings();
    proGetSimulationHooks().m_ResolveCityHallPrototypes();

    if (!g_proPrototypesLoaded)
    {
        qkREPORT(qkERR_FAILED, "No prototype could be loaded: neither the cache %s nor the design folder %s gave one",
                 pfDisplayPath(proPrototypeCache::CACHE_FILE).c_str(), pfDisplayPath(DESIGN_FOLDER).c_str());
        return false;
    }
    return true;
}

void proPrototypeController::ReloadCommand()
{
    // The menu command is static, so it goes through the published controller and does nothing
    // when there is none.
    if (proPrototypeController* controller = Get())
        controller->LoadDesignFolder();
}

// Shared by Shutdown and the destructor. The typed pointers and the table must be emptied along
// with the array, since both would otherwise name deleted objects.
void proPrototypeController::ClearModules()
{
    // Every module is shut down before the first is deleted: a module's shutdown may still reach the
    // prototypes of another.
    for (wdModuleBase* module : m_Modules)
        if (module != nullptr && !module->IsShutDown())
            module->Shutdown();
    for (wdModuleBase*& module : m_Modules)
    {
        if (module != nullptr)
            qkDELETE(module);
        module = nullptr;
    }
    m_pModuleTree = nullptr;
    m_pModuleBuilding = nullptr;
    m_pDoodadModule = nullptr;
    m_pPuppetModule = nullptr;
    // The prototypes died with their managers.
    m_Prototypes.clear();
}

void proPrototypeController::Shutdown()
{
    // The hooks go first: once the modules below are deleted, a lookup through them would search
    // prototypes that no longer exist.
    wdGetPrototypeHooks().m_HasPrototype = nullptr;
    wdGetPrototypeHooks().m_FindPrototype = nullptr;
    ClearModules();
    wdControllerBase::Shutdown();
    if (m_TreeController != nullptr)
    {
        qkDELETE(m_TreeController);
        m_TreeController = nullptr;
    }
    g_proPrototypesLoaded = false;
}

// Clears what belongs to a single game; the prototypes and their table are not cleared here.
void proPrototypeController::Reset()
{
    for (wdModuleBase* module : m_Modules)
        if (module != nullptr)
            module->Reset();
    // The customization instances belong to the placed buildings of the game that ends.
    if (m_CustomizeGraphics != nullptr)
        m_CustomizeGraphics->ClearInstances();
}

// A pause stops trees, buildings and doodads, while the puppets are processed in both cases.
// Without a chrono module the game counts as running.
void proPrototypeController::Process()
{
    const genModuleChrono* clock = genModuleChrono::Get();
    const bool paused = clock != nullptr && clock->IsPaused();
    if (!paused)
    {
        if (m_pModuleTree != nullptr)
        {
            qkPROBASE_SCOPE("Process m_pModuleTree");
            m_pModuleTree->Process();
        }
        if (m_pModuleBuilding != nullptr)
        {
            qkPROBASE_SCOPE("Process m_pModuleBuilding");
            m_pModuleBuilding->Process();
        }
    }
    if (m_pPuppetModule != nullptr)
    {
        qkPROBASE_SCOPE("Process m_pPuppetModule");
        m_pPuppetModule->Process();
    }
    if (!paused && m_pDoodadModule != nullptr)
    {
        qkPROBASE_SCOPE("Process m_pDoodadModule");
        m_pDoodadModule->Process();
    }
    float distance = 0.0f;
    // The distances are set only when the hook supplies one. With 99 the two values are 10 and
    // 99.1; at 0 both are 0.1, and for any positive distance the first stays below the second.
    if (m_TreeController != nullptr && proGetGeneralHooks().m_GetTreeLodDistance(&distance))
        m_TreeController->SetLodDistances((distance + 1.0f) * 0.1f, distance + 0.1f);
}

bool proPrototypeController::PrepareRender()
{
    for (wdModuleBase* module : m_Modules)
        if (module != nullptr)
            module->PrepareRender();
    return true;
}

void proPrototypeController::Render()
{
    qkPROBASE_SCOPE("Prototype render");
    for (wdModuleBase* module : m_Modules)
        if (module != nullptr)
            module->Render();
}

bool proPrototypeController::QueryA(int value)
{
    (void)value;
    return false;
}

bool proPrototypeController::QueryB(int value)
{
    (void)value;
    return false;
}

// Nothing is read from the archive, matching m_bSaveSituation, which writes nothing; the grid can
// be laid again from the terrain.
bool proPrototypeController::m_bLoadSituation(qkFileZipDir& archive)
{
    (void)archive;
    qkPROBASE_SCOPE("Prototype_load");
    // The doodad grid is the only situation state of the prototypes: it is laid again for the new terrain.
    if (m_pDoodadModule != nullptr)
        m_pDoodadModule->BuildGrid();
    return true;
}

bool proPrototypeController::m_bSaveSituation(qkFileZipDir& archive)
{
    (void)archive;
    return true;
}

// The id arrives signed and is compared as unsigned, the type the doodad module's message uses.
// Every other message is ignored.
void proPrototypeController::OnFrameMessage(int id, int type, int data)
{
    if (static_cast<uint32_t>(id) == proDoodadModule::MSG_REBUILD_GRID && m_pDoodadModule != nullptr)
        m_pDoodadModule->OnMessage(static_cast<uint32_t>(id), static_cast<uint32_t>(type), static_cast<uint32_t>(data));
}

void proPrototypeController::HookB()
{
    for (wdModuleBase* module : m_Modules)
        if (module != nullptr)
            module->HookB();
}

void proPrototypeController::HookC(int value)
{
    for (wdModuleBase* module : m_Modules)
        if (module != nullptr)
            module->HookC(value);
}

void proPrototypeController::RenderPuppetShadows()
{
    if (m_pPuppetModule != nullptr)
        m_pPuppetModule->RenderShadows();
}

void proPrototypeController::ClearVisibleLists()
{
    if (m_TreeController != nullptr)
        m_TreeController->ClearVisibleLists();
}

bool proPrototypeController::m_bLateSaveSituation(qkFileZipDir& archive)
{
    proPuppetManager* puppets = m_pPuppetModule != nullptr ? m_pPuppetModule->GetManager() : nullptr;
    // With no puppet module or manager there is nothing to save, which counts as success;
    // otherwise the result is that of the puppets' own save.
    return puppets == nullptr || puppets->Save(archive);
}

// A null name finds nothing. The lookup needs both managers, so if either module is missing it
// falls back to the global search.
proPrototype* proPrototypeController::FindPrototype(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    // The controller's own managers; before Ignite, whatever managers are published.
    if (m_pModuleTree == nullptr || m_pModuleBuilding == nullptr)
        return proFindPrototype(name);
    return m_Index.Find(name, &m_pModuleTree->GetManager(), &m_pModuleBuilding->GetManager());
}

proPrototype* proPrototypeController::FindPrototype(const qkString& name) const
{
    return FindPrototype(name.c_str());
}

// Rebuilds the table from the XML designs without emptying the managers. A prototype whose file is
// found again is read in place, so pointers to it stay valid. One whose file is gone, or no longer
// gives a usable design, remains in its manager with index -1 and is absent from the table.
// Returns false when the table ends up empty.
bool proPrototypeController::LoadDesignFolder()
{
    m_Prototypes.clear();
    // The prototypes loaded from design files before, by name, in the order of their managers (trees first):
    // a design of the same name is read again into the first of them not taken yet.
    qkVector<proPrototype*> known;
    for (proPrototypeList* list :
         {static_cast<proPrototypeList*>(m_pModuleTree != nullptr ? &m_pModuleTree->GetManager() : nullptr),
          static_cast<proPrototypeList*>(m_pModuleBuilding != nullptr ? &m_pModuleBuilding->GetManager() : nullptr)})
        if (list != nullptr)
            for (uint32_t i = 0; i < list->GetCount(); ++i)
            {
                proPrototype* prototype = list->GetPrototype(i);
                // Only the prototypes of the new table get an index: one left out must not keep a place
                // that another now takes (a cache written later would hold the index twice).
                prototype->SetIndex(-1);
                if (IsXmlDesign(prototype->m_DesignFile))
                    known.push_back(prototype);
            }
    // Holds the prototypes already matched in this pass. Given two designs of one name in
    // different folders, the first path listed takes the first known prototype and the second path
    // the next, instead of both being read into one object.
    std::set<proPrototype*> taken;

    qkVString paths;
    qkListFiles(paths, qkString(DESIGN_FOLDER), qkString("*.*"), true, false, false);
    for (const qkString& path : paths)
    {
        if (!IsXmlDesign(path) || qkIsDirectoryPath(path))
            continue;
        // An XML file is passed over when an INI file of the same name lies beside it. Only the
        // last three characters are exchanged, so "oak.xml" becomes "oak." and then "oak.ini".
        qkString ini(path);
        ini.Remove(ini.GetLength() - 3, 3);
        ini = ini + "ini";
        if (qkFileExists(ini, false))
            continue;

        qkString name;
        qkGetFileTitle(name, path);
        // The loaders name a prototype by its lower-cased file title, so the title is brought to
        // the same form before it is compared.
        name.MakeLower();
        proPrototype* existing = nullptr;
        for (proPrototype* prototype : known)
            if (prototype->m_Name == name && taken.count(prototype) == 0)
            {
                existing = prototype;
                break;
            }
        proPrototype* prototype =
            existing != nullptr ? ReloadPrototypeFromXml(existing, path) : LoadPrototypeFromXml(path);
        if (prototype != nullptr)
        {
            taken.insert(prototype);
            m_Prototypes.push_back(prototype);
        }
    }
    // The sort is stable, so designs of equal name keep the order in which their files were
    // listed.
    std::stable_sort(m_Prototypes.begin(), m_Prototypes.end(), NameBefore);
    // Indices are given only after sorting, because a prototype's index must equal its place in
    // the table. The cache rebuilds its table from these numbers and refuses gaps and repeats:
    // three prototypes must hold exactly 0, 1 and 2.
    for (uint32_t i = 0; i < m_Prototypes.size(); ++i)
        m_Prototypes[i]->SetIndex(static_cast<int32_t>(i));
    proGetGameModeHooks().m_RebuildConstructionCatalogue();
    return !m_Prototypes.empty();
}

// Builds a new prototype and hands it to the manager its entity class calls for. It gets no place
// in the table here; LoadDesignFolder and AddPrototypeFromXml give it its index. Null means the
// design was rejected and nothing was kept.
proPrototype* proPrototypeController::LoadPrototypeFromXml(const qkString& path)
{
    // Both managers are required before anything is allocated, since the class that decides
    // between them is known only after the file is read.
    if (m_pModuleTree == nullptr || m_pModuleBuilding == nullptr)
        return nullptr;
    proPrototype* prototype = qkNEW(qkMEM_CAT_DEFAULT, proPrototype);
    // The sub-records a design file may fill; the presence flags stay as the file gives them.
    prototype->m_TransmitterActivity = qkNEW(qkMEM_CAT_DEFAULT, simTransmitterActivity);
    prototype->m_Transmitter = qkNEW(qkMEM_CAT_DEFAULT, simTransmitter);
    prototype->m_TransmitterAction = qkNEW(qkMEM_CAT_DEFAULT, simTransmitterAction);
    prototype->m_TransmitterCulture = qkNEW(qkMEM_CAT_DEFAULT, simTransmitterCulture);
    prototype->m_TransmitterJob = qkNEW(qkMEM_CAT_DEFAULT, simTransmitterJob);
    prototype->m_ScenePrototype = qkNEW(qkMEM_CAT_DEFAULT, proScenePrototype);
    prototype->m_SimBuilding = qkNEW(qkMEM_CAT_DEFAULT, simBuilding);
    prototype->m_DesignFile = path;
    prototype->LoadXmlFile(path.c_str());

    // A file without an entity class gives no hint which manager should hold it, so it is dropped
    // before any class lookup.
    if (prototype->FindVariable("ENTITY/EntityClassName") != nullptr)
    {
        prototype->m_EntityClassID = proGetEntityHooks().m_FindEntityClassID(prototype->m_EntityClassName.c_str());
        const bool tree = IsOneOf(prototype->m_EntityClassID, kTreeClasses);
        if (tree || IsOneOf(prototype->m_EntityClassID, kBuildingClasses))
        {
            qkString title;
            qkGetFileTitle(title, path);
            title.MakeLower();
            // The name comes from the file title, not from the file's contents: "Oak.XML" and
            // "oak.xml" both give "oak". It is set before the prototype enters a manager.
            prototype->SetName(title);
            if (tree)
                m_pModuleTree->GetManager().AddPrototype(prototype);
            else
                m_pModuleBuilding->GetManager().AddPrototype(prototype);
            return prototype;
        }
    }
    // The destructor deletes the sub-records.
    qkDELETE(prototype);
    return nullptr;
}

proPrototype* proPrototypeController::AddPrototypeFromXml(const qkString& path)
{
    proPrototype* prototype = LoadPrototypeFromXml(path);
    if (prototype == nullptr)
        return nullptr;
    // The index is the table's size before the append, so with 12 prototypes the new one gets 12.
    // The table is not sorted again, which would change the indices of the others; the next folder
    // load puts it in name order.
    prototype->SetIndex(int32_t(m_Prototypes.size()));
    m_Prototypes.push_back(prototype);
    proGetGameModeHooks().m_RebuildConstructionCatalogue();
    return prototype;
}

// Compares addresses, not names, because two prototypes can share a name. A missing module answers
// false.
bool proPrototypeController::IsInManager(const proPrototype* prototype, bool trees) const
{
    const proPrototypeList* list = nullptr;
    if (trees && m_pModuleTree != nullptr)
        list = &m_pModuleTree->GetManager();
    if (!trees && m_pModuleBuilding != nullptr)
        list = &m_pModuleBuilding->GetManager();
    if (list != nullptr)
        for (uint32_t i = 0; i < list->GetCount(); ++i)
            if (list->GetPrototype(i) == prototype)
                return true;
    return false;
}

// Reads a design into a prototype that a manager already holds. On null the object is not deleted,
// since its manager still owns it, but it has already taken the path and whatever the file gave;
// the folder load then merely leaves it out of the table.
proPrototype* proPrototypeController::ReloadPrototypeFromXml(proPrototype* prototype, const qkString& path)
{
    prototype->m_DesignFile = path;
    prototype->LoadXmlFile(path.c_str());
    if (prototype->FindVariable("ENTITY/EntityClassName") == nullptr)
        return nullptr;
    prototype->m_EntityClassID = proGetEntityHooks().m_FindEntityClassID(prototype->m_EntityClassName.c_str());
    const bool tree = IsOneOf(prototype->m_EntityClassID, kTreeClasses);
    if (!tree && !IsOneOf(prototype->m_EntityClassID, kBuildingClasses))
        return nullptr;
    // A design that changed between tree and building would sit in the wrong manager: it stays out.
    if (!IsInManager(prototype, tree))
        return nullptr;
    qkString title;
    qkGetFileTitle(title, path);
    title.MakeLower();
    prototype->SetName(title);
    return prototype;
}

// Returns whether the design is in order on disk, which includes an INI design left alone on
// purpose. The flag singles out write protection from the other failures, because
// SaveAllPrototypes stops on that one only.
bool proPrototypeController::SavePrototype(proPrototype* prototype, bool destroyIni, bool& protectedFile)
{
    protectedFile = false;
    // This has to be a copy: m_DesignFile is changed near the end, while the old path is still
    // needed for the backup and the removal.
    const qkString path = prototype->m_DesignFile;
    if (path.IsEmpty())
        return false;
    // An INI design is never overwritten with XML: with "Destroy ini" the XML goes beside it and only then is
    // the INI put aside as a ".bak"; without, the INI design is left as it is.
    qkString target(path);
    const bool ini = !IsXmlDesign(path);
    if (ini)
    {
        if (!destroyIni)
        {
            qkREPORT(qkERR_TRACE, "'%s' is an INI design: left as it is (\"Destroy ini\" writes it as XML)",
                     pfDisplayPath(path.c_str()).c_str());
            return true;
        }
        qkString extension;
        qkGetExtension(extension, path);
        target.Remove(target.GetLength() - extension.GetLength(), extension.GetLength());
        // For "oak.ini" the target becomes "oak.xml" in the same folder, and the backup further
        // down is "oak.ini.bak".
        target = target + "xml";
    }
    // The read-only attribute counts as the protection whatever the process's rights (which may ignore it).
    pfFileInfo info;
    const std::string disk = pfDiskPath(target.c_str());
    // The check concerns the file that will be written, the XML, and applies only when it exists
    // already; a new file is not held to be protected.
    if (pfGetFileInfo(disk.c_str(), &info) && !info.m_IsFolder && (info.m_IsReadOnly || !qkIsPathWritable(target)))
    {
        protectedFile = true;
        qkREPORT(qkERR_FAILED, "Unable to save '%s'.\nFile is write-protected", pfDisplayPath(target.c_str()).c_str());
        return false;
    }
    if (!prototype->SaveXmlFile(target.c_str()))
        return false;
    if (ini)
    {
        qkString backup(path);
        backup = backup + ".bak";
        // The INI is removed only once its backup exists. If the copy fails, the INI stays beside
        // the new XML and remains the prototype's design file, and a folder load goes on skipping
        // that XML because of it.
        if (!qkCopyFileForced(backup, path))
            return false;
        qkSetFileWritable(path, true);
        qkRemoveFile(path);
        // Later saves and reloads then treat the prototype as an XML design.
        prototype->m_DesignFile = target;
    }
    return true;
}

void proPrototypeController::SaveAllPrototypes(bool destroyIni)
{
    // The cache goes first, whatever the saves below achieve: a leftover one would bring the old
    // records back at the next start. With the file absent, PostIgnite reads the folder and writes
    // a new cache.
    qkRemoveFile(qkString(proPrototypeCache::CACHE_FILE));
    for (proPrototype* prototype : m_Prototypes)
    {
        bool protectedFile = false;
        SavePrototype(prototype, destroyIni, protectedFile);
        // Saving stops at the first write-protected design: the ones after it are left as they are.
        if (protectedFile)
            return;
    }
}

// Unlike SaveAllPrototypes, a write-protected design does not end the loop, and INI designs are
// left as they are because the destroy option is passed as false.
void proPrototypeController::SaveSelectedPrototypes(const qkVector<proPrototype*>& prototypes)
{
    qkRemoveFile(qkString(proPrototypeCache::CACHE_FILE));
    for (proPrototype* prototype : prototypes)
        if (prototype != nullptr)
        {
            bool protectedFile = false;
            SavePrototype(prototype, false, protectedFile);
        }
}

void proPrototypeController::ReloadAllPrototypes()
{
    ReloadSelectedPrototypes(m_Prototypes);
}

// Reads the files again into the same objects. Indices, managers and the catalogue are not touched
// here, so the table keeps its order. INI designs and prototypes whose file is missing keep their
// present values.
void proPrototypeController::ReloadSelectedPrototypes(const qkVector<proPrototype*>& prototypes)
{
    for (proPrototype* prototype : prototypes)
        if (prototype != nullptr && IsXmlDesign(prototype->m_DesignFile) &&
            qkFileExists(prototype->m_DesignFile, false))
            prototype->LoadXmlFile(prototype->m_DesignFile.c_str());
}

bool proPrototypeController::ReadCache(const char* path)
{
    if (m_pModuleTree == nullptr || m_pModuleBuilding == nullptr)
        return false;
    proPrototypeCache cache(m_pModuleTree->GetManager(), m_pModuleBuilding->GetManager());
    // The table is filled directly: a successful read replaces it and a failed one leaves it
    // empty, so its former contents are lost in both cases.
    return cache.Read(path, m_Prototypes);
}

bool proPrototypeController::WriteCache(const char* path)
{
    if (m_pModuleTree == nullptr || m_pModuleBuilding == nullptr)
        return false;
    proPrototypeCache cache(m_pModuleTree->GetManager(), m_pModuleBuilding->GetManager());
    return cache.Write(path);
}

bool proPrototypeController::SaveCache()
{
    return WriteCache(proPrototypeCache::CACHE_FILE);
}

// The stream's mode sets the direction. Only the two blocks pass through here, without the version
// word that ReadCache and WriteCache put in front, so a caller has to deal with the version
// itself. Reading replaces the table; writing leaves it alone.
bool proPrototypeController::SerializeCache(qkStreamIO& stream)
{
    if (m_pModuleTree == nullptr || m_pModuleBuilding == nullptr)
        return false;
    proPrototypeCache cache(m_pModuleTree->GetManager(), m_pModuleBuilding->GetManager());
    return cache.Serialize(stream, m_Prototypes);
}

void proPrototypeController::CreateTreeController()
{
    if (m_TreeController != nullptr)
        qkDELETE(m_TreeController);
    // The trees of the sector graph, no composite yet (the forest set brings it), and with the shadows option
    // full-detail shadows; the silhouettes' size serves the sprite technique.
    stShadowConfig shadow;
    shadow.m_Tech = proGetGeneralHooks().m_IsTreeFeatureOn() ? stEShadowTech_ACCURATE : stEShadowTech_NONE;
    shadow.m_SpriteWidth = 128;
    shadow.m_SpriteHeight = 128;
    // The far trees' effect lies where the data's file table says (else where the trees look by default).
    if (cVirtualTable* table = cVirtualTable::Get())
        if (const qkString* effect = table->Find(qkString("SpeedTreeLowDetail.fx")))
            stLowDetailShader::SetEffectPath(*effect);
    stCtrlInit init;
    init.m_Actions = proGetSectorHooks().m_GetGraphActions();
    init.m_Shadow = &shadow;
    m_TreeController = qkNEW(TREE_MEMORY_CATEGORY, stCtrl, init);
    m_TreeController->SetLodDistances(2.0f, 25.0f);
    m_TreeController->SetLowDetailTextureSet(0, qkString("Day"));
    m_TreeController->SetLowDetailTextureSet(1, qkString("Night"));
}

// Follows a chain of files: "Set" plus the number, for instance "Set2", names a forest INI in the
// brush file, and that INI gives the composite texture and the default trees. Asking for the
// current set again returns at once without reading any file.
void proPrototypeController::SetForestSet(int32_t set)
{
    if (set == m_ForestSet)
        return;
    m_ForestSet = set;
    qkINI brushes;
    brushes.Load(Resolve(qkString("RUREzuvu.ini")), false, false);
    qkString key;
    key.Sprintf("Set%d", set);
    brushes.GetValue("BRUSH_FOREST_SETS", key.c_str(), "");
    qkINI forest;
    forest.Load(Resolve(brushes.GetCurrentValue()), false, false);
    forest.GetValue("COMPOSITE_MAP", "Name", "Composite_city_tree.tga");
    // The INI object holds one current value, which the next GetValue replaces, so the name is
    // copied before the path is asked for.
    const qkString name = forest.GetCurrentValue();
    forest.GetValue("COMPOSITE_MAP", "Path", "");
    const qkString folder = forest.GetCurrentValue();
    // A set can arrive when no tree controller exists, for example after Shutdown has deleted it;
    // the texture needs one to go to.
    if (m_TreeController == nullptr)
        CreateTreeController();
    m_TreeController->SetCompositeTexture(folder, Resolve(name));
    LoadDefaultTrees(forest);
}

void proPrototypeController::LoadDefaultTrees(qkINI& ini)
{
    for (int i = 0; i < DEFAULT_TREE_COUNT; ++i)
    {
        qkString key;
        key.Sprintf("Default%d", i);
        // The fallback text also keeps a missing entry from being empty, so ResolveDefaultTree
        // does not take the names for unloaded and read them again.
        ini.GetValue("DEFAULT_TREE", key.c_str(), "Tree not found");
        m_DefaultTreeNames[i] = ini.GetCurrentValue();
        key.Sprintf("DefaultHeight%d", i);
        // A missing height becomes -1, which ResolveDefaultTree takes as none given, leaving the
        // caller's height alone.
        m_DefaultTreeHeights[i] = static_cast<float>(ini.GetInt("DEFAULT_TREE", key.c_str(), -1));
    }
}

// Replaces a placeholder name by the tree the forest set assigns to it. The marker may stand
// anywhere in the name and in any case, so "Trees/Default0" matches "default0". A name without a
// marker is left unchanged, and found, when supplied, is then false.
void proPrototypeController::ResolveDefaultTree(qkString& name, float* height, bool* found)
{
    if (found != nullptr)
        *found = false;
    // An empty first name means that no forest set has filled the names yet; they are then taken
    // from the terrain brushes' set, if there is one.
    if (m_DefaultTreeNames[0].IsEmpty())
    {
        if (qkINI* forest = proGetTerrainHooks().m_GetBrushForestSetIni())
            LoadDefaultTrees(*forest);
    }
    qkString lower(name);
    lower.MakeLower();
    for (int i = 0; i < DEFAULT_TREE_COUNT; ++i)
    {
        qkString marker;
        marker.Sprintf("default%d", i);
        // Find reports a missing marker as the largest 32-bit value, not as a negative number.
        if (lower.Find(marker) == 0xFFFFFFFFu)
            continue;
        name = Resolve(m_DefaultTreeNames[i]);
        if (height != nullptr && m_DefaultTreeHeights[i] > 0.0f)
            *height = m_DefaultTreeHeights[i];
        if (found != nullptr)
            *found = true;
        return;
    }
}

void proPrototypeController::ReplaceDefaultTree(qkString& path, float& size, bool& replaced)
{
    replaced = false;
    ResolveDefaultTree(path, &size, &replaced);
    if (m_TreeController != nullptr)
    {
        // Both flags are written on every call, also with false; otherwise one default tree would
        // leave them on for the ordinary trees after it.
        m_TreeController->SetIgnoreSeed(replaced);
        m_TreeController->SetIgnoreSize(replaced);
    }
}

void proPrototypeController::LoadForestSet(qkStreamIO& stream)
{
    // Situations below version 35 are taken to hold no forest set, so nothing may be read: even
    // the tag would consume bytes that belong to the next block.
    if (wdGetLoadedVersion() < 35)
        return;
    // The tag must come before the word and carry the same version as in SaveForestSet. It closes
    // when it goes out of scope, which is why it is a named local.
    qkSerializeTag tag(stream, 100);
    int32_t set = 0;
    // A situation saved before any set was chosen holds -1, which names no set: the current one stays.
    if (stream.Serialize32(&set) == 1 && set >= 0)
        SetForestSet(set);
}

bool proPrototypeController::SaveForestSet(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, 100);
    // Serialize32 works through a pointer in both directions, so a copy is passed and the member
    // cannot be changed by saving.
    int32_t set = m_ForestSet;
    return stream.Serialize32(&set) == 1;
}
