// entController: the world controller of the entities and its file "entController.situation".
#pragma once

#include "wdControllerBase.h"

#include <cstdint>

class entAnimationManager;
class entMovingPartManager;
class entApproachRegistry;
class entBuilder;
class entCityHallModule;
class entClassRegister;
class entConstructionManager;
class entForestModule;
class entHelicoModule;
class entManager;
class entPlayerActionModule;
class appGameCommandsManager;
class entPosing;
class entPosingItems;
class entResourceModule;
class linkParticle;
class qkStreamBin;
class qkStreamIO;

// Creates and owns everything on the entity side of the world: the entity manager, the class register, the
// entity builder, the linked particles, the posing items, the construction manager and the modules (forest,
// resource, player action, city hall). It drives them through the world's lifecycle in fixed orders and reads
// and writes "entController.situation": the prototype block, the entity block, the construction block, the
// identifier block and the city hall's state. One instance, published while it lives.
class entController : public wdControllerBase
{
public:
    static constexpr const char* ENTRY_NAME = "entController.situation";
    // In a network game, the most batches of destructions one frame takes after the sites' step.
    static constexpr int MAX_DESTRUCTION_PASSES = 8;

    entController();
    ~entController() override;

    static entController* Get();
    // The maker the world calls; Register puts it into the world's table.
    static wdControllerBase* Create();
    static void Register();

    bool Ignite(const char* name) override;
    bool PostIgnite() override;
    void Shutdown() override;
    void Reset() override { EntControllerReset(); }
    void Process() override;
    bool PrepareRender() override { return true; }
    void Render() override;
    bool m_bLoadSituation(qkFileZipDir& archive) override;
    bool m_bSaveSituation(qkFileZipDir& archive) override;
    bool m_bLinkSituation() override;
    bool m_bPostLinkSituation() override;

    void EntControllerReset();
    void EntControllerLink();
    void RegisterEntityClasses();

    // The entry's blocks written into a stream at the current data version, and read back from a stream of a
    // situation of the given data version (blocks 1 to 4; the city hall's state is left unread). False when a
    // block stopped early or is damaged.
    bool WriteSituationEntry(qkStreamIO& stream);
    bool ReadSituationEntry(qkStreamIO& stream, uint32_t dataVersion);

    entAnimationManager* GetAnimationManager() const { return m_AnimationManager; }
    entApproachRegistry* GetApproachRegistry() const { return m_ApproachRegistry; }
    entForestModule* GetForestModule() const { return m_ForestModule; }
    entResourceModule* GetResourceModule() const { return m_ResourceModule; }
    entPlayerActionModule* GetPlayerActionModule() const { return m_PlayerActionModule; }
    entCityHallModule* GetCityHallModule() const { return m_CityHallModule; }
    entHelicoModule* GetHelicoModule() const { return m_HelicoModule; }
    entPosing* GetPosing() const { return m_Posing; }
    // The placement preview (the posing object's pass) and the display flag of what is drawn over the entities
    // (their record texts, citizen labels and command outlines): both on, switched off for a second view.
    bool IsPlacementPreviewShown() const { return m_PreviewShown; }
    void ShowPlacementPreview(bool shown) { m_PreviewShown = shown; }
    bool IsDisplayOn() const { return m_DisplayOn; }
    void SetDisplay(bool on) { m_DisplayOn = on; }

private:
    void DeleteObjects();

    entForestModule* m_ForestModule = nullptr;
    entCityHallModule* m_CityHallModule = nullptr;
    entResourceModule* m_ResourceModule = nullptr;
    entPlayerActionModule* m_PlayerActionModule = nullptr;
    entHelicoModule* m_HelicoModule = nullptr;
    entAnimationManager* m_AnimationManager = nullptr;
    entMovingPartManager* m_MovingParts = nullptr;
    entApproachRegistry* m_ApproachRegistry = nullptr;

    entManager* m_Manager = nullptr;
    entClassRegister* m_Classes = nullptr;
    entBuilder* m_Builder = nullptr;
    linkParticle* m_Particles = nullptr;
    entPosingItems* m_PosingItems = nullptr;
    entPosing* m_Posing = nullptr;
    entConstructionManager* m_Construction = nullptr;
    // The game-command manager, when this controller made it.
    appGameCommandsManager* m_Commands = nullptr;
    int64_t m_LastPlayTime = -1;
    bool m_PreviewShown = true;
    bool m_DisplayOn = true;
};
