// Tests of the cloud and sun shadows on the ground: the technique by pixel-shader version, capability and shadow
// path, the densities handed to the effect, and the pass on the engine's null device, which runs only with the
// option on, a shadow map and no Mappy camera.
#include "dispDev.h"
#include "genCameraModule.h"
#include "lgtLightMdl.h"
#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgShadowAttribute.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qkErrorManager.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "shdFXShadowVH.h"
#include "tcCloudShadowInputs.h"
#include "tcTerrainController.h"
#include "tcTerrainPatch.h"
#include "tcTerrainShaderHooks.h"
#include "tcTerrainShaderModule.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the shadow pass over the terrain from three sides: the technique an effect picks, the
// densities it is given, and the draw calls of a rendered pass. Where a device is needed, the
// engine is given a null machine, so no graphics card is involved. The pass gets its inputs
// through a hook; GiveInputs answers with s_Inputs, which a test changes between draws to switch
// one condition at a time.
const std::string s_Effect = std::string(VH_DATA_DIR) + "/Shader/ShadowVH.fx";
std::vector<std::string> s_Reports;
tcCloudShadowInputs s_Inputs;

// A plain function can't carry state, so the messages go to s_Reports, which the test clears
// before it installs this handler.
bool Catch(const qkErrorInfo& info)
{
    s_Reports.push_back(info.m_Message);
    return false;
}

bool GiveInputs(tcCloudShadowInputs& inputs)
{
    inputs = s_Inputs;
    return true;
}

// Runs one choice from start to end: an engine of its own, a device, an effect, then all torn down
// so that the next call starts afresh. Returns the technique's name, "none" if the effect does not
// load, or "no device".
std::string TechniqueOn(uint32_t pixelShader, bool capability, int32_t path)
{
    pfNullMachine machine = pfDefaultNullMachine();
    // The version is set on each adapter, so the outcome does not hang on which one the engine
    // picks, and before the machine is handed over and InitDirect3D runs.
    for (pfNullAdapter& adapter : machine.m_Adapters)
        adapter.m_Caps.PixelShaderVersion = pixelShader;
    qgEngineDx* engine = qgEngineDx::Create();
    engine->UseNullMachine(machine);
    std::string name = "no device";
    if (engine->InitDirect3D() && engine->Begin3D(nullptr))
    {
        tcCloudShadowInputs inputs;
        inputs.m_Capability33 = capability;
        inputs.m_RenderPath = path;
        shdFXShadowVH effect;
        name = effect.Load(s_Effect.c_str(), inputs) ? effect.GetEffect()->GetTechniqueName(effect.GetTechnique())
                                                     : "none";
        engine->End3D();
    }
    qgEngineDx::Destroy();
    return name;
}

} // namespace

TEST(tcTerrainCloudShadowTechnique, ThePathAndThePixelShadersChooseItAndNoPathIsReported)
{
    s_Reports.clear();
    // SetHandler returns the handler it replaces; it is kept so it can be put back before the
    // reports are compared.
    const qkErrorHandler kept = qkErrorManager::Get()->SetHandler({qkERR_ASSERT, "Assert", Catch});
    struct Case
    {
        uint32_t m_PixelShader;
        bool m_Capability;
        int32_t m_Path;
        const char* m_Technique;
    } cases[] = {
        {0xFFFF0200u, true, 0, "t0"},  {0xFFFF0200u, true, 1, "t1"},    {0xFFFF0104u, true, 1, "t2"},
        {0xFFFF0200u, false, 1, "t2"}, {0xFFFF0104u, false, 0, "none"}, {0xFFFF0300u, true, 2, "t1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TechniqueOn(c.m_PixelShader, c.m_Capability, c.m_Path), c.m_Technique)
            << std::hex << c.m_PixelShader << " path " << c.m_Path;
    qkErrorManager::Get()->SetHandler({qkERR_ASSERT, "Assert", kept});
    // Of the six cases just the one ending in "none" reports; the other five must stay silent.
    EXPECT_EQ(s_Reports, std::vector<std::string>{"no shadowmap rendering path available."});
}

TEST(tcTerrainCloudShadowEffect, TheWeatherGivesTheDensitiesUnlessTheCameraIsMappy)
{
    shdFXShadowVH effect;
    tcCloudShadowInputs inputs;
    inputs.m_ShadowAlpha = 0.3f;
    inputs.m_CloudAlpha = 0.25f;
    // Without the Mappy camera each value is 1 minus its alpha: 1 - 0.3 = 0.7 and 1 - 0.25 = 0.75.
    // With it both are 1, whatever the alphas.
    effect.SetDrawParameters(inputs, false, 64, 64, 100.0f, 1.0f);
    EXPECT_FLOAT_EQ(effect.GetLastShadowDensity(), 0.7f);
    EXPECT_FLOAT_EQ(effect.GetLastCloudColour(), 0.75f);
    effect.SetDrawParameters(inputs, true, 64, 64, 100.0f, 1.0f);
    EXPECT_FLOAT_EQ(effect.GetLastShadowDensity(), 1.0f);
    EXPECT_FLOAT_EQ(effect.GetLastCloudColour(), 1.0f);
}

namespace {

class tcTerrainCloudShadowPassTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(pfDefaultNullMachine());
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        // s_Inputs outlives each test, so it is reset here and then set to a state in which the
        // pass draws; the tests take conditions away from there.
        s_Inputs = tcCloudShadowInputs();
        s_Inputs.m_RenderPath = 1;
        s_Inputs.m_Capability33 = true;
        s_Inputs.m_ShadowOption = true;
        s_Inputs.m_AttributeEnabled = true;
        s_Inputs.m_HasShadowMap = true;
        m_Engine->GetTextureCtrl().CreateColorTexture(m_Map, 0xFFFFFFFFu);
        // s_Inputs gets a bare pointer, so m_Map has to hold the texture for as long as the pass
        // may use it.
        s_Inputs.m_ShadowTexture = m_Map->GetD3DTexture();
        tcGetTerrainShaderHooks().m_GetCloudShadowInputs = &GiveInputs;
        m_Terrain = new tcTerrainController;
        m_Terrain->Ignite("");
        m_Shader = m_Terrain->GetShaderModule();
        qkINI set;
        set.Parse(qkString("[DEFAULT0]\n"), false);
        m_Shader->LoadTerrainSetFrom(set, false);
        tcMapDimensions d = m_Terrain->GetDimensions();
        d.m_CellsX = d.m_CellsY = 128;
        m_Terrain->SetMapDimensions(d);
        m_Shader->ReloadShadowEffect();
        ASSERT_TRUE(m_Shader->GetShadowEffect() != nullptr);
        ASSERT_TRUE(m_Shader->GetShadowEffect()->Load(s_Effect.c_str(), s_Inputs));
        m_Shader->ReloadAllLayers();
        for (tcTerrainPatch* patch : m_Shader->GetPatches())
            patch->SetVisible(true);
        // With one patch hidden, the expected 3 draws show that hidden patches are skipped.
        m_Shader->GetPatches()[3]->SetVisible(false);
    }
    // Goes back through SetUp: the controller and the texture go while the device still exists,
    // then the device ends, then the engine. The hook is cleared so that later tests do not get
    // these inputs.
    void TearDown() override
    {
        m_Terrain->Shutdown();
        delete m_Terrain;
        tcGetTerrainShaderHooks().m_GetCloudShadowInputs = nullptr;
        m_Map.reset();
        m_Engine->End3D();
        qgEngineDx::Destroy();
    }
    uint32_t CountDraws()
    {
        pfRenderDevice& device = m_Engine->GetDevice();
        device.RecordCalls(true);
        device.ClearCalls();
        m_Shader->RenderLate();
        uint32_t count = 0;
        // The comparison adds 1 for an indexed draw and 0 for other calls.
        for (const pfDeviceCall& call : device.GetCalls())
            count += call.m_Kind == pfDeviceCall::DrawIndexed;
        device.RecordCalls(false);
        return count;
    }

    qgEngineDx* m_Engine = nullptr;
    qgTextureCtrl::Texture m_Map;
    tcTerrainController* m_Terrain = nullptr;
    tcTerrainShaderModule* m_Shader = nullptr;
};

} // namespace

