// Tests of the device state cache over the null device: what reaches the device for passes, stage states,
// fog, lights, clip planes and the stacks.
#include "dispDev.h"

#include "lgtLightMdl.h"
#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgReportCatch.h"
#include "qgViewPort.h"
#include "shdStateSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using Call = pfDeviceCall;

uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

class dispDevTest : public testing::Test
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
        pfRenderDevice* device = nullptr;
        ASSERT_EQ(m_System->CreateDevice(0, pfD3DDEVTYPE_HAL, nullptr, pfD3DCREATE_HARDWARE_VERTEXPROCESSING,
                                         parameters, device),
                  pfD3D_OK);
        m_Device.reset(device);
        m_Device->RecordCalls(true);
        m_Dev = std::make_unique<dispDev>(*m_Device, 3);
        m_Device->ClearCalls();
    }
    void TearDown() override
    {
        m_Dev.reset();
        m_Device.reset();
    }
    const std::vector<Call>& Calls() const { return m_Device->GetCalls(); }

    std::unique_ptr<pfDirect3D> m_System;
    std::unique_ptr<pfRenderDevice> m_Device;
    std::unique_ptr<dispDev> m_Dev;
};

} // namespace

TEST_F(dispDevTest, ConstructionSendsTheDefaultsAndSwitchesEveryLightOff)
{
    // The device holds the defaults of the tracked stages, every light is off and every group is dirty.
    EXPECT_EQ(m_Device->GetRenderState(22), 2u);
    EXPECT_EQ(m_Device->GetRenderState(36), Bits(100.0f));
    EXPECT_EQ(m_Device->GetRenderState(168), 15u);
    EXPECT_EQ(m_Device->GetTextureStageState(0, 1), 4u);
    EXPECT_EQ(m_Device->GetTextureStageState(2, 1), 1u);
    EXPECT_EQ(m_Device->GetTextureStageState(2, 11), 2u);
    EXPECT_EQ(m_Device->GetSamplerState(1, 13), 256u);
    // Stage 3 is not tracked: nothing was sent to it.
    EXPECT_EQ(m_Device->GetTextureStageState(3, 11), 0u);
    EXPECT_FALSE(m_Device->GetLightEnable(1023));
    EXPECT_FALSE(m_Device->GetSoftwareVertexProcessing());
    for (uint32_t i = 0; i < dispDev::MaskCount; ++i)
        EXPECT_EQ(m_Dev->GetDirtyMask(i), 0xFFFFFFFFu) << i;
    EXPECT_EQ(std::memcmp(&m_Dev->GetMirror(), &m_Dev->GetDefaults(), sizeof(qgStateImage)), 0);
}

TEST_F(dispDevTest, TheSameDeviationInTwoPassesIsRestoredAndSentAgain)
{
    shdStateSet set;
    set.SetRenderState(22, 1);
    m_Dev->ApplyStateSet(set);
    EXPECT_EQ(Calls(), (std::vector<Call>{{Call::RenderState, 22, 1}}));
    m_Device->ClearCalls();
    m_Dev->ApplyStateSet(set);
    EXPECT_EQ(Calls(), (std::vector<Call>{{Call::RenderState, 22, 2}, {Call::RenderState, 22, 1}}));
}

