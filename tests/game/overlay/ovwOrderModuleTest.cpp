// Tests of the order module on a small overlay with the sample cursor sheet: the scripts' click functions through
// their natives, the choice of the hardware or software cursor by the mouse setting, the nine images cut from the
// sheet, the colour cursor shown with its hotspot, a missing sheet, and the scene list's releases.
#include "ovwOrderModule.h"
#include "fwkFrameWnd.h"
#include "ovwHardwareCursor.h"
#include "ovwOverlaySceneList.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "ovwSoftwareCursor.h"
#include "pfAsyncInput.h"
#include "qgDrawRecord.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qkString.h"
#include "qkVString.h"
#include "qoWidget.h"
#include "qoWidgetCreators.h"
#include "qoWidgetManager.h"
#include "qscFunctionCtrl.h"
#include "qscTypeCtrl.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "wdGameModeHooks.h"
#include "wdOverlayHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class ovwOrderModuleTest : public vhHooksTest
{
protected:
    void Start(bool hardware, bool withSheet = true)
    {
        if (m_Folder.Path().empty())
        {
            ASSERT_TRUE(m_Folder.Make("ovwOrderModule"));
        }
        std::ofstream(m_Folder.Path() / "overlay.ini")
            << "[WID_DONE]\nTYPE = BUTTON\nPARENT = ROOT\nSIZE = 10 10 100 30\n"
               "[WID_OTHER]\nTYPE = BUTTON\nPARENT = ROOT\nSIZE = 10 50 100 30\n";
        if (withSheet)
        {
            std::filesystem::create_directories(m_Folder.Path() / "Graphics");
            std::filesystem::copy_file(std::filesystem::path(VH_DATA_DIR) / "overlay" / "graphics" / "curseur01.tga",
                                       m_Folder.Path() / "Graphics" / "curseur01.tga",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // The cursor images are textures of the engine's bank (on the null device).
        if (qgEngineDx::Get() == nullptr)
            qgEngineDx::Create();
        qoRegisterWidgetCreators();
        fwkFrameWnd::SetCustomCursor(true);
        fwkFrameWnd::SetHardwareCursor(hardware);
        ovwOverlayWidgetController::SetOverlayFolder((m_Folder.Path().string() + "/").c_str());
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
    }
    ~ovwOrderModuleTest() override
    {
        if (m_Controller != nullptr)
            m_Controller->Shutdown();
        m_Controller.reset();
        ovwOverlayWidgetController::SetOverlayFolder(ovwOverlayWidgetController::s_OverlayFolder);
        fwkFrameWnd::SetCustomCursor(false);
        fwkFrameWnd::SetHardwareCursor(true);
        pfClearColorCursor();
        pfSetCursorHidden(false);
        qgEngineDx::Destroy();
    }
    // A press and release on the widget as the manager hands them to its static callbacks.
    void Click(const char* name) const
    {
        qoWidget* widget = m_Controller->GetManager()->FindWidget(qkString(name));
        ASSERT_NE(widget, nullptr);
        ovwOverlayWidgetController::OnStaticButtonDown(widget, 0, nullptr);
        ovwOverlayWidgetController::OnStaticButtonUp(widget, 0, nullptr);
    }
    // The sheet's square of an image, as 0xAARRGGBB words.
    static std::vector<uint32_t> Square(int32_t image)
    {
        qgImageClass loaded, sheet;
        EXPECT_TRUE(loaded.Load(
            (std::filesystem::path(VH_DATA_DIR) / "overlay" / "graphics" / "curseur01.tga").string().c_str()));
        EXPECT_TRUE(sheet.ConvertToARGB(loaded));
        int32_t x = 0, y = 0;
        ovwCursor::GetSheetSquare(image, x, y);
        std::vector<uint32_t> pixels(32 * 32);
        for (int32_t row = 0; row < 32; ++row)
            std::memcpy(&pixels[size_t(row) * 32], sheet.GetRow(uint32_t(y + row)) + size_t(x) * 4, 32 * 4);
        return pixels;
    }

    vhTempFolder m_Folder;
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
};

} // namespace

// A script waits for a click by listening once and asking each frame: a name never listened answers 0, a click
// is answered once and ends the listening, and a click on another widget answers nothing.
TEST_F(ovwOrderModuleTest, AClickOnAListenedWidgetIsAnsweredOnce)
{
    Start(true);
    const struct
    {
        const char* m_Step;
        const char* m_Listen;
        const char* m_Click;
        int32_t m_Answer;
    } steps[] = {
        {"never listened", nullptr, nullptr, 0},
        {"listened, not clicked", "WID_DONE", nullptr, 0},
        {"another widget clicked", nullptr, "WID_OTHER", 0},
        {"clicked", nullptr, "WID_DONE", 1},
        {"asked again", nullptr, nullptr, 0},
        {"clicked without listening", nullptr, "WID_DONE", 0},
        {"listened again, in another case", "wid_done", "WID_DONE", 1},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.m_Step);
        if (step.m_Listen != nullptr)
        {
            EXPECT_EQ(ovwOrderModule::ListenWidgetEventClic(step.m_Listen), 0);
        }
        if (step.m_Click != nullptr)
            Click(step.m_Click);
        EXPECT_EQ(ovwOrderModule::IsWidgetClicked("WID_DONE"), step.m_Answer);
    }
    EXPECT_EQ(m_Controller->GetClickListenerCount(), 0u);
}

