// Tests of the render engine on counting null devices: scenes, the frame rate, the transform cache, the
// instructions, the device listeners, the device choice and the loss and reset of the device.
#include "qgEngineDx.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfWindowSystem.h"
#include "qgColorType.h"
#include "qgDrawRecord.h"
#include "qgFontDx.h"
#include "qgQuadRenderer.h"
#include "qgRenderTargetDx.h"
#include "qgRenderTextureDx.h"
#include "qgScreenMessages.h"
#include "qgShape3D.h"
#include "qgStats.h"
#include "qgTextureCtrl.h"
#include "qgTextureDx.h"
#include "qgVBCtrl.h"
#include "qkClock.h"
#include "qkInstruction.h"
#include "qkMem.h"
#include "qkVString.h"
#include "vhFontFile.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A clock the test moves by hand.
class ManualClock : public qkClock
{
public:
    uint64_t GetTime() override { return m_Now; }
    uint64_t m_Now = 5000;
};

// A listener that writes its name and the event into a shared log.
class LoggingListener : public qgDeviceListener
{
public:
    LoggingListener(std::vector<std::string>& log, const char* name) : m_Log(log), m_Name(name) {}
    void OnLostDevice() override { m_Log.push_back(m_Name + " lost"); }
    void OnResetDevice() override { m_Log.push_back(m_Name + " reset"); }

private:
    std::vector<std::string>& m_Log;
    std::string m_Name;
};

class qgEngineDxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        setenv("VH_WINDOW", "headless", 1);
        m_Engine = qgEngineDx::Create();
    }
    void TearDown() override
    {
        qgEngineDx::Destroy();
        pfWindowShutdown();
    }

    // Starts the engine on its own window over the machine.
    bool Start(const pfNullMachine& machine)
    {
        m_Engine->UseNullMachine(machine);
        return m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr);
    }

    static void Run(const char* name, std::vector<const char*> parameters)
    {
        const qkInstructionDesc* table = qgEngineDx::GetInstructionTable();
        qkVString words;
        words.push_back(name);
        for (const char* p : parameters)
            words.push_back(p);
        for (; table->m_Function != nullptr; ++table)
            if (std::strcmp(table->m_Name, name) == 0)
            {
                table->m_Function(words);
                return;
            }
        ADD_FAILURE() << "no instruction " << name;
    }

    qgEngineDx* m_Engine = nullptr;
};

TEST_F(qgEngineDxTest, TheDeviceSceneBeginsOnceHoweverOftenTheFrameAsks)
{
    ASSERT_TRUE(Start(pfDefaultNullMachine()));
    const pfDeviceCounters& device = m_Engine->GetDevice().GetCounters();
    m_Engine->BeginScene();
    m_Engine->BeginScene();
    EXPECT_TRUE(m_Engine->IsInScene());
    m_Engine->EndScene();
    EXPECT_EQ(device.m_Scenes, 1u);
    EXPECT_EQ(device.m_SceneEnds, 1u);
    EXPECT_FALSE(m_Engine->IsInScene());
    // An end without a scene reaches no device.
    m_Engine->EndScene();
    EXPECT_EQ(device.m_SceneEnds, 1u);
}

TEST_F(qgEngineDxTest, TheFrameRateChangesOnlyAfterMoreThanASecond)
{
    ManualClock clock;
    m_Engine->SetClock(&clock);
    auto frames = [&](uint32_t count, uint64_t stepMs) {
        for (uint32_t i = 0; i < count; ++i)
        {
            m_Engine->BeginScene();
            clock.m_Now += stepMs;
            m_Engine->EndScene();
        }
    };
    // The first frame starts the count at its own end time.
    clock.m_Now = 1000;
    m_Engine->BeginScene();
    m_Engine->EndScene();
    EXPECT_EQ(m_Engine->GetFramesPerSecond(), 0.0f);
    // 20 frames of 50 ms make exactly 1000 ms: not enough.
    frames(20, 50);
    EXPECT_EQ(m_Engine->GetFramesPerSecond(), 0.0f);

    // A fresh count: 30 frames over 1500 ms (29 quick ones, then a long one) give 20 frames per second and
    // 50 ms per frame.
    qgEngineDx::Destroy();
    m_Engine = qgEngineDx::Create();
    m_Engine->SetClock(&clock);
    m_Engine->UpdateFrameRate();
    frames(29, 10);
    EXPECT_EQ(m_Engine->GetFramesPerSecond(), 0.0f);
    frames(1, 1210);
    EXPECT_FLOAT_EQ(m_Engine->GetFramesPerSecond(), 20.0f);
    EXPECT_FLOAT_EQ(m_Engine->GetMillisecondsPerFrame(), 50.0f);
}