TEST_F(dispDevTest, AnEmptySetAfterSrcBlendSendsOnlyItsDefault)
{
    shdStateSet blend;
    blend.SetRenderState(19, 5);
    m_Dev->ApplyStateSet(blend);
    m_Device->ClearCalls();
    m_Dev->ApplyStateSet(shdStateSet());
    EXPECT_EQ(Calls(), (std::vector<Call>{{Call::RenderState, 19, 2}}));
    // Nothing is dirty any more: a further empty set sends nothing.
    m_Device->ClearCalls();
    m_Dev->ApplyStateSet(shdStateSet());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(dispDevTest, StageAndSamplerDeviationsAreRestoredByTheirGroups)
{
    shdStateSet set;
    set.SetTextureStageState(1, 1, 4);
    set.SetSamplerState(0, 5, 1);
    set.SetSamplerState(0, 8, Bits(-1.0f));
    m_Dev->ApplyStateSet(set);
    EXPECT_EQ(m_Dev->GetDirtyMask(2), 1u << 0);
    EXPECT_EQ(m_Dev->GetDirtyMask(9), (1u << 5) | (1u << 8));
    m_Device->ClearCalls();
    m_Dev->ApplyStateSet(shdStateSet());
    // The level-of-detail bias (sampler state 8) is not among the restored states.
    EXPECT_EQ(Calls(), (std::vector<Call>{{Call::StageState, 1, 1, 1}, {Call::SamplerState, 0, 5, 2}}));
    EXPECT_EQ(m_Device->GetSamplerState(0, 8), Bits(-1.0f));
}

TEST_F(dispDevTest, AnEqualStageStateSendsNothingAndLeavesTheMasks)
{
    m_Dev->ApplyStateSet(shdStateSet());
    m_Dev->SetTextureStageState(0, 1, 4);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(m_Dev->GetDirtyMask(1), 0u);
    m_Dev->SetTextureStageState(0, 1, 2);
    EXPECT_EQ(Calls(), (std::vector<Call>{{Call::StageState, 0, 1, 2}}));
    EXPECT_EQ(m_Dev->GetDirtyMask(1), 1u);
}

TEST_F(dispDevTest, AStageOrStateBeyondTheTableIsRefused)
{
    qgReportCatch reports;
    m_Dev->SetTextureStageState(8, 1, 2);
    m_Dev->SetTextureStageState(0, 33, 2);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(reports.Reports().size(), 2u);
}

TEST_F(dispDevTest, TheSceneFogReachesTheDeviceAtTheFlush)
{
    // Fog off while a pass left FOGENABLE on: the next flush switches it off.
    shdStateSet fogged;
    fogged.SetRenderState(dispDev::RS_FOGENABLE, 1);
    m_Dev->ApplyStateSet(fogged);
    m_Device->ClearCalls();
    m_Device->SetRenderState(dispDev::RS_FOGENABLE, 1);
    m_Device->ClearCalls();
    m_Dev->ApplyStateSet(shdStateSet());
    EXPECT_EQ(Calls(), (std::vector<Call>{{Call::RenderState, dispDev::RS_FOGENABLE, 0}}));

    // Fog on: its values are sent once, FOGENABLE is left to the passes; a state set never records them.
    qgFog fog;
    fog.m_Enable = true;
    fog.m_Start = 5.0f;
    fog.m_End = 50.0f;
    fog.m_Color = 0xFF102030;
    m_Dev->SetFog(fog);
    m_Device->ClearCalls();
    shdStateSet set;
    set.SetRenderState(dispDev::RS_FOGSTART, Bits(1.0f));
    EXPECT_TRUE(set.IsEmpty());
    m_Dev->ApplyStateSet(set);
    EXPECT_EQ(Calls(), (std::vector<Call>{{Call::RenderState, 36, Bits(5.0f)},
                                          {Call::RenderState, 37, Bits(50.0f)},
                                          {Call::RenderState, 34, 0xFF102030},
                                          {Call::RenderState, 38, Bits(0.5f)}}));
    m_Device->ClearCalls();
    m_Dev->ApplyStateSet(set);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(m_Dev->GetFog().m_Color, 0xFF102030u);
}

TEST_F(dispDevTest, LightsGetDeviceIndicesByKind)
{
    lgtLightMdl point, shaderOnly, caster;
    shaderOnly.SetType(lgtLightMdl::ShaderOnly);
    caster.SetEmit(false);
    caster.SetCastShadow(true);
    m_Dev->AddLight(&point, true);
    m_Dev->AddLight(&shaderOnly, true);
    m_Dev->AddLight(&caster, true);
    // The point light: allocated and described, switched on, described again for its changed flag.
    EXPECT_EQ(point.GetDeviceLightIndex(), 0);
    EXPECT_FALSE(point.IsChanged());
    EXPECT_EQ(Calls(), (std::vector<Call>{{Call::SetLight, 0}, {Call::LightEnable, 0, 1}, {Call::SetLight, 0}}));
    // A type-3 light is among the lit and the shader lights only; a switched-off caster among the casters.
    EXPECT_EQ(shaderOnly.GetDeviceLightIndex(), -1);
    EXPECT_EQ(caster.GetDeviceLightIndex(), -1);
    EXPECT_EQ(m_Dev->GetLitLightCount(), 2u);
    EXPECT_EQ(m_Dev->GetLitLight(1), &shaderOnly);
    EXPECT_EQ(m_Dev->GetDeviceLightCount(), 1u);
    EXPECT_EQ(m_Dev->GetShaderLightCount(), 1u);
    EXPECT_EQ(m_Dev->GetShadowCasterCount(), 1u);
    EXPECT_EQ(m_Dev->GetShadowCaster(0), &caster);

    // ResetLights (false) empties the lists without a device call; the index stays with its light.
    m_Device->ClearCalls();
    m_Dev->ResetLights(false);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(m_Dev->GetLitLightCount() + m_Dev->GetDeviceLightCount() + m_Dev->GetShaderLightCount() +
                  m_Dev->GetShadowCasterCount(),
              0u);
    EXPECT_EQ(point.GetDeviceLightIndex(), 0);

    // The next frame, unchanged and not enabled on the device: nothing is sent; ResetLights (true) switches
    // the frame's indices off.
    m_Dev->AddLight(&point, false);
    EXPECT_TRUE(Calls().empty());
    m_Dev->ResetLights(true);
    EXPECT_EQ(Calls(), (std::vector<Call>{{Call::LightEnable, 0, 0}}));
}

TEST_F(dispDevTest, ALightBeyondTheSlotsIsNotSentAndAGoneLightGivesItsIndexBack)
{
    std::vector<std::unique_ptr<lgtLightMdl>> lights;
    for (uint32_t i = 0; i < dispDev::MaxLights; ++i)
    {
        lights.push_back(std::make_unique<lgtLightMdl>());
        m_Dev->AddLight(lights.back().get(), false);
    }
    EXPECT_EQ(m_Dev->GetUsedLightIndexCount(), dispDev::MaxLights);
    m_Device->ClearCalls();
    lgtLightMdl extra;
    m_Dev->AddLight(&extra, true);
    EXPECT_EQ(extra.GetDeviceLightIndex(), -1);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(m_Dev->GetDeviceLightCount(), dispDev::MaxLights);
    EXPECT_EQ(m_Dev->GetLitLightCount(), dispDev::MaxLights + 1);

    // The light of index 5 goes: it leaves the lists, is switched off and its index is free again.
    lights[5].reset();
    EXPECT_EQ(Calls(), (std::vector<Call>{{Call::LightEnable, 5, 0}}));
    EXPECT_EQ(m_Dev->GetDeviceLightCount(), dispDev::MaxLights - 1);
    m_Dev->ResetLights(false);
    m_Device->ClearCalls();
    m_Dev->AddLight(&extra, false);
    EXPECT_EQ(extra.GetDeviceLightIndex(), 5);
}

TEST_F(dispDevTest, ClipPlanesSwitchOnePlaneAtATime)
{
    const float plane[4] = {0.0f, 0.0f, 1.0f, -2.0f};
    m_Dev->SetClipPlane(3, plane);
    EXPECT_EQ(Calls(), (std::vector<Call>{{Call::RenderState, dispDev::RS_CLIPPLANEENABLE, 8}, {Call::ClipPlane, 3}}));
    float sent[4] = {};
    m_Device->GetClipPlane(3, sent);
    EXPECT_FLOAT_EQ(sent[3], -2.0f);
    m_Device->ClearCalls();
    m_Dev->SetClipPlane(3, plane);
    EXPECT_EQ(Calls(), (std::vector<Call>{{Call::ClipPlane, 3}}));
    m_Device->ClearCalls();
    m_Dev->DisableClipPlanes();
    m_Dev->DisableClipPlanes();
    EXPECT_EQ(Calls(), (std::vector<Call>{{Call::RenderState, dispDev::RS_CLIPPLANEENABLE, 0}}));
    // The flush leaves the switch to its owner.
    m_Dev->SetClipPlane(0, plane);
    m_Device->ClearCalls();
    m_Dev->ApplyStateSet(shdStateSet());
    EXPECT_TRUE(Calls().empty());
}

TEST_F(dispDevTest, TheStacksGiveBackWhatWasPushed)
{
    qgReportCatch reports;
    qgViewPort small;
    small.Set(1.0f, 2.0f, 30.0f, 20.0f, 0.0f, 1.0f);
    m_Dev->PushViewPort(&small);
    qgViewPort now;
    m_Dev->GetViewPort(now);
    EXPECT_EQ(now.m_Width, 30u);
    m_Dev->PopViewPort();
    m_Dev->GetViewPort(now);
    EXPECT_EQ(now.m_Width, 64u);

    const uint32_t grey = 0xFF808080;
    m_Dev->PushAmbient(&grey);
    float rgba[4];
    m_Dev->GetAmbient(rgba);
    EXPECT_NEAR(rgba[0], 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(rgba[3], 1.0f, 1e-6f);
    EXPECT_EQ(m_Dev->GetDirtyMask(0) & (1u << 8), 1u << 8);
    m_Dev->PopAmbient();
    EXPECT_EQ(m_Device->GetRenderState(dispDev::RS_AMBIENT), 0u);

    m_Dev->PushRenderTarget(0);
    m_Dev->PopRenderTarget(0);
    m_Dev->PushDepthStencil();
    m_Dev->PopDepthStencil();
    EXPECT_EQ(m_Dev->GetDepthStencilColorType(), 0u);
    EXPECT_TRUE(reports.Reports().empty());
    // Pops of empty stacks are reported and do nothing.
    m_Device->ClearCalls();
    m_Dev->PopViewPort();
    m_Dev->PopAmbient();
    m_Dev->PopRenderTarget(0);
    m_Dev->PopDepthStencil();
    EXPECT_EQ(reports.Reports().size(), 4u);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(dispDevTest, ScenesAreBegunAndEndedOnce)
{
    m_Dev->BeginScene();
    m_Dev->BeginScene();
    EXPECT_TRUE(m_Dev->IsInScene());
    m_Dev->EndScene();
    m_Dev->EndScene();
    EXPECT_EQ(m_Device->GetCounters().m_Scenes, 1u);
    EXPECT_EQ(m_Device->GetCounters().m_SceneEnds, 1u);
}

TEST_F(dispDevTest, ResetStatesPutsTheDefaultsBackOnTheDevice)
{
    shdStateSet set;
    set.SetRenderState(27, 0);
    m_Dev->ApplyStateSet(set);
    m_Dev->ResetStates();
    EXPECT_EQ(m_Device->GetRenderState(27), 1u);
    EXPECT_EQ(m_Dev->GetMirror().m_Render[27], 1u);
    EXPECT_EQ(m_Dev->GetDirtyMask(16), 0xFFFFFFFFu);
}
