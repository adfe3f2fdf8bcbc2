// wdModuleBase: the base of every module, the lowest level of the world's tree.
#pragma once

#include <cstdint>

class qkStreamIO;
class wdControllerBase;

// A module belongs to one controller, registers with it when ignited and unregisters at shutdown or
// destruction. Each lifecycle step is a virtual operation that the controller calls; a derived module
// overrides only what it needs. Its situation data is one block of the situation archive, named after
// GetName.
class wdModuleBase
{
public:
    explicit wdModuleBase(wdControllerBase* controller);
    // Unregisters the module when it is still registered.
    virtual ~wdModuleBase();
    wdModuleBase(const wdModuleBase&) = delete;
    wdModuleBase& operator=(const wdModuleBase&) = delete;

    // Registers the module with its controller; always true.
    virtual bool Ignite(const char* name);
    // Unregisters the module (once); the result of the unregistering.
    virtual bool Shutdown();
    virtual void Reset() {}
    virtual void Process() {}
    virtual void RenderReflection() {}
    virtual void PrepareRender() {}
    virtual void Render() {}
    // A new game (the general controller's RestartModules) and a pause of the game (PauseModules); the base
    // does nothing.
    virtual void Restart() {}
    virtual void Pause(bool) {}
    // Reads or writes the module's situation data, as the stream's mode says. The base has nothing to save:
    // it answers false and marks the module as having no situation data, which the controller does not
    // count as a failure.
    virtual bool Serialize(qkStreamIO& stream);
    // A second reading pass over the same block, from its first byte.
    virtual bool SerializeLate(qkStreamIO& stream);
    // Turns saved identifiers into pointers (cLinkTable).
    virtual bool m_bLinkSituation() { return true; }
    // Work that needs every object linked.
    virtual bool m_bPostLinkSituation() { return true; }
    // Called instead of Serialize when the archive holds no block for the module.
    virtual void NoSituation() {}
    virtual void HookA() {}
    virtual void HookB() {}
    virtual void HookC(int value);
    virtual void HookD() {}
    virtual void HookE() {}
    // The graphics options changed (their levels were loaded again or set): values are the indices of the
    // levels set through the property system, in the order they were first set (0 geometry, 1 texture, 2 water,
    // 3 shadow, 4 per camera). The base does nothing.
    virtual void OnOptionsChanged(const int32_t* /*values*/, uint32_t /*count*/) {}
    // The module's name: its block name and its profiler label.
    virtual const char* GetName() = 0;
    // The second start step that a few modules need once every controller exists (the controller's
    // PostIgnite calls it); false when the module could not start.
    virtual bool LateIgnite() { return true; }

    wdControllerBase* GetController() const { return m_Controller; }
    bool IsRegistered() const { return m_Registered; }
    bool IsIgnited() const { return m_Ignited; }
    bool IsShutDown() const { return m_ShutDown; }

    // Whether the last Serialize ran the base operation, that is, the module has no situation data.
    bool HasNoSituationData() const { return m_NoSituationData; }
    void ClearNoSituationData() { m_NoSituationData = false; }

private:
    friend class wdControllerBase;
    bool Unregister(const char* warning);

    wdControllerBase* m_Controller;
    bool m_Registered = false;
    bool m_Ignited = false;
    bool m_ShutDown = false;
    bool m_NoSituationData = false;
};
