// Tests of the particle draw control on the null device: allocation across slots, lock flags, shader keys,
// the draws of a shader slot's ranges, and the engine owning the control.
#include "sysCtrl.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgParticleDraw.h"
#include "qgRenderContext.h"
#include "qgVBDx.h"
#include "qkMem.h"
#include "sysFRShaderSlot.h"
#include "sysFacingRender.h"
#include "sysParticle.h"
#include "sysRenderSettings.h"
#include "sysVBSlot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A control made inside a test body is destroyed when that body ends, which is before TearDown
// takes the engine away. The control's buffers therefore do not outlive the device.
class sysCtrlTest : public testing::Test
{
protected:
    void SetUp() override { m_Engine = qgEngineDx::Create(); }
    void TearDown() override { qgEngineDx::Destroy(); }
    pfRenderDevice& Device() { return m_Engine->GetDevice(); }
    std::vector<pfDeviceCall> Draws()
    {
        std::vector<pfDeviceCall> draws;
        for (const pfDeviceCall& call : Device().GetCalls())
            if (call.m_Kind == pfDeviceCall::Draw)
                draws.push_back(call);
        return draws;
    }
    qgEngineDx* m_Engine = nullptr;
};

} // namespace

TEST_F(sysCtrlTest, AFreshControlHasOneRewoundSlot)
{
    sysCtrl control;
    EXPECT_EQ(control.GetVBSlotCount(), 1u);
    EXPECT_EQ(control.GetCurrentSlot(), 0u);
    EXPECT_FALSE(control.IsFrameStarted());
    EXPECT_FLOAT_EQ(control.m_Scale, 1.0f);
    EXPECT_TRUE(control.m_Enabled);
    const sysVBSlot& slot = *control.GetVBSlot(0);
    // This capacity is the limit that the allocation test below runs into with its first request.
    EXPECT_EQ(slot.GetCapacity(), 30000u);
    EXPECT_EQ(slot.GetUsed(), 0u);
    EXPECT_FALSE(slot.GetBuffer()->IsLocked());
    EXPECT_TRUE(slot.GetBuffer()->IsDynamic());
    EXPECT_EQ(slot.GetBuffer()->GetDeclaration().GetStreamSize(0), 24u);
}

TEST_F(sysCtrlTest, AllocateGrantsWhatTheSlotHoldsThenMovesToANewSlot)
{
    sysCtrl control;
    control.BeginFrame();
    // The steps build on each other: one control goes through all of them, so a row's slot and
    // start follow from the rows before it.
    struct Step
    {
        uint32_t requested;
        uint32_t granted;
        uint32_t slot;
        uint32_t start;
        uint32_t lockFlags;
    };
    // A grant may be smaller than the request, and the caller asks again for the rest. 40000 gets
    // 30000 and fills slot 0, the remaining 10000 open slot 1, and 600 more start there at 10000.
    const Step steps[] = {
        {40000, 30000, 0, 0, sysVBSlot::LOCK_DISCARD_NOSYSLOCK},     // a fresh slot: all it holds, discarding
        {10000, 10000, 1, 0, sysVBSlot::LOCK_DISCARD_NOSYSLOCK},     // the rest from a second slot, added
        {600, 600, 1, 10000, sysVBSlot::LOCK_NOOVERWRITE_NOSYSLOCK}, // after the start: no overwrite
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.requested);
        const sysCtrl::Allocation a = control.Allocate(step.requested);
        EXPECT_NE(a.m_Pointer, nullptr);
        EXPECT_EQ(a.m_Granted, step.granted);
        EXPECT_EQ(a.m_Slot, step.slot);
        EXPECT_EQ(a.m_Start, step.start);
        // A discarding lock lets the driver hand out fresh memory, while a no-overwrite lock
        // promises not to touch what earlier draws may still read. That is why only a start of 0
        // may discard.
        EXPECT_EQ(control.GetVBSlot(a.m_Slot)->GetBuffer()->GetLastLockFlags(), step.lockFlags);
        // Commit takes the granted count and not the requested one, 30000 in the first step. It
        // also unlocks the buffer, which has to happen before anything is drawn from it.
        control.Commit(a.m_Slot, a.m_Granted);
        EXPECT_FALSE(control.GetVBSlot(a.m_Slot)->GetBuffer()->IsLocked());
    }
    EXPECT_EQ(control.GetVBSlotCount(), 2u);
    // The two later steps add up in slot 1: 10000 + 600.
    EXPECT_EQ(control.GetVBSlot(1)->GetUsed(), 10600u);

    // The next frame rewinds both slots and starts again from the first; no slot is added.
    control.BeginFrame();
    EXPECT_EQ(control.GetCurrentSlot(), 0u);
    EXPECT_EQ(control.GetVBSlot(0)->GetUsed(), 0u);
    EXPECT_EQ(control.GetVBSlot(1)->GetUsed(), 0u);
    // Slot 1 still exists at this point, but a small request has to be served from the start of
    // slot 0.
    const sysCtrl::Allocation again = control.Allocate(100);
    EXPECT_EQ(again.m_Slot, 0u);
    EXPECT_EQ(again.m_Start, 0u);
    control.Commit(again.m_Slot, again.m_Granted);

    // Unlike BeginFrame, which keeps the added slots for reuse, Reset goes back to a single slot.
    control.Reset();
    EXPECT_EQ(control.GetVBSlotCount(), 1u);
    EXPECT_EQ(control.GetShaderSlotCount(), 0u);
}

