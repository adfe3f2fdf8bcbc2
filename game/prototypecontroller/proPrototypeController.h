// proPrototypeController: the world's prototype controller: the prototype modules, the table and the cache.
#pragma once

#include "proPrototypeIndex.h"
#include "qkString.h"
#include "qkVector.h"
#include "wdControllerBase.h"

#include <cstdint>
#include <map>

class CustomizeGraphicsSuperClass;
class proDoodadModule;
class proModuleBuilding;
class proModuleTree;
class proPrototype;
class proPuppetModule;
class qkINI;
class qkStreamIO;
class stCtrl;
class wdModuleBase;

// The eighth controller of the world. It owns the tree, building, doodad and puppet modules (the first two
// own the prototypes through their managers), the customizable graphics and the tree controller. At
// PostIgnite it fills the prototype table from the prototype cache or from the XML design files of the
// design folder, and writes the cache after a folder load. Every subsystem finds prototypes by name through
// it, and some take them by index in the table, so each prototype of the table sits at its InternalD.
class proPrototypeController : public wdControllerBase
{
public:
    static constexpr const char* DESIGN_FOLDER = "../DATA/DESIGN";
    static constexpr const char* GLOBAL_SECTION = "PROTOTYPE_DAT";
    static constexpr int MODULE_COUNT = 4;
    static constexpr int DEFAULT_TREE_COUNT = 8;
    // The memory category the tree controller is made in (the prototypes').
    static constexpr uint32_t TREE_MEMORY_CATEGORY = 5;

    proPrototypeController();
    // Deletes the customizable graphics and the tree controller; the modules go at Shutdown.
    ~proPrototypeController() override;

    // The one controller while it lives, or null.
    static proPrototypeController* Get();
    // The maker that the world calls for its eighth controller.
    static wdControllerBase* Create();
    // Puts the maker into the world's hook table (the world then creates this controller eighth).
    static void Register();
    // Whether PostIgnite ended with prototypes in the table.
    static bool ArePrototypesLoaded();

    bool Ignite(const char* name) override;
    // Fills the table from the cache or the design folder and runs the post-load steps; false, with an
    // error, when no prototype could be loaded.
    bool PostIgnite() override;
    void Shutdown() override;
    void Reset() override;
    void Process() override;
    bool PrepareRender() override;
    void Render() override;
    bool QueryA(int value) override;
    bool QueryB(int value) override;
    // The doodad module's part of a situation; the modules' own blocks are not read through the base.
    bool m_bLoadSituation(qkFileZipDir& archive) override;
    bool m_bSaveSituation(qkFileZipDir& archive) override;
    // The puppet manager's own save, after every controller saved its blocks.
    bool m_bLateSaveSituation(qkFileZipDir& archive) override;
    bool m_bLinkSituation() override { return true; }
    bool m_bPostLinkSituation() override { return true; }
    // The grid message 0x20001 goes to the doodad module; other ids are ignored.
    void OnFrameMessage(int id, int type, int data) override;
    void HookB() override;
    void HookC(int value) override;
    // The puppet module draws its batch of puppet shadows.
    void RenderPuppetShadows();
    // The world's shadow pass: the puppets' shadows.
    void RenderShadows() override { RenderPuppetShadows(); }
    // The tree controller forgets the trees it listed as visible.
    void ClearVisibleLists() override;

    // The first prototype of the tree manager, then of the building manager, whose name equals the name
    // without regard to case; null when none does, or for a null name. Answered from a hashed index that
    // follows every change of the managers' lists and of the prototypes' names.
    proPrototype* FindPrototype(const char* name) const;
    proPrototype* FindPrototype(const qkString& name) const;

    // Rebuilds the table from the XML design files of the design folder. A design whose prototype is
    // already held (the same name, loaded from a design file before) is read again into that prototype, so
    // that the table and the lookup by name keep agreeing; new designs make new prototypes. False when no
    // prototype is in the table afterwards.
    bool LoadDesignFolder();
    // One prototype from one XML design file, added to its manager; null when the file describes no tree or
    // building class (no message).
    proPrototype* LoadPrototypeFromXml(const qkString& path);

    // A new design file loaded as LoadPrototypeFromXml does and put at the end of the table (its index the
    // table's last); null, nothing added, when it describes no tree or building.
    proPrototype* AddPrototypeFromXml(const qkString& path);

    // The prototype cache. ReadCache gives false for a cache that cannot be opened or is refused (the
    // managers then hold what they held before and the table is empty). A cached prototype whose name a
    // manager holds already (one of the INI design folders) updates that prototype instead of a second one.
    bool ReadCache(const char* path);
    bool WriteCache(const char* path);
    bool SaveCache();
    bool SerializeCache(qkStreamIO& stream);
    // Whether the table came from the cache at PostIgnite.
    bool IsLoadedFromCache() const { return m_LoadedFromCache; }