TEST_F(qgEngineDxTest, TheTransformCacheRecomputesOnlyWhatChanged)
{
    qmMatrix view;
    view.At(3, 0) = 10.0f;
    qmMatrix world;
    world.At(3, 1) = 2.0f;
    qmMatrix projection;
    projection.At(0, 0) = 2.0f;
    m_Engine->SetProjectionMatrix(projection, true);
    m_Engine->GetWorldViewProj();
    const uint32_t vp = m_Engine->GetViewProjComputations();
    const uint32_t wvp = m_Engine->GetWorldViewProjComputations();

    m_Engine->SetViewMatrix(view, true);
    const qmMatrix* product = m_Engine->GetWorldViewProj();
    EXPECT_EQ(m_Engine->GetViewProjComputations(), vp + 1);
    EXPECT_EQ(m_Engine->GetWorldViewProjComputations(), wvp + 1);
    // The eye is the translation of the inverse view.
    EXPECT_FLOAT_EQ(m_Engine->GetEyePosition()[0], -10.0f);

    m_Engine->SetWorldMatrix(world, false);
    product = m_Engine->GetWorldViewProj();
    EXPECT_EQ(m_Engine->GetViewProjComputations(), vp + 1);
    EXPECT_EQ(m_Engine->GetWorldViewProjComputations(), wvp + 2);
    // Row vectors: world first, then view (x + 10), then the projection (x doubled).
    EXPECT_FLOAT_EQ(product->At(3, 0), 20.0f);
    EXPECT_FLOAT_EQ(product->At(3, 1), 2.0f);
    // Nothing changed: nothing is computed.
    m_Engine->GetWorldViewProj();
    EXPECT_EQ(m_Engine->GetWorldViewProjComputations(), wvp + 2);
}

TEST_F(qgEngineDxTest, TheInstructionsSetTheConfigurationAndTheStatistics)
{
    Run("qgFullScreen", {"1", "novsync"});
    EXPECT_FALSE(m_Engine->GetDeviceConfig().m_Windowed);
    EXPECT_FALSE(m_Engine->GetDeviceConfig().m_VSync);
    qgDeviceConfigDx config = m_Engine->GetDeviceConfig();
    config.m_VSync = true;
    m_Engine->SetDeviceConfig(config);
    Run("qgFullScreen", {"0"});
    EXPECT_TRUE(m_Engine->GetDeviceConfig().m_Windowed);
    EXPECT_TRUE(m_Engine->GetDeviceConfig().m_VSync);

    Run("qgBkColor", {"255,128,0"});
    EXPECT_EQ(m_Engine->GetBackgroundColor(), 0xFFFF8000u);
    Run("qgBkColor", {"1,2,3,4"});
    EXPECT_EQ(m_Engine->GetBackgroundColor(), 0x04010203u);
    Run("qgFullScreenSize", {"800,600"});
    EXPECT_EQ(m_Engine->GetDeviceConfig().m_FullScreenWidth, 800);
    Run("qgSet3D", {"1,REF,MIX,24"});
    EXPECT_EQ(m_Engine->GetDeviceConfig().m_Adapter, 1);
    EXPECT_EQ(m_Engine->GetDeviceConfig().m_DeviceType, 2);
    EXPECT_EQ(m_Engine->GetDeviceConfig().m_VertexProcessing, 0x80);
    EXPECT_EQ(m_Engine->GetDeviceConfig().m_MinDepthBits, 24u);

    // A category switched on turns the display on; switched off, it leaves the display as it was.
    EXPECT_FALSE(m_Engine->IsStatsDisplay());
    Run("qgMemory", {"1"});
    EXPECT_TRUE(m_Engine->IsStatsDisplay());
    Run("qgFPS", {"0"});
    EXPECT_FALSE(m_Engine->GetStats()->IsFlag(1));
    EXPECT_TRUE(m_Engine->IsStatsDisplay());
    uint32_t count = 0;
    for (const qkInstructionDesc* t = qgEngineDx::GetInstructionTable(); t->m_Function != nullptr; ++t)
        ++count;
    EXPECT_EQ(count, qgEngineDx::InstructionCount);
}

