// uniUnitController: the world controller of units: the prototype module, the selection and the information display.
#pragma once

#include "qkString.h"
#include "wdControllerBase.h"

#include <cstdint>

class uniModulePrototype;
class uniSelectionModule;
class uniShowInfo;

// The ninth controller of the world. It makes its three modules at its ignite, in a fixed order (the prototype
// module, the selection module, the information display), passes the world's lifecycle on to them in that
// order, resets the device fog before they draw, and lists a profiler channel per module and phase. It fills
// the tables through which the framework and the entities reach the selection and the information display.
// One instance, published while it lives.
class uniUnitController : public wdControllerBase
{
public:
    static constexpr uint32_t MODULE_COUNT = 3;
    static constexpr uint32_t PHASE_COUNT = 3;

    uniUnitController();
    ~uniUnitController() override;

    static uniUnitController* Get();
    // The maker the world calls; Register puts it into the world's table.
    static wdControllerBase* Create();
    static void Register();

    bool Ignite(const char* name) override;
    bool PostIgnite() override { return true; }
    void Shutdown() override;
    void Reset() override;
    void Process() override;
    bool PrepareRender() override;
    void Render() override;
    bool QueryA(int value) override;
    bool QueryB(int value) override;
    void HookB() override;
    void HookC(int value) override;

    uniModulePrototype* GetModulePrototype() const;
    // The module of the table's slot (0 to 2), or null.
    wdModuleBase* GetModule(uint32_t slot) const { return slot < MODULE_COUNT ? s_Modules[slot] : nullptr; }
    // The profiler channel of a phase ("Process", "Render", "Draw") and a slot, and its name.
    int32_t GetChannel(uint32_t phase, uint32_t slot) const
    {
        return m_Channels[phase % PHASE_COUNT][slot % MODULE_COUNT];
    }
    const qkString& GetChannelName(uint32_t phase, uint32_t slot) const
    {
        return m_ChannelNames[phase % PHASE_COUNT][slot % MODULE_COUNT];
    }

private:
    void FillHooks();
    static void EmptyHooks();

    static inline wdModuleBase* s_Modules[MODULE_COUNT] = {nullptr, nullptr, nullptr};
    int32_t m_Channels[PHASE_COUNT][MODULE_COUNT] = {};
    qkString m_ChannelNames[PHASE_COUNT][MODULE_COUNT];
};
