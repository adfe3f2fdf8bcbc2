// Tests of the effect state manager over the null device: what an effect's state changes send, and what the
// device wrapper's next state set puts back.
#include "FXStateManager.h"

#include "dispDev.h"
#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "shdStateSet.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Call = pfDeviceCall;

// Holds a null device that records its calls and the wrapper under test on top of it, so tests can
// compare what was sent, what the wrapper mirrors and what the device holds.
class FXStateManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        pfD3DPRESENT_PARAMETERS parameters;
        parameters.BackBufferWidth = 64;
        parameters.BackBufferHeight = 32;
        parameters.BackBufferFormat = pfD3DFMT_X8R8G8B8;
        parameters.Windowed = true;
        m_System = pfCreateNullDirect3D(pfDefaultNullMachine());
        // CreateDevice hands back a raw pointer; the fixture takes ownership of it only after the
        // call has succeeded.
        pfRenderDevice* device = nullptr;
        ASSERT_EQ(m_System->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING,
                                         parameters, device),
                  pfD3D_OK);
        m_Device.reset(device);
        m_Device->RecordCalls(true);
        m_Dev = std::make_unique<dispDev>(*m_Device, 3);
        // An empty state set puts back what construction marked, so that every group starts clean.
        m_Dev->ApplyStateSet(shdStateSet());
        // Recording is already on while the wrapper is built, so its setup calls are dropped here
        // and each test starts from an empty list.
        m_Device->ClearCalls();
    }
    void TearDown() override
    {
        // The wrapper was built on a reference to the device, so it has to go first.
        m_Dev.reset();
        m_Device.reset();
    }
    const std::vector<Call>& Calls() const { return m_Device->GetCalls(); }

    std::unique_ptr<pfDirect3D> m_System;
    std::unique_ptr<pfRenderDevice> m_Device;
    std::unique_ptr<dispDev> m_Dev;
};

} // namespace

TEST_F(FXStateManagerTest, AnEqualRenderStateSendsNothingAndMarksNothing)
{
    FXStateManager& manager = m_Dev->GetStateManager();
    const uint32_t before = m_Dev->GetDirtyMask(0);
    // The value is read from the device itself, so the call is a repeat whatever the starting
    // state is.
    EXPECT_EQ(manager.SetRenderState(27, m_Device->GetRenderState(27)), pfD3D_OK);
    EXPECT_EQ(manager.SetRenderState(7, m_Device->GetRenderState(7)), pfD3D_OK);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(m_Dev->GetDirtyMask(0), before);
}

TEST_F(FXStateManagerTest, AChangedRenderStateIsRestoredByTheNextStateSet)
{
    FXStateManager& manager = m_Dev->GetStateManager();
    const uint32_t reference = m_Dev->GetDefaults().m_Render[27];
    // Flipping the lowest bit gives a value that differs from the reference whatever that is: 0
    // becomes 1 and 1 becomes 0.
    EXPECT_EQ(manager.SetRenderState(27, reference ^ 1u), pfD3D_OK);
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_EQ(Calls()[0].m_Kind, uint32_t(Call::RenderState));
    EXPECT_EQ(Calls()[0].m_A, 27u);
    EXPECT_NE(m_Dev->GetDirtyMask(0), 0u);
    EXPECT_EQ(m_Dev->GetMirror().m_Render[27], reference ^ 1u);
    // Without this, the first call checked below would be the change just made, not the restoring
    // one.
    m_Device->ClearCalls();

    shdStateSet set;
    // The set says nothing about state 27, so only the mark left by the manager can bring its
    // reference value back.
    set.SetRenderState(22, 1);
    m_Dev->ApplyStateSet(set);
    // The reference value first, then the set's own entry.
    ASSERT_GE(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].m_A, 27u);
    EXPECT_EQ(Calls()[0].m_B, reference);
    EXPECT_EQ(Calls().back().m_A, 22u);
    EXPECT_EQ(m_Device->GetRenderState(27), reference);
}

TEST_F(FXStateManagerTest, StageAndSamplerStatesTakeTheWrappersCachingSetters)
{
    FXStateManager& manager = m_Dev->GetStateManager();
    manager.SetSamplerState(0, 5, m_Device->GetSamplerState(0, 5));
    manager.SetTextureStageState(1, 1, m_Device->GetTextureStageState(1, 1));
    EXPECT_TRUE(Calls().empty());
    // Both values must differ from what the device holds, or the caching setters would send
    // nothing and the count of two would fail.
    manager.SetSamplerState(0, 5, 1);
    manager.SetTextureStageState(1, 1, 2);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].m_Kind, uint32_t(Call::SamplerState));
    EXPECT_EQ(Calls()[1].m_Kind, uint32_t(Call::StageState));
    // The mirror has to follow each change, since a stale entry would make a later comparison skip
    // or repeat a call.
    EXPECT_EQ(m_Dev->GetMirror().m_Sampler[0][5], 1u);
    EXPECT_EQ(m_Dev->GetMirror().m_Stage[1][1], 2u);
}

TEST_F(FXStateManagerTest, LightsMaterialAndTransformsGoStraightToTheDevice)
{
    FXStateManager& manager = m_Dev->GetStateManager();
    pfD3DLIGHT9 light;
    light.Diffuse[0] = 0.5f;
    EXPECT_EQ(manager.SetLight(3, light), pfD3D_OK);
    EXPECT_EQ(manager.LightEnable(3, true), pfD3D_OK);
    pfD3DMATERIAL9 material;
    EXPECT_EQ(manager.SetMaterial(material), pfD3D_OK);
    float matrix[16] = {};
    matrix[0] = matrix[5] = matrix[10] = matrix[15] = 2.0f;
    EXPECT_EQ(manager.SetTransform(pfD3DTS_WORLD, matrix), pfD3D_OK);
    // Read back from the device rather than the mirror, which shows that the values arrived there.
    pfD3DLIGHT9 sent;
    ASSERT_EQ(m_Device->GetLight(3, sent), pfD3D_OK);
    EXPECT_EQ(sent.Diffuse[0], 0.5f);
    EXPECT_TRUE(m_Device->GetLightEnable(3));
    float world[16];
    m_Device->GetTransform(pfD3DTS_WORLD, world);
    // Element 5 is the second one on the diagonal, so this fails if only the start of the matrix
    // was copied.
    EXPECT_EQ(world[5], 2.0f);
}