TEST_F(qgEngineDxTest, AListenerAddedTwiceIsToldTwiceAndRemovedWhole)
{
    ASSERT_TRUE(Start(pfDefaultNullMachine()));
    // The engine's own listeners (the post-effect engine where its library is loaded) come before these.
    const uint32_t own = m_Engine->GetDeviceListenerCount();
    std::vector<std::string> log;
    LoggingListener a(log, "a");
    LoggingListener b(log, "b");
    m_Engine->AddDynamicTextureOwner(&a);
    m_Engine->AddDynamicTextureOwner(&b);
    m_Engine->AddDynamicTextureOwner(&a);
    ASSERT_EQ(m_Engine->ResetDevice(), pfD3D_OK);
    EXPECT_EQ(log, (std::vector<std::string>{"a lost", "b lost", "a lost", "a reset", "b reset", "a reset"}));
    m_Engine->RemoveDynamicTextureOwner(&a);
    EXPECT_EQ(m_Engine->GetDeviceListenerCount(), own + 1);
}

TEST_F(qgEngineDxTest, ALostDeviceIsResetWhenItCanBeAndListenersFollowInOrder)
{
    pfNullMachine machine = pfDefaultNullMachine();
    ASSERT_TRUE(Start(machine));
    std::vector<std::string> log;
    LoggingListener a(log, "a");
    LoggingListener b(log, "b");
    m_Engine->AddDynamicTextureOwner(&a);
    m_Engine->AddDynamicTextureOwner(&b);

    // Lost: the flag drops, nothing is reset.
    machine.m_Control->m_CooperativeLevel = pfD3DERR_DEVICELOST;
    m_Engine->CheckDevice();
    EXPECT_FALSE(m_Engine->IsDeviceReady());
    EXPECT_TRUE(log.empty());
    // Resettable, but the reset fails: the listeners were told of the loss only.
    machine.m_Control->m_CooperativeLevel = pfD3DERR_DEVICENOTRESET;
    machine.m_Control->m_ResetResult = pfD3DERR_DEVICELOST;
    m_Engine->CheckDevice();
    EXPECT_EQ(log, (std::vector<std::string>{"a lost", "b lost"}));
    // The next check resets it; every listener hears of loss, then of reset, in its order.
    log.clear();
    machine.m_Control->m_ResetResult = pfD3D_OK;
    m_Engine->CheckDevice();
    EXPECT_EQ(log, (std::vector<std::string>{"a lost", "b lost", "a reset", "b reset"}));
    m_Engine->CheckDevice();
    EXPECT_TRUE(m_Engine->IsDeviceReady());
    // One reset at the start, one after the loss.
    EXPECT_EQ(m_Engine->GetStats()->GetResetCount(), 2u);
    m_Engine->RemoveDynamicTextureOwner(&a);
    m_Engine->RemoveDynamicTextureOwner(&b);
}

// One device choice: the machine, the configuration, and what is chosen.
struct ChoiceCase
{
    const char* m_Name;
    bool m_Windowed;
    int32_t m_Adapter;
    uint32_t m_MaxRefresh;
    std::vector<std::string> m_Adapters;
    bool m_Chosen;
    int32_t m_ChosenAdapter;
    uint32_t m_DeviceType;
    uint32_t m_Refresh;
};