TEST_F(sysCtrlTest, ShaderKeysFromFileTitlesAndVariants)
{
    struct Case
    {
        const char* name;
        bool flag1;
        bool flag2;
        const char* key;
    };
    // The folder and the extension are cut off, with either kind of slash, and the suffixes come
    // in a fixed order, "_#FB" before "_#G". A slash in first place is not taken as a folder and
    // stays in the key.
    const Case cases[] = {
        {"Data/Shader/Fire.fx", true, false, "Fire_#FB"},
        {"Fire.fx", true, false, "Fire_#FB"},
        {"Data\\Shader\\Fire.fx", false, true, "Fire_#G"},
        {"Fire", true, true, "Fire_#FB_#G"},
        {"/Fire.fx", false, false, "/Fire"}, // the only separator first: an empty folder
    };
    for (const Case& c : cases)
        EXPECT_STREQ(sysCtrl::MakeKey(c.name, c.flag1, c.flag2).c_str(), c.key) << c.name;

    sysCtrl control;
    // Both spellings give the key "Smoke_#FB" and so the same slot. The request without flags has
    // the key "Smoke", which makes two slots for three calls.
    sysFRShaderSlot* withFolder = control.GetShaderSlot("Data/Shader/Smoke.fx", true, false);
    sysFRShaderSlot* bare = control.GetShaderSlot("Smoke.fx", true, false);
    EXPECT_EQ(withFolder, bare);
    EXPECT_NE(control.GetShaderSlot("Smoke.fx", false, false), bare);
    EXPECT_EQ(control.GetShaderSlotCount(), 2u);
}

TEST(sysCtrlEngineTest, TheEngineMakesTheControlAtItsStartRewindsItEachSceneAndDeletesItAtTheEnd)
{
    // The maker is static and is read when the engine starts its device, so it has to be set
    // before Begin3D. It also outlives the engine, which is why it is set back to null further
    // down.
    qgEngineDx::SetParticleDrawMaker(&sysCtrl::MakeForEngine);
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    EXPECT_EQ(sysCtrl::Get(), nullptr) << "none before the device";
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    sysCtrl* control = sysCtrl::Get();
    ASSERT_NE(control, nullptr);
    // The cast compares both sides as base pointers, since a base part need not lie at the address
    // of the whole object.
    EXPECT_EQ(static_cast<qgParticleDraw*>(control), engine->GetParticleDraw());
    EXPECT_EQ(control->GetVBSlotCount(), 1u);
    EXPECT_FALSE(control->IsFrameStarted());

    // A scene opens the control's frame, rewinding what the last one filled; its end closes it.
    engine->BeginScene();
    EXPECT_TRUE(control->IsFrameStarted());
    // This request fills slot 0 exactly, so the 500 that follow have no room there and move the
    // control on to slot 1.
    const sysCtrl::Allocation first = control->Allocate(30000);
    control->Commit(first.m_Slot, first.m_Granted);
    const sysCtrl::Allocation second = control->Allocate(500);
    control->Commit(second.m_Slot, second.m_Granted);
    EXPECT_EQ(control->GetCurrentSlot(), 1u);
    engine->EndScene();
    EXPECT_FALSE(control->IsFrameStarted());
    engine->BeginScene();
    EXPECT_EQ(control->GetCurrentSlot(), 0u);
    EXPECT_EQ(control->GetVBSlot(0)->GetUsed(), 0u);
    EXPECT_EQ(control->GetVBSlot(1)->GetUsed(), 0u);

    // The scene graph's step renders the engine's control in the context's pass.
    sysFacingRender fire("Fire.fx", false);
    qkVector<sysParticle> one(1);
    one[0].m_Life = 0.5f;
    sysRenderSettings settings;
    qgRenderContext particlePass;
    // Pass kind 4 is the one the particle shader's passes belong to. Queue and RenderPass get the
    // same context, so what is queued is found again.
    particlePass.m_PassKind = 4;
    ASSERT_TRUE(fire.Queue(particlePass, one, settings));
    engine->GetDevice().RecordCalls(true);
    // The calls are cleared after the particle was queued, so the one draw counted below comes
    // from RenderPass alone.
    engine->GetDevice().ClearCalls();
    sysCtrl::RenderPass(particlePass);
    size_t draws = 0;
    for (const pfDeviceCall& call : engine->GetDevice().GetCalls())
        draws += call.m_Kind == pfDeviceCall::Draw ? 1 : 0;
    EXPECT_EQ(draws, 1u);
    engine->GetDevice().RecordCalls(false);
    engine->EndScene();

    // End3D deletes the control, and both ways to reach it, through the engine and through
    // sysCtrl::Get, have to give null afterwards.
    engine->End3D();
    EXPECT_EQ(engine->GetParticleDraw(), nullptr);
    EXPECT_EQ(sysCtrl::Get(), nullptr);
    qgEngineDx::Destroy();
    qgEngineDx::SetParticleDrawMaker(nullptr);
    // Without a maker the engine starts without a control.
    engine = qgEngineDx::Create();
    engine->UseNullMachine(pfDefaultNullMachine());
    ASSERT_TRUE(engine->InitDirect3D() && engine->Begin3D(nullptr));
    EXPECT_EQ(engine->GetParticleDraw(), nullptr);
    // Opening and closing a scene has to work while the engine's particle draw is null.
    engine->BeginScene();
    engine->EndScene();
    qgEngineDx::Destroy();
}
