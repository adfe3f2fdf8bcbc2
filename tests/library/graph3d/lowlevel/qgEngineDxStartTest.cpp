// Tests of the engine's start and mode changes on null machines: Begin3D failing with its error codes, and
// ChangeVideoMode in full screen (the refresh rate chosen, a size no mode has, a reset that fails).
#include "pfRenderSystem.h"
#include "pfWindow.h"
#include "pfWindowSystem.h"
#include "qgColorType.h"
#include "qgEngineDx.h"
#include "qgReportCatch.h"
#include "qkErrorManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class qgEngineDxStartTest : public testing::Test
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

    // A machine of one card whose modes are 1024 x 768 and 800 x 600, each at 60, 75 and 85 Hz.
    static pfNullMachine Machine()
    {
        pfNullMachine machine = pfDefaultNullMachine();
        machine.m_Adapters.resize(1);
        machine.m_Adapters[0].m_Modes.clear();
        for (uint32_t width : {1024u, 800u})
            for (uint32_t refresh : {60u, 75u, 85u})
                machine.m_Adapters[0].m_Modes.push_back({width, width * 3 / 4, refresh, pfD3DFMT_X8R8G8B8});
        return machine;
    }

    // Starts full screen at 1024 x 768 with the given maximum refresh rate.
    bool StartFullScreen(const pfNullMachine& machine, uint32_t maxRefresh)
    {
        m_Engine->UseNullMachine(machine);
        m_Engine->SetFullScreenSize(1024, 768);
        m_Engine->SetDevice3D(0, "HAL", "HW", 32, 0, 16);
        m_Engine->SetWindowed(false);
        qgDeviceConfigDx config = m_Engine->GetDeviceConfig();
        config.m_MaxRefreshRate = maxRefresh;
        m_Engine->SetDeviceConfig(config);
        return m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr);
    }

    uint32_t ColourType() const { return qgColorTypeOfFormat(m_Engine->GetPresentParameters().BackBufferFormat); }
    // The engine's depth type of the start's depth-stencil format.
    uint32_t DepthType() const
    {
        for (uint32_t type = 0; type < 8; ++type)
            if (qgFormatOfDepthType(type) == m_Engine->GetPresentParameters().AutoDepthStencilFormat)
                return type;
        return 0;
    }

    qgEngineDx* m_Engine = nullptr;
};

} // namespace

// Each step of the start that fails leaves its code and no device.
TEST_F(qgEngineDxStartTest, Begin3DFailsWithTheCodeOfTheStepThatFailed)
{
    struct Case
    {
        const char* m_Name;
        bool m_NoAdapter;
        pfHRESULT m_Create;
        uint32_t m_Error;
    };
    const Case cases[] = {
        // No display system can be made (here: one without a card to enumerate).
        {"no Direct3D", true, pfD3D_OK, 0x80000101u},
        {"the device cannot be created", false, pfD3DERR_NOTAVAILABLE, 0x80000105u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        qgEngineDx::Destroy();
        m_Engine = qgEngineDx::Create();
        pfNullMachine machine = Machine();
        if (c.m_NoAdapter)
            machine.m_Adapters.clear();
        machine.m_Control->m_CreateResult = c.m_Create;
        m_Engine->UseNullMachine(machine);
        m_Engine->SetWindowed(true);
        qgReportCatch reports;
        EXPECT_FALSE(m_Engine->Begin3D(nullptr));
        EXPECT_EQ(uint32_t(m_Engine->GetLastError()), c.m_Error);
        EXPECT_FALSE(m_Engine->IsStarted());
    }
    // A window handle given as null is refused before anything is made.
    qgEngineDx::Destroy();
    m_Engine = qgEngineDx::Create();
    m_Engine->UseNullMachine(Machine());
    void* none = nullptr;
    EXPECT_FALSE(m_Engine->Begin3D(&none));
    EXPECT_FALSE(m_Engine->IsStarted());
}

// In full screen the first mode of the size at most the maximum is taken; the enumeration lists the rates
// downwards, so that is the best of 60, 75 and 85 Hz allowed. Without a maximum (the configured one is cleared
// once the device is made) the last mode that matched is taken at the default rate, 0.
TEST_F(qgEngineDxStartTest, ChangeVideoModeInFullScreenTakesTheBestRefreshAllowed)
{
    const pfNullMachine machine = Machine();
    // The device's creation presents at the default rate and clears the configured maximum.
    ASSERT_TRUE(StartFullScreen(machine, 75));
    EXPECT_EQ(m_Engine->GetPresentParameters().FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(m_Engine->GetDeviceConfig().m_MaxRefreshRate, 0u);
    const struct
    {
        uint32_t m_Maximum;
        uint32_t m_Refresh;
    } cases[] = {{85, 85}, {80, 75}, {75, 75}, {60, 60}, {0, 0}};
    uint32_t width = 800;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Maximum);
        const uint32_t resets = machine.m_Control->m_Resets;
        ASSERT_TRUE(m_Engine->ChangeVideoMode(int32_t(width), int32_t(width * 3 / 4), int32_t(ColourType()),
                                              int32_t(DepthType()), c.m_Maximum));
        EXPECT_EQ(machine.m_Control->m_Resets, resets + 1);
        const pfD3DPRESENT_PARAMETERS& p = m_Engine->GetPresentParameters();
        EXPECT_EQ(p.BackBufferWidth, width);
        EXPECT_EQ(p.BackBufferHeight, width * 3 / 4);
        EXPECT_EQ(p.FullScreen_RefreshRateInHz, c.m_Refresh);
        width = width == 800 ? 1024 : 800;
    }
    // No rate at most 50 Hz: the last mode that matched, at its rate.
    ASSERT_TRUE(m_Engine->ChangeVideoMode(800, 600, int32_t(ColourType()), int32_t(DepthType()), 50));
    EXPECT_EQ(m_Engine->GetPresentParameters().FullScreen_RefreshRateInHz, 60u);
}