TEST_F(tcTerrainCloudShadowPassTest, ThePassDrawsTheVisiblePatchesOnlyWithTheOptionAShadowMapAndNoMappyCamera)
{
    EXPECT_EQ(CountDraws(), 3u) << "three visible patches";
    EXPECT_EQ(m_Shader->GetShadowEffect()->GetCurrentPass(), 0);
    s_Inputs.m_ShadowOption = false;
    EXPECT_EQ(CountDraws(), 0u) << "the graphics option off";
    s_Inputs.m_ShadowOption = true;
    s_Inputs.m_SectorSwitch1 = true;
    EXPECT_EQ(CountDraws(), 0u) << "the sector graph's first switch";
    s_Inputs.m_SectorSwitch1 = false;
    {
        // The camera is handed to nothing here; being alive with a Mappy entry is enough to stop
        // the pass. The block ends its life before the next check.
        genCameraModule camera(nullptr);
        const E_GCM_CameraParam types[5] = {GCM_CAMERA_GAME, GCM_CAMERA_GAME, GCM_CAMERA_GAME, GCM_CAMERA_GAME,
                                            GCM_CAMERA_MAPPY};
        camera.SetParamTypes(types, 5);
        EXPECT_EQ(CountDraws(), 0u) << "the Mappy camera entry";
    }
    s_Inputs.m_HasShadowMap = false;
    EXPECT_EQ(CountDraws(), 0u) << "no shadow map: no pass";
    EXPECT_EQ(m_Shader->GetShadowEffect()->GetShadowTexture(), nullptr);
}

TEST_F(tcTerrainCloudShadowPassTest, TheSunAloneLightsThePassWhichSetsTheAttributesReceiveFlag)
{
    // A casting sun makes one pass; a sun that casts no shadow none.
    lgtLightMdl sun;
    sun.SetType(lgtLightMdl::Directional);
    sun.SetEmit(false);
    sun.SetCastShadow(true);
    qgShadowAttribute attribute;
    attribute.SetReceiveShadow(false);
    s_Inputs.m_SunLight = &sun;
    s_Inputs.m_Attribute = &attribute;
    // A count of 5 must not multiply the draws: one pass over three patches gives 3, not 15.
    s_Inputs.m_ShadowPassCount = 5;
    EXPECT_EQ(CountDraws(), 3u) << "one pass over the three visible patches";
    EXPECT_TRUE(attribute.GetReceiveShadow()) << "the option's answer";
    EXPECT_EQ(m_Engine->GetDispDev().GetShadowCasterCount(), 1u);
    sun.SetCastShadow(false);
    EXPECT_EQ(CountDraws(), 0u);
    EXPECT_EQ(m_Engine->GetDispDev().GetShadowCasterCount(), 0u);
    // The option off: the pass returns before it touches the attribute or the lights.
    attribute.SetReceiveShadow(false);
    s_Inputs.m_ShadowOption = false;
    EXPECT_EQ(CountDraws(), 0u);
    EXPECT_FALSE(attribute.GetReceiveShadow());
}