    // The prototype editor's commands. Saving deletes the cache first (it no longer matches) and writes each
    // design as XML; a write-protected design file is reported. Saving all stops there, saving a selection
    // goes on with the next. An INI design is written as XML only by saving all with "Destroy ini": the XML
    // goes beside the INI, which then becomes a ".bak"; otherwise it is left as it is (logged). The reloads
    // read the XML designs that exist.
    void SaveAllPrototypes(bool destroyIni);
    void SaveSelectedPrototypes(const qkVector<proPrototype*>& prototypes);
    void ReloadAllPrototypes();
    void ReloadSelectedPrototypes(const qkVector<proPrototype*>& prototypes);

    // The forest sets.
    void CreateTreeController();
    void SetForestSet(int32_t set);
    void LoadDefaultTrees(qkINI& ini);
    void ResolveDefaultTree(qkString& name, float* height, bool* found);
    // The sector loader's tree path replacement: a path naming "Default0" to "Default7" becomes the forest set's
    // default tree of that number (and the size its height, when positive); replaced says whether it did, and
    // the tree controller's ignore-seed and ignore-size flags take the answer, so that every request for a
    // default tree shares its first model.
    void ReplaceDefaultTree(qkString& path, float& size, bool& replaced);
    void LoadForestSet(qkStreamIO& stream);
    // The block LoadForestSet reads: a tagged section of version 100 with the forest set in use.
    bool SaveForestSet(qkStreamIO& stream);
    int32_t GetForestSet() const { return m_ForestSet; }
    const qkString& GetDefaultTreeName(int index) const { return m_DefaultTreeNames[index]; }
    float GetDefaultTreeHeight(int index) const { return m_DefaultTreeHeights[index]; }
    stCtrl* GetTreeController() const { return m_TreeController; }

    // The table: each prototype at its index.
    uint32_t GetPrototypeCount() const { return static_cast<uint32_t>(m_Prototypes.size()); }
    proPrototype* GetPrototype(uint32_t index) const
    {
        return index < m_Prototypes.size() ? m_Prototypes[index] : nullptr;
    }
    const qkVector<proPrototype*>& GetPrototypes() const { return m_Prototypes; }

    // The code of an evolution state by name (without regard to case); false for an unknown name.
    bool GetEvolutionState(const qkString& name, int32_t& code) const;
    const std::map<qkString, int32_t, qkStringLess>& GetEvolutionStates() const { return m_EvolutionStates; }

    proModuleTree* GetModuleTree() const { return m_pModuleTree; }
    proModuleBuilding* GetModuleBuilding() const { return m_pModuleBuilding; }
    proDoodadModule* GetDoodadModule() const { return m_pDoodadModule; }
    proPuppetModule* GetPuppetModule() const { return m_pPuppetModule; }
    CustomizeGraphicsSuperClass* GetCustomizeGraphics() const { return m_CustomizeGraphics; }

private:
    void FillEvolutionStates();
    void ClearModules();
    // Reads a design file again into a prototype held from an earlier load; the prototype, or null when the
    // file no longer describes a prototype of the same manager (it then stays in its manager, out of the table).
    proPrototype* ReloadPrototypeFromXml(proPrototype* prototype, const qkString& path);
    bool IsInManager(const proPrototype* prototype, bool trees) const;
    bool SavePrototype(proPrototype* prototype, bool destroyIni, bool& protectedFile);
    static void ReloadCommand();

    proModuleTree* m_pModuleTree = nullptr;
    proModuleBuilding* m_pModuleBuilding = nullptr;
    proDoodadModule* m_pDoodadModule = nullptr;
    proPuppetModule* m_pPuppetModule = nullptr;
    wdModuleBase* m_Modules[MODULE_COUNT] = {};
    CustomizeGraphicsSuperClass* m_CustomizeGraphics = nullptr;
    stCtrl* m_TreeController = nullptr;

    qkVector<proPrototype*> m_Prototypes;
    // The lookup by name: a lookup only brings it up to date, hence mutable.
    mutable proPrototypeIndex m_Index;
    std::map<qkString, int32_t, qkStringLess> m_EvolutionStates;
    qkString m_DefaultTreeNames[DEFAULT_TREE_COUNT];
    float m_DefaultTreeHeights[DEFAULT_TREE_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t m_ForestSet = -1;
    bool m_LoadedFromCache = false;
};
