// wdWorldInstanceBase: the base of the world instance, the top level of the world's tree.
#pragma once

#include "wdObjectList.h"

#include <cstdint>

class qkFileZipDir;
class wdControllerBase;

// The world holds the registered controllers and broadcasts each lifecycle step to them in registration
// order. One world is current at a time: Ignite makes it current and Shutdown leaves no world current.
// Loading a situation reads every controller's blocks, then links and post-links them with the loading
// progress shown between the steps.
class wdWorldInstanceBase
{
public:
    wdWorldInstanceBase();
    // Frees the list; a world destroyed while current is current no more.
    virtual ~wdWorldInstanceBase();
    wdWorldInstanceBase(const wdWorldInstanceBase&) = delete;
    wdWorldInstanceBase& operator=(const wdWorldInstanceBase&) = delete;

    // Becomes the current world; reads the show-loading-time flag from the global settings.
    virtual void Ignite();
    // PostIgnite of every controller, then the start-up calls into the widgets, the profiler and the sound.
    virtual void PostIgnite();
    // Shuts down the controllers still registered; no world is current afterwards.
    virtual void Shutdown();
    virtual void Process();
    virtual void RenderReflection() {}
    // PrepareRender of every controller; the last controller's result (true without controllers).
    virtual bool PrepareRender();
    // Render of every controller.
    virtual void RenderScene();
    virtual void Reset();
    // Redraws the loading screen between load steps, after the load, and once a frame after a load.
    virtual void DrawLoadingStep() {}
    virtual void DrawLoadingEnd() {}
    virtual void DrawLoadingPicture() {}
    virtual bool ArchiveQueryA(qkFileZipDir& archive);
    virtual bool ArchiveQueryB(qkFileZipDir& archive);
    // Reads every controller's blocks, then links and post-links; false when a controller or step failed.
    virtual bool m_bLoadSituation(qkFileZipDir& archive);
    // Writes every controller's blocks (results ANDed), then the puppets' own save, which does not count.
    virtual bool m_bSaveSituation(qkFileZipDir& archive);
    virtual bool ArchiveQueryC(qkFileZipDir& archive);
    virtual void OnFrameMessage(int id, int type, int data);
    virtual void HookD();
    virtual void HookE();
    // The graphics options changed: every controller's OnGraphicsOptionsChanged in registration order, with
    // the options' list of set level indices (the options module's reload and the options screen call it).
    void NotifyGraphicsOptionsChanged(const int32_t* values, uint32_t count);

    // Appends the controller; false, with a warning, when it is already registered.
    bool AddController(wdControllerBase* controller);
    // Unlinks the first entry of the controller; false when it is absent.
    bool RemoveController(wdControllerBase* controller);
    const wdObjectList<wdControllerBase>& GetControllers() const { return m_Controllers; }

    // The current world, or null.
    static wdWorldInstanceBase* GetCurrent();
    // Set at the end of a load; the concrete world clears it when it has drawn the loading picture.
    static bool IsSituationJustLoaded();
    static void SetSituationJustLoaded(bool loaded);

    // The weights that the load steps add to the progress: by the controller's registration position for
    // loading, linking and post-linking, and by the running step for the last steps.
    static uint32_t GetLoadWeight(uint32_t position);
    static uint32_t GetLinkWeight(uint32_t position);
    static uint32_t GetPostLinkWeight(uint32_t position);
    static uint32_t GetFinalWeight(uint32_t step);

private:
    // The link phase: link, post-link and the end of the load.
    void WIBLoadSituation(bool& ok, unsigned& step, float& progress, float& extra, qkFileZipDir& archive);
    void ShowProgress(float progress);

    wdObjectList<wdControllerBase> m_Controllers;
};
