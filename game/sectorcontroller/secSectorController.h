// secSectorController: the world controller of the sectors and ground carpets, with its five modules.
#pragma once

#include "utClassRegisterByID.h"
#include "wdControllerBase.h"

#include <cstdint>

class qmMatrix;
class scaCarpetManager;
class scaMotifCarpetManager;
class secFireParticleController;
class secGraphModule;
class secLifeController;
class sgNode;
class wdModuleBase;

// Owns the five modules of the sectors (carpets, the sector scene graph, carpet motifs, fire particles and
// ambient life) and passes every step on to them in that fixed order, which is also the order they process and
// draw in. It resets the graph before a situation loads, routes the quad-tree rebuild event to the graph
// module, answers ground heights and keeps the register of quad-tree leaves by cell id. Its constructor
// publishes it program-wide.
class secSectorController : public wdControllerBase
{
public:
    static constexpr uint32_t MODULE_COUNT = 5;
    enum ModuleIndex : uint32_t
    {
        MODULE_CARPETS,
        MODULE_GRAPH,
        MODULE_MOTIFS,
        MODULE_FIRE,
        MODULE_LIFE,
    };

    secSectorController();
    // Empties the leaf register.
    ~secSectorController() override;

    // The program's sector controller, or null.
    static secSectorController* Get();
    // The maker the world calls; Register puts it into the world's table.
    static wdControllerBase* Create();
    static void Register();

    // Creates the five modules in their order and ignites each; fills the sectors' hooks.
    bool Ignite(const char* name) override;
    bool PostIgnite() override;
    // Shuts down and frees the modules, empties the hooks, then the framework's shutdown.
    void Shutdown() override;
    void Reset() override;
    void Process() override;
    void RenderReflection() override;
    bool PrepareRender() override;
    void Render() override;
    // Resets the graph module, then reads every module's block.
    bool m_bLoadSituation(qkFileZipDir& archive) override;
    bool m_bLinkSituation() override;
    // The event 0x20001 goes to the graph module; other codes are ignored.
    void OnFrameMessage(int id, int type, int data) override;
    void HookB() override;
    void HookC(int value) override;

    // The terrain's height at (x, y); true.
    bool GetGroundHeight(const float& x, const float& y, float& out) const;
    // Registers a quad-tree leaf under its cell id; false (the first leaf kept) when the id is taken.
    bool RegisterQuadLeaf(uint32_t cellId, sgNode* leaf);
    void ClearQuadLeaves();
    sgNode* FindQuadLeaf(uint32_t cellId) const { return m_Leaves.Find(cellId); }
    uint32_t GetQuadLeafCount() const { return m_Leaves.GetCount(); }

    wdModuleBase* GetModule(uint32_t index) const { return index < MODULE_COUNT ? m_ModuleArray[index] : nullptr; }

private:
    void FillHooks();
    void ClearHooks();

    utClassRegisterByID<sgNode> m_Leaves;
    wdModuleBase* m_ModuleArray[MODULE_COUNT] = {};
};

// The program-wide module pointers, valid from the controller's Ignite to its Shutdown.
secGraphModule* GetSecGraphModule();
scaCarpetManager* GetScaCarpetManager();
scaMotifCarpetManager* GetScaMotifCarpetManager();
secFireParticleController* GetSecFireParticleController();