TEST_F(qgEngineDxTest, TheDeviceChoiceFollowsTheConfiguration)
{
    const ChoiceCase cases[] = {
        {"windowed takes the first capable device, hardware too", true, 0, 0, {"Card"}, true, 0, 1, 0},
        {"the performance-tool adapter is chosen with the reference type",
         false,
         -1,
         0,
         {"Card", "NVIDIA NVPerfHUD"},
         true,
         1,
         2,
         85},
        {"a name that only begins like the tool's is not enough",
         false,
         -1,
         0,
         {"Card", "NVIDIA NVPerfHUD 2"},
         true,
         0,
         1,
         85},
        // The enumeration lists the rates downwards (85, 75, 60 Hz): the first at most the maximum is taken,
        // else the last that matched.
        {"the first rate at most 75 Hz", false, 0, 75, {"Card"}, true, 0, 1, 75},
        {"any rate takes the first matching mode", false, 0, 0, {"Card"}, true, 0, 1, 85},
        {"no rate at most 50 Hz takes the last match", false, 0, 50, {"Card"}, true, 0, 1, 60},
        {"an adapter outside the table", false, 12, 0, {"Card"}, false, 0, 0, 0},
    };
    for (const ChoiceCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        qgEngineDx::Destroy();
        m_Engine = qgEngineDx::Create();
        pfNullMachine machine = pfDefaultNullMachine();
        pfNullAdapter adapter = machine.m_Adapters[0];
        adapter.m_Modes = {
            {1024, 768, 60, pfD3DFMT_X8R8G8B8}, {1024, 768, 75, pfD3DFMT_X8R8G8B8}, {1024, 768, 85, pfD3DFMT_X8R8G8B8}};
        machine.m_Adapters.clear();
        for (const std::string& name : c.m_Adapters)
        {
            adapter.m_Description = name;
            machine.m_Adapters.push_back(adapter);
        }
        m_Engine->UseNullMachine(machine);
        m_Engine->SetFullScreenSize(1024, 768);
        m_Engine->SetDevice3D(c.m_Adapter, "HAL", "HW", 32, 0, 16);
        m_Engine->SetWindowed(c.m_Windowed);
        qgDeviceConfigDx config = m_Engine->GetDeviceConfig();
        config.m_MaxRefreshRate = c.m_MaxRefresh;
        m_Engine->SetDeviceConfig(config);
        const bool started = m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr);
        EXPECT_EQ(started, c.m_Chosen);
        if (!c.m_Chosen)
        {
            EXPECT_EQ(uint32_t(m_Engine->GetLastError()), 0x80000103u);
            continue;
        }
        EXPECT_EQ(m_Engine->GetChosenAdapter(), c.m_ChosenAdapter);
        const qgAdapterRecordDx& chosen = m_Engine->GetAdapter(uint32_t(c.m_ChosenAdapter));
        EXPECT_EQ(uint32_t(chosen.m_Devices[chosen.m_CurrentDevice].m_DeviceType), c.m_DeviceType);
        if (!c.m_Windowed)
        {
            EXPECT_EQ(m_Engine->GetPresentParameters().BackBufferWidth, 1024u);
        }
        const qgDeviceRecordDx& device = chosen.m_Devices[chosen.m_CurrentDevice];
        if (c.m_Windowed)
        {
            EXPECT_EQ(device.m_CurrentMode, 0u);
        }
        else
        {
            EXPECT_EQ(device.m_Modes[device.m_CurrentMode].m_RefreshRate, c.m_Refresh);
        }
    }
}

