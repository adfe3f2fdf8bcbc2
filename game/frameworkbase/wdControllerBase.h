// wdControllerBase: the base of every world controller, the middle level of the world's tree.
#pragma once

#include "wdObjectList.h"

#include <cstdint>

class qkFileZipDir;
class qkStreamBin;
class qkString;
class wdModuleBase;

// A controller registers with the current world when ignited and holds the modules that registered with
// it. Most of its lifecycle operations forward the step to every registered module in registration order;
// the situation operations write and read one archive block per module.
class wdControllerBase
{
public:
    wdControllerBase();
    // Unregisters from the world when still registered, then forgets its modules without calling them.
    virtual ~wdControllerBase();
    wdControllerBase(const wdControllerBase&) = delete;
    wdControllerBase& operator=(const wdControllerBase&) = delete;

    // Registers with the current world (not registered when there is none); always true.
    virtual bool Ignite(const char* name);
    // Called once every controller exists.
    virtual bool PostIgnite() { return true; }
    // Unregisters from the world and shuts down the modules still registered.
    virtual void Shutdown();
    virtual void Reset() {}
    virtual void Process() {}
    // RenderReflection of every module.
    virtual void RenderReflection();
    virtual bool PrepareRender() { return true; }
    virtual void Render() {}
    // The passes of the game world's frame that every controller may take part in, each broadcast by the
    // world in the order it made its controllers. PrepareRenderEarly runs before the reflection and the
    // controllers' PrepareRender (the sectors prepare their graph); RenderShadows right after the sectors
    // drew (the puppets' shadows); RenderLate after the environment's passes, before the post effects (the
    // sectors' last pass); ClearVisibleLists before Process in the game state 15 (the trees forget what they
    // listed as visible).
    virtual void PrepareRenderEarly() {}
    virtual void RenderShadows() {}
    virtual void RenderLate() {}
    virtual void ClearVisibleLists() {}
    virtual bool QueryA(int value);
    virtual bool QueryB(int value);
    // Reads every module's block; false when a module's Serialize failed or a block was refused.
    virtual bool m_bLoadSituation(qkFileZipDir& archive);
    // Writes every module's block; false when a module's Serialize failed.
    virtual bool m_bSaveSituation(qkFileZipDir& archive);
    // What a controller writes after every controller saved its blocks (the puppets); the world does not
    // count the result.
    virtual bool m_bLateSaveSituation(qkFileZipDir&) { return true; }
    // m_bLinkSituation of every module; their results are not counted.
    virtual bool m_bLinkSituation();
    // m_bPostLinkSituation of every module; their results are not counted.
    virtual bool m_bPostLinkSituation();
    // The second reading pass: SerializeLate of every module over its whole block.
    virtual bool m_bLateLoadSituation(qkFileZipDir& archive);
    virtual void OnFrameMessage(int id, int type, int data);
    // HookA of every module.
    virtual void HookA();
    virtual void HookB() {}
    virtual void HookC(int value);
    // HookD and HookE of every module.
    virtual void HookD();
    virtual void HookE();
    // The graphics options changed: OnOptionsChanged of every module, in registration order, with the
    // options' list of set level indices.
    virtual void OnGraphicsOptionsChanged(const int32_t* values, uint32_t count);

    // Loads each module's block from a situation archive: a module without a block, or whose block is too
    // short for its version word (reported), is told it has no situation; an empty block changes nothing; a
    // block newer than this program is reported and not read, as by m_bLoadSituation; otherwise the version
    // word becomes the loaded version and the module reads the rest. True when no block was refused and every
    // module that read its block read it.
    bool LoadModulesSituation(qkFileZipDir& archive);

    // Reads the version word in front of a non-empty block, leaving the stream behind it in reading mode. A
    // block too short to hold the word, or written by a newer program than this one, is refused with a
    // message: reading a newer layout as if it were the current one would build garbage.
    static bool ReadBlockVersion(qkStreamBin& stream, const qkString& blockName, uint32_t& version);

    // Appends the module; false, with a warning, when it is already registered.
    bool AddModule(wdModuleBase* module);
    // Unlinks the first entry of the module; false when it is absent.
    bool RemoveModule(wdModuleBase* module);

    const wdObjectList<wdModuleBase>& GetModules() const { return m_Modules; }
    bool IsRegistered() const { return m_Registered; }
    bool IsIgnited() const { return m_Ignited; }
    bool IsShutDown() const { return m_ShutDown; }

private:
    friend class wdWorldInstanceBase;

    bool m_Registered = false;
    bool m_Ignited = false;
    bool m_ShutDown = false;
    wdObjectList<wdModuleBase> m_Modules;
};
