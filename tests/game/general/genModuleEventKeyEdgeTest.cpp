// Tests of the keyboard's edge as the bindings give it (a key that went down in this frame) over the real input
// devices of the headless window layer, and of the last placement point the module keeps.
#include "genModuleEvent.h"
#include "pfHeadless.h"
#include "pfMessage.h"
#include "pfWindow.h"
#include "pfWindowSystem.h"
#include "qiInputDx8.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// The scan codes of the input devices that the selection reads (Home and End).
constexpr int32_t kHome = 0xC7;
constexpr int32_t kEnd = 0xCF;
// The same keys as the headless form takes them (the USB usage numbers SDL uses).
constexpr int32_t kHomeUsage = 74;
constexpr int32_t kEndUsage = 77;

class genModuleEventKeyEdgeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* old = std::getenv("VH_WINDOW");
        m_HadSetting = old != nullptr;
        m_OldSetting = old != nullptr ? old : "";
        setenv("VH_WINDOW", "headless", 1);
        pfWindowShutdown();
        pfWindowClass windowClass;
        windowClass.m_Proc = pfDefWindowProc;
        windowClass.m_ClassName = "EdgeMain";
        ASSERT_NE(pfRegisterClass(windowClass), 0u);
        pfWnd main = pfCreateWindow(0, "EdgeMain", "", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(main, nullptr);
        pfSetMainWindow(main);
        pfSetFocus(main);
        m_Input = std::make_unique<qiInputDx8>(false, true, false);
    }
    void TearDown() override
    {
        m_Input.reset();
        pfWindowShutdown();
        if (m_HadSetting)
            setenv("VH_WINDOW", m_OldSetting.c_str(), 1);
        else
            unsetenv("VH_WINDOW");
    }

    std::unique_ptr<qiInputDx8> m_Input;
    bool m_HadSetting = false;
    std::string m_OldSetting;
};

// A held key is pressed in the frame it went down only; a key down before the devices' first reading counts
// once too, and codes outside the keyboard are never pressed.
TEST_F(genModuleEventKeyEdgeTest, AKeyIsPressedOnlyInTheFrameItWentDown)
{
    ASSERT_TRUE(m_Input->HasKeyboard());
    struct Row
    {
        int32_t m_Scancode; // -1: no change before the frame
        bool m_Down;
        bool m_Home;
        bool m_End;
    };
    const Row rows[] = {
        {kHomeUsage, true, true, false}, {-1, false, false, false},         {-1, false, false, false},
        {kEndUsage, true, false, true},  {kHomeUsage, false, false, false}, {kHomeUsage, true, true, false},
    };
    int frame = 0;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(frame++);
        if (row.m_Scancode >= 0)
            pfHeadlessKey(row.m_Scancode, row.m_Down);
        m_Input->Update();
        EXPECT_EQ(genModuleEvent::WasKeyPressed(kHome), row.m_Home);
        EXPECT_EQ(genModuleEvent::WasKeyPressed(kEnd), row.m_End);
    }
    EXPECT_FALSE(genModuleEvent::WasKeyPressed(-1));
    EXPECT_FALSE(genModuleEvent::WasKeyPressed(256));
}

TEST_F(genModuleEventKeyEdgeTest, WithoutTheInputDevicesNoKeyIsPressed)
{
    pfHeadlessKey(kHomeUsage, true);
    m_Input->Update();
    m_Input.reset();
    EXPECT_FALSE(genModuleEvent::WasKeyPressed(kHome));
}

TEST(genModuleEventPlacementTest, TheLastPlacementPointIsKept)
{
    genModuleEvent events(nullptr);
    EXPECT_EQ(events.GetLastPlacementPoint().m_X, 0);
    events.SetLastPlacementPoint(312, 208);
    events.SetLastPlacementPoint(320, 240);
    EXPECT_EQ(events.GetLastPlacementPoint().m_X, 320);
    EXPECT_EQ(events.GetLastPlacementPoint().m_Y, 240);
}

} // namespace