TEST_F(qgEngineDxTest, TheEnumerationKeepsLargeEnoughModesAndNamesTwinCards)
{
    pfNullMachine machine = pfDefaultNullMachine();
    machine.m_Adapters[0].m_Modes.push_back({320, 240, 60, pfD3DFMT_X8R8G8B8});
    machine.m_Adapters.push_back(machine.m_Adapters[0]);
    m_Engine->UseNullMachine(machine);
    m_Engine->SetDevice3D(-1, "HAL", "HW", 32, 0, 16);
    ASSERT_TRUE(m_Engine->InitDirect3D());
    EXPECT_EQ(m_Engine->GetAdapterCount(), 2u);
    EXPECT_STREQ(m_Engine->GetAdapter(0).m_Identifier.Description, "Null device");
    EXPECT_STREQ(m_Engine->GetAdapter(1).m_Identifier.Description, "Null device #1");
    const qgDeviceRecordDx& hal = m_Engine->GetAdapter(0).m_Devices[0];
    EXPECT_EQ(hal.m_DeviceType, 1);
    // Twelve modes of at least 640 x 400 (the 320 x 240 one is left out), formats in descending order: the
    // 16-bit ones (23) first.
    ASSERT_EQ(hal.m_ModeCount, 12u);
    EXPECT_EQ(hal.m_Modes[0].m_Format, uint32_t(pfD3DFMT_R5G6B5));
    EXPECT_EQ(hal.m_Modes[6].m_Format, uint32_t(pfD3DFMT_X8R8G8B8));
    // The current mode is the first 640 x 480 in a 16-bit format.
    EXPECT_EQ(hal.m_CurrentMode, 0u);
    EXPECT_EQ(hal.m_Modes[0].m_DepthStencilFormat, uint32_t(pfD3DFMT_D16));
    EXPECT_EQ(hal.m_Modes[0].m_VertexProcessing, 0x40u);
    EXPECT_EQ(hal.m_CanDoWindowed, 1u);

    // Only modes below 640 x 400: no device.
    qgEngineDx::Destroy();
    m_Engine = qgEngineDx::Create();
    pfNullMachine tiny = pfDefaultNullMachine();
    tiny.m_Adapters[0].m_Modes = {{320, 240, 60, pfD3DFMT_X8R8G8B8}};
    m_Engine->UseNullMachine(tiny);
    EXPECT_FALSE(m_Engine->InitDirect3D());
    EXPECT_EQ(uint32_t(m_Engine->GetLastError()), 0x80000102u);
}

TEST_F(qgEngineDxTest, QueriesAnswerFromTheDevice)
{
    pfNullMachine machine = pfDefaultNullMachine();
    machine.m_Adapters[0].m_TextureFormats = {pfD3DFMT_A8R8G8B8, pfD3DFMT_DXT1, pfD3DFMT_DXT5};
    ASSERT_TRUE(Start(machine));
    EXPECT_TRUE(m_Engine->HasTextureFormat(10));
    EXPECT_FALSE(m_Engine->SupportsDXT());
    EXPECT_EQ(m_Engine->GetDepthBufferType(), 2u);
    EXPECT_EQ(m_Engine->GetBackBufferColorType(), 11u);
    EXPECT_EQ(m_Engine->GetNbTextureStages(), 8u);
    EXPECT_EQ(m_Engine->GetTrackedTextureStages(), 8u);
    machine.m_Control->m_AvailableTextureMem -= 4096;
    EXPECT_EQ(m_Engine->GetUsedTextureMem(), 4096u);
    EXPECT_STREQ(m_Engine->GetDeviceDescription().c_str(), "HAL (sw vp): Null device");
    EXPECT_STREQ(qgEngineDx::GetErrorText(0x1234, 0).c_str(), "Generic application error.\n");
    EXPECT_STREQ(qgEngineDx::GetErrorText(0x80000104, 1).c_str(),
                 "Unable to create the main window.\n\nThis program will now exit.");
}

TEST_F(qgEngineDxTest, AGeForceFXRunsPixelShaders20As11)
{
    for (const uint32_t version : {0xFFFF0200u, 0xFFFF0104u})
    {
        qgEngineDx::Destroy();
        m_Engine = qgEngineDx::Create();
        pfNullMachine machine = pfDefaultNullMachine();
        machine.m_Adapters[0].m_DeviceId = 0x301;
        machine.m_Adapters[0].m_Caps.PixelShaderVersion = version;
        ASSERT_TRUE(Start(machine));
        EXPECT_EQ(m_Engine->GetPixelShaderVersion(), version == 0xFFFF0200u ? 0xFFFF0101u : version);
    }
}