// A size that no mode has changes nothing and resets nothing; a reset that fails puts the old parameters back
// and, failing again, says so.
TEST_F(qgEngineDxStartTest, ChangeVideoModeInFullScreenKeepsTheOldModeWhenTheNewOneCannotBeHad)
{
    const pfNullMachine machine = Machine();
    ASSERT_TRUE(StartFullScreen(machine, 0));
    const pfD3DPRESENT_PARAMETERS before = m_Engine->GetPresentParameters();
    const uint32_t resets = machine.m_Control->m_Resets;
    EXPECT_FALSE(m_Engine->ChangeVideoMode(640, 480, int32_t(ColourType()), int32_t(DepthType()), 0));
    EXPECT_EQ(machine.m_Control->m_Resets, resets);
    EXPECT_EQ(m_Engine->GetPresentParameters().BackBufferWidth, before.BackBufferWidth);

    qgReportCatch reports;
    machine.m_Control->m_ResetResult = pfD3DERR_DEVICELOST;
    EXPECT_FALSE(m_Engine->ChangeVideoMode(800, 600, int32_t(ColourType()), int32_t(DepthType()), 0));
    EXPECT_EQ(machine.m_Control->m_Resets, resets + 2) << "the new mode, then the old one";
    const pfD3DPRESENT_PARAMETERS& after = m_Engine->GetPresentParameters();
    EXPECT_EQ(after.BackBufferWidth, before.BackBufferWidth);
    EXPECT_EQ(after.BackBufferHeight, before.BackBufferHeight);
    EXPECT_EQ(after.FullScreen_RefreshRateInHz, before.FullScreen_RefreshRateInHz);
    EXPECT_TRUE(reports.Has("Unable to restore previous video mode"));
}

namespace {

// A window procedure that refuses every window at its creation.
intptr_t RefusingProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return message == pfWM_CREATE ? -1 : pfDefWindowProc(window, message, wparam, lparam);
}

std::vector<std::string> s_WindowErrors;
bool CatchWindowError(const qkErrorInfo& info)
{
    s_WindowErrors.push_back(info.m_Message);
    return true;
}

} // namespace

// The engine's window cannot be made (its class's procedure refuses it): the start reports 0x80000104 with its
// text and the exit line, lets go of the display system and makes no device.
TEST_F(qgEngineDxStartTest, Begin3DReportsAWindowThatCannotBeMade)
{
    pfWindowClass refusing;
    refusing.m_Proc = RefusingProc;
    refusing.m_Instance = pfGetModuleInstance();
    refusing.m_ClassName = "QKLib Example";
    ASSERT_NE(pfRegisterClass(refusing), 0u);
    qkErrorEntry kept;
    qkErrorManager::Get()->GetError(0x80000104u, kept);
    qkErrorManager::Get()->SetHandler({0x80000104u, kept.m_Name, &CatchWindowError});
    s_WindowErrors.clear();

    m_Engine->UseNullMachine(Machine());
    m_Engine->SetWindowed(true);
    ASSERT_TRUE(m_Engine->InitDirect3D());
    EXPECT_FALSE(m_Engine->Begin3D(nullptr));
    qkErrorManager::Get()->SetHandler(kept);
    EXPECT_EQ(uint32_t(m_Engine->GetLastError()), 0x80000104u);
    EXPECT_FALSE(m_Engine->IsStarted());
    EXPECT_STREQ(m_Engine->GetRenderSystemName(), "") << "the display system is let go";
    ASSERT_EQ(s_WindowErrors.size(), 1u);
    EXPECT_EQ(s_WindowErrors[0], "Unable to create the main window.\n\nThis program will now exit.");
    EXPECT_EQ(m_Engine->GetWindow(), nullptr);
    pfUnregisterClass("QKLib Example");
}
