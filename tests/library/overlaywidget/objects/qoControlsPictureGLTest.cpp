// Picture test of the SAMPLER screen's controls on the GL device: the edit box with its caret, the open combo box,
// the scrolled list with its cells, separators and styled scroll bar, and the curve's two series, each against the
// expected picture within 2 a channel; headless through EGL and again in a window on Xvfb. With VH_WRITE_PICTURES
// set the case writes the expected picture instead (to be looked at before it is kept).
#include "lcDataHandlerL.h"
#include "pfRenderDevice.h"
#include "qgImageClass.h"
#include "qgTestGLEngine.h"
#include "qoControlTestSupport.h"
#include "qoGraphicCtrl.h"
#include "qoGraphicCurve.h"
#include "qoWidget.h"
#include "qoWidgetComboBox.h"
#include "qoWidgetCreators.h"
#include "qoWidgetEditText.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"
#include "vhXvfbRerun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t s_ControlsClear = 0xFF404040u;
constexpr uint32_t s_PictureWidth = 640, s_PictureHeight = 320;

} // namespace

TEST(qoControlsPictureGLTest, EditComboListAndCurveMatchTheirPicture)
{
    qgTestGLEngine engine(s_PictureWidth, s_PictureHeight);
    if (!engine.IsReady())
    {
        if (vhXvfbRerun::IsChild())
            FAIL() << "no OpenGL 3.3 core context in the window";
        GTEST_SKIP() << "no OpenGL 3.3 core context can be made here";
    }
    qoRegisterWidgetCreators();
    vhTempFolder temp;
    ASSERT_TRUE(temp.Make("qoControlsPicture"));
    std::filesystem::create_directories(temp.Path() / "bin");
    std::filesystem::create_directory_symlink(VH_DATA_DIR, temp.Path() / "Data");
    const std::filesystem::path kept = std::filesystem::current_path();
    std::filesystem::current_path(temp.Path() / "bin");

    qoStepClock clock;
    qoWidgetEditText::SetBlinkClock(&clock);
    auto widgets = std::make_unique<qoWidgetManager>();
    widgets->SetClock(&clock);
    qoGraphicCtrl& graphics = widgets->GetGraphicCtrl();
    graphics.CreateVertexBuffer();
    ASSERT_TRUE(widgets->LoadGraphicFile("..\\Data\\Overlay\\overlay_graphics.ini"));
    widgets->GetTextTable().LoadLanguage("..\\Data\\Overlay\\texts", "uk");
    ASSERT_TRUE(widgets->LoadDefinitionFile("..\\Data\\Overlay\\overlay.ini"));
    graphics.SetFiltering(false);
    for (qoWidget* screen : widgets->GetRoot()->GetChildren())
        screen->SetVisible(false);
    qoWidget* sampler = widgets->FindWidget("SAMPLER");
    ASSERT_NE(sampler, nullptr);
    sampler->SetVisible(true);

    auto* edit = dynamic_cast<qoWidgetEditText*>(widgets->FindWidget("SAMPLER_EDIT"));
    auto* combo = dynamic_cast<qoWidgetComboBox*>(widgets->FindWidget("SAMPLER_COMBO"));
    auto* list = dynamic_cast<qoWidgetListBox*>(widgets->FindWidget("SAMPLER_LIST"));
    auto* curve = dynamic_cast<qoGraphicCurve*>(widgets->FindWidget("SAMPLER_CURVE"));
    ASSERT_TRUE(edit != nullptr && combo != nullptr && list != nullptr && curve != nullptr);
    // The edit box holds the keyboard, its caret after the text; the combo is open; the list scrolled one line
    // on (its edit box and curve cells in view) and its third line selected; the curve fed a rising and a falling
    // series.
    edit->SetFocus(true);
    combo->SetOpen(true);
    widgets->Process();
    ASSERT_EQ(list->GetScrollBar()->GetRange(), 3);
    list->GetScrollBar()->SetScroll(1, 3);
    list->SetSelectedLine(2);
    qoCurveData& data = curve->GetData();
    for (int32_t k = 0; k < 16; ++k)
    {
        data.SetValue(0, k - 8);
        data.SetValue(1, 9 - k);
        data.Shift();
    }
    data.SetRunning(false);
    widgets->Process();
    EXPECT_EQ(list->GetFirstVisibleLine(), 1);

    engine->BeginScene();
    engine->GetDevice().Clear(0, nullptr, pfD3DCLEAR_TARGET, s_ControlsClear, 1.0f, 0);
    widgets->Render();
    engine->EndScene();
    std::vector<uint32_t> pixels;
    uint32_t width = 0, height = 0;
    const bool read = engine->ReadBackBuffer(pixels, width, height);
    std::filesystem::current_path(kept);
    qoWidgetEditText::SetBlinkClock(nullptr);
    ASSERT_TRUE(read);
    ASSERT_GE(width, s_PictureWidth);
    ASSERT_GE(height, s_PictureHeight);
    auto at = [&](uint32_t x, uint32_t y) { return pixels[size_t(y) * width + x] & 0xFFFFFFu; };

    const std::filesystem::path expectedPath =
        std::filesystem::path(VH_FIXTURES_DIR) / "overlay" / "sampler_controls.tga";
    if (std::getenv("VH_WRITE_PICTURES") != nullptr)
    {
        qgImageClass out;
        ASSERT_TRUE(out.SetSize(s_PictureWidth, s_PictureHeight, qgImageClass::PixelFormat_32Alpha));
        for (uint32_t y = 0; y < s_PictureHeight; ++y)
            for (uint32_t x = 0; x < s_PictureWidth; ++x)
            {
                uint8_t* p = out.GetRow(y) + size_t(x) * 4;
                const uint32_t c = at(x, y);
                p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16), p[3] = 255;
            }
        ASSERT_TRUE(out.Save(expectedPath.string().c_str()));
        GTEST_SKIP() << "expected picture written";
    }
    qgImageClass expected;
    ASSERT_TRUE(expected.Load(expectedPath.string().c_str()));
    const struct
    {
        const char* m_Name;
        uint32_t m_X, m_Y, m_Width, m_Height;
    } regions[] = {
        {"the edit box and its caret", 20, 130, 120, 20},
        {"the open combo box", 250, 210, 150, 68},
        {"the scrolled list", 250, 120, 150, 80},
        {"the curve", 410, 120, 150, 80},
    };
    for (const auto& region : regions)
    {
        uint32_t misses = 0, firstX = 0, firstY = 0;
        for (uint32_t y = region.m_Y; y < region.m_Y + region.m_Height; ++y)
            for (uint32_t x = region.m_X; x < region.m_X + region.m_Width; ++x)
            {
                const uint8_t* e = expected.GetRow(y) + size_t(x) * 4;
                const uint32_t got = at(x, y);
                bool close = true;
                for (int c = 0; c < 3; ++c)
                    close = close && std::abs(int(e[c]) - int((got >> (8 * c)) & 0xFF)) <= 2;
                if (!close && misses++ == 0)
                    firstX = x, firstY = y;
            }
        EXPECT_EQ(misses, 0u) << region.m_Name << ": first at " << firstX << "," << firstY << ": " << std::hex
                              << at(firstX, firstY);
    }
    // The caret shows: white pixels right of the text inside the edit box.
    uint32_t white = 0;
    for (uint32_t y = 130; y < 150; ++y)
        for (uint32_t x = 20; x < 140; ++x)
            white += at(x, y) == 0xFFFFFFu;
    EXPECT_GT(white, 10u);
    widgets.reset();
}

// The same case in the engine's window on an X server, run again in a child process.
TEST(qoControlsPictureGLXvfbTest, TheSamePicturePassesInAWindowOnXvfb)
{
    if (vhXvfbRerun::IsChild())
        GTEST_SKIP() << "the child runs the picture case only";
    if (!vhXvfb::IsInstalled())
        GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
    EXPECT_TRUE(vhXvfbRerun::Run("qoControlsPictureGLTest.*", 1));
}