TEST_F(qgEngineDxTest, AMaximisedWindowWakesAndAMinimisedOneSleeps)
{
    ASSERT_TRUE(Start(pfDefaultNullMachine()));
    static int s_Deactivations = 0;
    s_Deactivations = 0;
    m_Engine->SetActivationCallbacks(nullptr, [] { ++s_Deactivations; });
    void* window = m_Engine->GetWindow();
    qgEngineDx::WindowProc(window, pfWM_SIZE, pfSIZE_MINIMIZED, 0);
    EXPECT_EQ(s_Deactivations, 1);
    EXPECT_FALSE(m_Engine->IsDeviceActive());
    qgEngineDx::WindowProc(window, pfWM_SIZE, pfSIZE_RESTORED, 0);
    EXPECT_TRUE(m_Engine->IsDeviceActive());
    EXPECT_FALSE(m_Engine->IsActive());
    qgEngineDx::WindowProc(window, pfWM_MOUSEMOVE, 0, intptr_t(0xFFF0) << 16 | 40000);
    EXPECT_EQ(m_Engine->GetMouseX(), 40000);
    EXPECT_EQ(m_Engine->GetMouseY(), 0xFFF0);
    qgEngineDx::WindowProc(window, pfWM_MOUSEWHEEL, uintptr_t(0xFF88) << 16, 0);
    EXPECT_EQ(m_Engine->GetWheelDelta(), -120);
    qgEngineDx::WindowProc(window, pfWM_KILLFOCUS, 0, 0);
    EXPECT_EQ(m_Engine->GetMouseX(), -1);
    EXPECT_EQ(m_Engine->GetMouseY(), 0xFFF0);
}

} // namespace

namespace {

// A listener that owns a default-pool texture of its own, as the engine's render-target owners do: it releases
// it when told of a loss and makes it again on a reset, which shows in the device's calls where it was told.
class TextureOwningListener : public qgDeviceListener
{
public:
    explicit TextureOwningListener(pfRenderDevice& device) : m_Device(device) { OnResetDevice(); }
    ~TextureOwningListener() override { OnLostDevice(); }
    void OnLostDevice() override
    {
        if (m_Texture != nullptr)
            m_Device.ReleaseTexture(m_Texture);
        m_Texture = nullptr;
    }
    void OnResetDevice() override { m_Device.CreateTexture(4, 4, 1, pfD3DUSAGE_RENDERTARGET, Format, m_Texture); }
    static constexpr uint32_t Format = pfD3DFMT_R5G6B5;

private:
    pfRenderDevice& m_Device;
    pfRenderTexture* m_Texture = nullptr;
};

// The position of the first recorded call of the kind (and, unless 0xFFFFFFFF, with the first arguments).
size_t FirstCall(const std::vector<pfDeviceCall>& calls, uint32_t kind, uint32_t a = 0xFFFFFFFFu,
                 uint32_t b = 0xFFFFFFFFu)
{
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].m_Kind == kind && (a == 0xFFFFFFFFu || calls[i].m_A == a) &&
            (b == 0xFFFFFFFFu || calls[i].m_B == b))
            return i;
    return calls.size();
}

} // namespace