// The two functions are declared with one text argument and a 32-bit result, and their natives read the name
// below the stack pointer and write the answer below it.
TEST_F(ovwOrderModuleTest, TheScriptFunctionsAreBoundToTheirNatives)
{
    Start(true);
    qscTypeCtrl types;
    types.RegisterType("void", 1, nullptr);
    for (const char* name : {"f32", "s32", "qkBool", "qkString"})
        types.RegisterType(name, 1, nullptr);
    qscFunctionCtrl functions(types);
    ovwOrderModule::RegisterScriptFunctions(functions);
    qkVString arguments{qkString("qkString")};
    const int32_t listen = functions.FindFunctionByTypeNames("ovw_ListenWidgetEventClic", arguments);
    const int32_t clicked = functions.FindFunctionByTypeNames("ovw_IsWidgetClicked", arguments);
    ASSERT_GE(listen, 0);
    ASSERT_GE(clicked, 0);
    ASSERT_NE(functions.GetNative(listen), nullptr);
    ASSERT_NE(functions.GetNative(clicked), nullptr);
    qkString name("WID_DONE");
    int32_t result = -1;
    qscStackEntry stack[3] = {&name, &result, nullptr};
    functions.GetNative(listen)(stack + 2);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(m_Controller->GetClickListenerCount(), 1u);
    Click("WID_DONE");
    functions.GetNative(clicked)(stack + 2);
    EXPECT_EQ(result, 1);
    functions.GetNative(clicked)(stack + 2);
    EXPECT_EQ(result, 0);
}

// The mouse setting chooses the cursor: on, the system's colour cursor; off, the overlay draws it and the setting
// stays off for the rest of the run. Either way the cursor reaches the controller with image 0.
TEST_F(ovwOrderModuleTest, TheMouseSettingChoosesTheCursor)
{
    for (bool hardware : {true, false})
    {
        SCOPED_TRACE(hardware ? "Hardware on" : "Hardware off");
        Start(hardware);
        ovwCursor* cursor = m_Controller->GetOrder()->GetCursor();
        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(m_Controller->GetCursor(), cursor);
        EXPECT_EQ(dynamic_cast<ovwHardwareCursor*>(cursor) != nullptr, hardware);
        EXPECT_EQ(dynamic_cast<ovwSoftwareCursor*>(cursor) != nullptr, !hardware);
        EXPECT_EQ(fwkFrameWnd::IsHardwareCursor(), hardware);
        EXPECT_EQ(cursor->GetImage(), 0);
        EXPECT_TRUE(cursor->OnSetCursor());
        EXPECT_EQ(pfIsCursorHidden(), !hardware);
        EXPECT_EQ(pfGetColorCursor().m_Set, hardware);
        m_Controller->Shutdown();
        m_Controller.reset();
        EXPECT_EQ(fwkFrameWnd::IsHardwareCursor(), hardware);
        pfClearColorCursor();
        pfSetCursorHidden(false);
    }
}

// The software cursor is drawn by the overlay's frame, after the widgets, as one quad of its image's size with the
// hotspot (0, 0) at the mouse, at the nearest depth.
TEST_F(ovwOrderModuleTest, TheSoftwareCursorIsDrawnByTheFrameAtTheMouse)
{
    Start(false);
    // The world's page step, which makes the frame's vertex buffer.
    m_Controller->GetManager()->BuildTexturePages();
    ovwCursor* cursor = m_Controller->GetOrder()->GetCursor();
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(dynamic_cast<ovwSoftwareCursor*>(cursor), nullptr);
    qgEngineDx* engine = qgEngineDx::Get();
    ASSERT_NE(engine, nullptr);
    const struct
    {
        int32_t m_Image;
        float m_X, m_Y;
    } cases[] = {{0, 100.0f, 200.0f}, {7, 512.0f, 384.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_Image);
        m_Controller->SelectCursor(c.m_Image);
        cursor->SetPosition(c.m_X, c.m_Y);
        engine->ClearDrawList();
        m_Controller->PrepareRender();
        const qgDrawRecord* drawn = nullptr;
        for (const qgDrawRecord& record : engine->GetDrawList())
            if (record.m_Text == "overlay")
                drawn = &record;
        ASSERT_NE(drawn, nullptr) << "no overlay batch drawn";
        EXPECT_EQ(drawn->m_Font, cursor->GetImageRecord(c.m_Image)->m_Texture.get());
        ASSERT_EQ(drawn->m_Points.size(), 6u);
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (const P3f& p : drawn->m_Points)
        {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
            EXPECT_FLOAT_EQ(p.z, 0.0f);
        }
        // Half a pixel out from the pixel centres.
        EXPECT_FLOAT_EQ(left, c.m_X - 0.5f);
        EXPECT_FLOAT_EQ(top, c.m_Y - 0.5f);
        EXPECT_FLOAT_EQ(right - left, 32.0f);
        EXPECT_FLOAT_EQ(bottom - top, 32.0f);
    }
}

