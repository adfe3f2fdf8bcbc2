// fvWorldInstance: the game world: its ten controllers and the fixed orders in which it runs them.
#pragma once

#include "qkUniString.h"
#include "wdControllerKind.h"
#include "wdWorldInstanceBase.h"

class wdControllerBase;

// The one concrete world of both programs. It creates the ten controllers of the game in a fixed order and
// processes, renders and resets them in fixed orders of its own, because the controllers depend on each
// other's results within a frame; it loads and saves situations with the loading progress and the
// snapshot picture, renders the water reflection and takes tiled screenshots.
class fvWorldInstance : public wdWorldInstanceBase
{
public:
    fvWorldInstance();
    ~fvWorldInstance() override;

    void Ignite() override;
    void Shutdown() override;
    void Process() override;
    // The end of the world's frame: the profiler display's frame check (requests, frame count, open scopes).
    void EndFrame();
    void RenderReflection() override;
    void RenderScene() override;
    void Reset() override;
    void DrawLoadingStep() override;
    void DrawLoadingEnd() override;
    void DrawLoadingPicture() override;
    // Reads the situation; a failed load leaves the world reset, reports it and gives false.
    bool m_bLoadSituation(qkFileZipDir& archive) override;
    // Writes the version entry, the snapshot picture (when the situation has a name) and every block.
    bool m_bSaveSituation(qkFileZipDir& archive) override;

    // The frame's render preparation, once a frame after Process.
    virtual void PrepareRenderAll();
    // The base broadcast, which nothing should call any more (reported).
    virtual bool PrepareRenderBase();
    virtual void RenderSnapshotScene();
    // The snapshot scene seen from the eye towards the target (world points; null: the current camera's view),
    // drawn into an offscreen target of the size with the camera's field of view and read back into the file,
    // in the type of its extension (256 x 256 JPEG pictures for the bookmarks). False without a started engine,
    // for a size outside 1 to 4096 or when the file was not written; the engine's view comes back as it was.
    bool RenderSnapshot(const char* file, int width, int height, const float* eye, const float* target);
    // The overlay's snapshot entry: the current world's snapshot, false without a world.
    static bool RenderCurrentSnapshot(const char* file, int width, int height, const float* eye, const float* target);
    virtual void RenderMinimalScene();
    // The 3-D scene; nothing while the world is not ready.
    virtual void RenderWorld();
    // The environment controller's capture: reflection, preparation and the ground passes.
    void RenderEnvironmentCapture();

    const qkUniString& GetSituationName() const { return m_SituationName; }
    void SetSituationName(const qkUniString& name) { m_SituationName = name; }
    int GetProfilerChannel(int index) const { return m_ProfilerChannels[index]; }

    // The controller of a kind, or null before it is created and after it is destroyed.
    static wdControllerBase* GetController(wdControllerKind kind);
    static wdControllerBase* GetGeneralController() { return GetController(wdCTRL_GENERAL); }
    static wdControllerBase* GetEntityController() { return GetController(wdCTRL_ENTITY); }
    static wdControllerBase* GetOverlayWidgetController() { return GetController(wdCTRL_OVERLAY_WIDGET); }
    static wdControllerBase* GetTerrainController() { return GetController(wdCTRL_TERRAIN); }
    static wdControllerBase* GetSectorController() { return GetController(wdCTRL_SECTOR); }
    static wdControllerBase* GetEnvironmentController() { return GetController(wdCTRL_ENVIRONMENT); }
    static wdControllerBase* GetGameModeController() { return GetController(wdCTRL_GAME_MODE); }
    static wdControllerBase* GetPrototypeController() { return GetController(wdCTRL_PROTOTYPE); }
    static wdControllerBase* GetUnitController() { return GetController(wdCTRL_UNIT); }
    static wdControllerBase* GetSimulationController() { return GetController(wdCTRL_SIMULATION); }

    // The world-not-ready flag: set by a load, cleared by the game-mode interface when the world may show.
    static bool IsWorldNotReady();
    static void SetWorldNotReady(bool notReady);
    // The screenshot folder's name for a profile: the name reduced to a safe file name.
    static qkString MakeSafeFolderName(const char* profileName);

private:
    // The passes that the world's frame and the snapshot draw alike, in their one order: the sky's preparation,
    // the terrain with its shader step, the prototypes, the roads, the placement highlight (the frame's only),
    // the water, the sectors, every controller's shadows and the terrain's border.
    void RenderScenery(bool placementHighlight);

    qkUniString m_SituationName;
    int m_ProfilerChannels[3] = {0, 0, 0};
};

// Between games: stops the sounds, resets the world, frees the unheld bank resources and the floating info.
void ResetWorld();