// A loss releases the vertex-buffer manager's dynamic buffers, then the texture manager's render targets, then
// tells the listeners; a reset makes the render targets again before the buffers, then sets the state cache's
// states, and tells the listeners last. The device's own calls show the order.
TEST_F(qgEngineDxTest, ALossAndAResetTakeTheComponentsInTheirOrder)
{
    ASSERT_TRUE(Start(pfDefaultNullMachine()));
    pfRenderDevice& device = m_Engine->GetDevice();
    const uint32_t dynamic = pfD3DUSAGE_DYNAMIC | pfD3DUSAGE_WRITEONLY;
    qgVBCtrl::Ref buffer = m_Engine->GetVBCtrl().CreateVB(4, dynamic, 0x21, 4);
    ASSERT_TRUE(buffer);
    boost::shared_ptr<qgRenderTextureDx> target = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgRenderTextureDx, "target");
    ASSERT_TRUE(target->Create(32, 32, qgColorTypeDx::ToColorType(pfD3DFMT_A8R8G8B8), 0));
    m_Engine->GetTextureCtrl().SetTexture("target", target);
    TextureOwningListener listener(device);
    m_Engine->AddDynamicTextureOwner(&listener);

    device.RecordCalls(true);
    device.ClearCalls();
    ASSERT_EQ(m_Engine->ResetDevice(), pfD3D_OK);
    device.RecordCalls(false);
    const std::vector<pfDeviceCall>& calls = device.GetCalls();
    const size_t n = calls.size();
    const uint32_t any = 0xFFFFFFFFu;
    const size_t bufferGone = FirstCall(calls, pfDeviceCall::ReleaseBuffer, pfD3DPOOL_DEFAULT, dynamic);
    const size_t targetGone =
        FirstCall(calls, pfDeviceCall::ReleaseTexture, pfD3DUSAGE_RENDERTARGET, pfD3DFMT_A8R8G8B8);
    const size_t listenerGone = FirstCall(calls, pfDeviceCall::ReleaseTexture, any, TextureOwningListener::Format);
    const size_t targetBack = FirstCall(calls, pfDeviceCall::CreateTexture, pfD3DUSAGE_RENDERTARGET, pfD3DFMT_A8R8G8B8);
    const size_t bufferBack = FirstCall(calls, pfDeviceCall::CreateBuffer, pfD3DPOOL_DEFAULT, dynamic);
    const size_t states = FirstCall(calls, pfDeviceCall::RenderState);
    const size_t listenerBack = FirstCall(calls, pfDeviceCall::CreateTexture, any, TextureOwningListener::Format);
    ASSERT_LT(listenerBack, n) << "every step shows in the calls";
    EXPECT_LT(bufferGone, targetGone) << "the buffers go before the textures";
    EXPECT_LT(targetGone, listenerGone) << "the listeners hear of the loss last";
    EXPECT_LT(listenerGone, targetBack) << "the loss comes before the reset";
    EXPECT_LT(targetBack, bufferBack) << "the textures come back before the buffers";
    EXPECT_LT(bufferBack, states) << "then the state cache sets its states";
    EXPECT_LT(states, listenerBack) << "and the listeners hear of the reset last";
    m_Engine->RemoveDynamicTextureOwner(&listener);
}

// End3D lets go of what Begin3D made: the on-screen messages and the debug font (whose pages and buffers live
// on the device, released before it goes) are gone; a second Begin3D makes its objects again and draws, and
// takes a new debug font.
TEST_F(qgEngineDxTest, End3DLetsGoOfWhatBegin3DMadeAndASecondBegin3DDrawsAgain)
{
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("qgEngineDxEnd3D"));
    const std::string path = (temp.Path() / "debug.fnt").string();
    ASSERT_TRUE(vhFontFile::TwoLetters().Write(path));
    ASSERT_TRUE(Start(pfDefaultNullMachine()));
    m_Engine->SetDebugFont(qgFontDx::Create(path.c_str(), 32, 1, 3));
    ASSERT_NE(m_Engine->GetDebugFont(), nullptr);
    EXPECT_NE(qgScreenMessages::Get(), nullptr);

    m_Engine->End3D();
    EXPECT_EQ(m_Engine->GetDebugFont(), nullptr);
    EXPECT_EQ(qgScreenMessages::Get(), nullptr);

    ASSERT_TRUE(m_Engine->Begin3D(nullptr));
    EXPECT_NE(qgScreenMessages::Get(), nullptr);
    m_Engine->SetDebugFont(qgFontDx::Create(path.c_str(), 32, 1, 3));
    ASSERT_NE(m_Engine->GetDebugFont(), nullptr);
    pfRenderDevice& device = m_Engine->GetDevice();
    const uint32_t scenes = device.GetCounters().m_Scenes;
    m_Engine->ClearDrawList();
    m_Engine->BeginScene(false);
    m_Engine->GetDebugFont()->DrawTxt(0, 0, 0.5f, 0xFFFFFFFFu, "ab", 0);
    m_Engine->EndScene();
    EXPECT_EQ(device.GetCounters().m_Scenes, scenes + 1) << "the frame reaches the new device";
    ASSERT_EQ(m_Engine->GetDrawList().size(), 1u);
    EXPECT_EQ(m_Engine->GetDrawList()[0].m_Font, m_Engine->GetDebugFont());
}