// The nine images are the sheet's squares of the table, all different, each with a texture; selecting image 7
// on the hardware cursor shows its pixels with the hotspot at its top-left pixel.
TEST_F(ovwOrderModuleTest, TheNineImagesComeFromTheSheetsSquares)
{
    Start(true);
    ovwCursor* cursor = m_Controller->GetOrder()->GetCursor();
    ASSERT_NE(cursor, nullptr);
    ASSERT_EQ(cursor->GetImages().size(), 9u);
    std::set<std::vector<uint32_t>> distinct;
    for (int32_t i = 0; i < 9; ++i)
    {
        SCOPED_TRACE(i);
        const ovwCursor::Image& image = cursor->GetImages()[size_t(i)];
        EXPECT_EQ(image.m_Pixels, Square(i));
        EXPECT_TRUE(image.m_Texture);
        EXPECT_EQ(image.m_HotX, 0);
        EXPECT_EQ(image.m_HotY, 0);
        distinct.insert(image.m_Pixels);
    }
    EXPECT_EQ(distinct.size(), 9u);
    int32_t x = 0, y = 0;
    ovwCursor::GetSheetSquare(7, x, y);
    EXPECT_EQ(x, 128);
    EXPECT_EQ(y, 64);
    // The controller's choice goes to the cursor.
    m_Controller->SelectCursor(7);
    EXPECT_EQ(cursor->GetImage(), 7);
    const pfColorCursorImage& shown = pfGetColorCursor();
    ASSERT_TRUE(shown.m_Set);
    EXPECT_EQ(shown.m_Width, 32);
    EXPECT_EQ(shown.m_Height, 32);
    EXPECT_EQ(shown.m_HotX, 0);
    EXPECT_EQ(shown.m_HotY, 0);
    EXPECT_EQ(shown.m_Pixels, Square(7));
    // The arrow's tip is its top-left pixel.
    EXPECT_EQ(shown.m_Pixels[0] >> 24, 255u);
    // A device reset shows the same image again.
    pfClearColorCursor();
    cursor->OnResetDevice();
    EXPECT_EQ(pfGetColorCursor().m_Pixels, Square(7));
    // The framework's table reaches the same choice: restoring the default bindings selects the normal one.
    wdGetOverlayHooks().m_SelectCursor(0);
    EXPECT_EQ(cursor->GetImage(), 0);
    EXPECT_EQ(pfGetColorCursor().m_Pixels, Square(0));
}

// Without the sheet the images have no pixels and no colour cursor is set; nothing fails.
TEST_F(ovwOrderModuleTest, AMissingSheetLeavesImagesWithoutPixels)
{
    Start(true, false);
    ovwCursor* cursor = m_Controller->GetOrder()->GetCursor();
    ASSERT_NE(cursor, nullptr);
    ASSERT_EQ(cursor->GetImages().size(), 9u);
    for (const ovwCursor::Image& image : cursor->GetImages())
        EXPECT_TRUE(image.m_Pixels.empty());
    cursor->Select(3);
    EXPECT_EQ(cursor->GetImage(), 3);
    EXPECT_FALSE(pfGetColorCursor().m_Set);
}

// The scene list frees what it holds only when it holds something, and clears the byte of its release.
TEST(ovwOverlaySceneList, ReleasesClearTheirByteOnlyWhenSomethingIsListed)
{
    ovwOverlaySceneList list;
    EXPECT_FALSE(list.IsUsed());
    list.m_KeptFirst = list.m_KeptSecond = 1;
    list.ReleaseKept();
    list.ReleaseAll();
    EXPECT_EQ(list.m_KeptFirst, 1);
    EXPECT_EQ(list.m_KeptSecond, 1);
    boost::shared_ptr<int> held(new int(7));
    list.Add(held);
    EXPECT_EQ(held.use_count(), 2);
    list.m_KeptFirst = 0;
    list.ReleaseKept();
    EXPECT_EQ(list.GetCount(), 1u);
    list.m_KeptFirst = 1;
    list.ReleaseKept();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.m_KeptFirst, 0);
    EXPECT_EQ(held.use_count(), 1);
    list.Add(held);
    list.ReleaseAll();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.m_KeptSecond, 0);
}