// End3D lets go of what the start made in its order, each before the device goes: the debug font's buffers, the
// engine's own targets, then the vertex-buffer manager's buffers and the texture manager's textures. The
// device's calls, kept past its end, show the order; the quad renderer and the debug shapes are left without
// device objects, and the next start makes them again.
TEST_F(qgEngineDxTest, End3DReleasesTheComponentsInTheirOrderBeforeTheDevice)
{
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("qgEngineDxEnd3DOrder"));
    const std::string path = (temp.Path() / "debug.fnt").string();
    ASSERT_TRUE(vhFontFile::TwoLetters().Write(path));
    const pfNullMachine machine = pfDefaultNullMachine();
    ASSERT_TRUE(Start(machine));
    m_Engine->SetDebugFont(qgFontDx::Create(path.c_str(), 32, 1, 3));
    ASSERT_NE(m_Engine->GetDebugFont(), nullptr);
    m_Engine->BeginScene(false);
    m_Engine->GetDebugFont()->DrawTxt(0, 0, 0.5f, 0xFFFFFFFFu, "ab", 0);
    // The engine's target gets its texture when it is first drawn into.
    qgRenderTargetDx& target = m_Engine->GetRenderTarget();
    ASSERT_TRUE(target.Begin());
    target.End();
    m_Engine->EndScene();
    // A buffer of the manager told from the others (the font's among them) by its usage.
    const uint32_t managerUsage = qgVBDx::USAGE_WRITEONLY | 0x10u; // software processing
    qgVBCtrl::Ref buffer = m_Engine->GetVBCtrl().CreateVB(4, managerUsage, 0x21, 4);
    ASSERT_TRUE(buffer);
    buffer->Unlock();
    qgTextureCtrl::Texture texture = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgTextureDx, "managed");
    const uint16_t texels[16] = {};
    ASSERT_TRUE(texture->CreateWithData(4, 4, pfD3DFMT_A1R5G5B5, 1, texels));
    m_Engine->GetTextureCtrl().SetTexture("managed", texture);
    EXPECT_TRUE(m_Engine->GetQuadRenderer().HasDeviceObjects());
    EXPECT_TRUE(m_Engine->GetShape3D().IsInitialised());

    m_Engine->GetDevice().RecordCalls(true);
    m_Engine->GetDevice().ClearCalls();
    m_Engine->End3D();
    EXPECT_FALSE(m_Engine->IsStarted());
    const std::vector<pfDeviceCall>& calls = machine.m_Control->m_EndedCalls;
    const size_t n = calls.size();
    const uint32_t any = 0xFFFFFFFFu;
    // The font's glyph indices are its own write-only buffer.
    const size_t fontGone = FirstCall(calls, pfDeviceCall::ReleaseBuffer, any, qgVBDx::USAGE_WRITEONLY);
    const size_t targetGone = FirstCall(calls, pfDeviceCall::ReleaseTexture, pfD3DUSAGE_RENDERTARGET, any);
    const size_t bufferGone = FirstCall(calls, pfDeviceCall::ReleaseBuffer, any, managerUsage);
    const size_t textureGone = FirstCall(calls, pfDeviceCall::ReleaseTexture, 0, pfD3DFMT_A1R5G5B5);
    ASSERT_LT(textureGone, n) << "every step shows in the calls";
    EXPECT_LT(fontGone, targetGone) << "the debug font goes before the engine's targets";
    EXPECT_LT(targetGone, bufferGone) << "the targets go before the vertex buffers";
    EXPECT_LT(bufferGone, textureGone) << "the vertex buffers go before the textures";
    EXPECT_FALSE(m_Engine->GetQuadRenderer().HasDeviceObjects());
    EXPECT_FALSE(m_Engine->GetShape3D().IsInitialised());

    ASSERT_TRUE(m_Engine->Begin3D(nullptr));
    EXPECT_TRUE(m_Engine->GetQuadRenderer().HasDeviceObjects());
    EXPECT_TRUE(m_Engine->GetShape3D().IsInitialised());
}
