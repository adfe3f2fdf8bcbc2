// The property grid on a virtual X server of the test's own: the sample object's rows as the screen shows them
// against an expected picture, a value typed into the in-place edit reaching the object, and a row dragged from
// one grid onto another grid of the same object.
#include "pfDesktopApp.h"
#include "pfDesktopCapture.h"
#include "pfDesktopFrame.h"
#include "pfDesktopTreeGrid.h"
#include "pfDesktopView.h"
#include "qpIntersector.h"
#include "qpVariable.h"
#include "qxtpPropertyGrid.h"
#include "qxtpPropertyGridView.h"
#include "vhBmpFile.h"
#include "vhGridSample.h"
#include "vhTestPath.h"
#include "vhXvfbDesktop.h"

#include <wx/textctrl.h>
#include <wx/window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// GTK and fontconfig keep blocks for the life of the process that they never free; the leak check passes over
// those libraries only, unwinding every allocation in full.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgtk-3.so\nleak:libgdk-3.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libfontconfig.so\n"
           "leak:libdbus-1.so\nleak:libpango-1.0.so\nleak:libpangoft2-1.0.so\nleak:libcairo.so\n";
}

extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

namespace {

template <class Check> bool PumpUntil(Check check)
{
    for (int i = 0; i < 300; ++i)
    {
        pfDesktopApp::DispatchPending();
        if (check())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return check();
}

void Pump()
{
    for (int i = 0; i < 20; ++i)
        pfDesktopApp::DispatchPending();
}

class qxtpPropertyGridXvfbTest : public testing::Test
{
protected:
    // One virtual server and desktop serve every test of the binary: the toolkit starts once per process.
    static void SetUpTestSuite()
    {
        if (!vhXvfb::IsInstalled())
            return;
        s_Desktop = new vhXvfbDesktop;
        s_Failure = s_Desktop->Start();
    }
    static void TearDownTestSuite()
    {
        if (s_Desktop != nullptr)
            s_Desktop->Stop();
        delete s_Desktop;
        s_Desktop = nullptr;
    }
    void SetUp() override
    {
        if (!vhXvfb::IsInstalled())
            GTEST_SKIP() << "Xvfb is not installed (tools/install-deps installs the package xvfb)";
        ASSERT_TRUE(s_Failure.empty()) << s_Failure;
        m_Frame = std::make_unique<pfDesktopFrame>();
        m_Frame->Move(0, 0, 820, 500);
        m_Frame->Show(true);
        ASSERT_TRUE(m_Grid.Create(m_Frame.get(), {0, 0, 400, 460}, 1));
        ASSERT_TRUE(m_Other.Create(m_Frame.get(), {410, 0, 810, 460}, 2));
        ASSERT_NE(m_Grid.GetWindow()->GetView(), nullptr);
        Pump();
    }
    void TearDown() override
    {
        m_Frame.reset();
        Pump();
    }
    bool Show(qxtpPropertyGrid& grid, vhGridSample& object)
    {
        qpVariableIterator it(m_Set.GetIterator(&object));
        it.Reset();
        return grid.SetObject(it, false);
    }
    wxWindow* Wx(qxtpPropertyGrid& grid) { return grid.GetWindow()->GetView()->GetWxWindow(); }
    // The mouse on the grid's window, through its own handling.
    void Mouse(qxtpPropertyGrid& grid, wxEventType type, int32_t x, int32_t y, bool left)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetLeftDown(left);
        event.SetEventObject(Wx(grid));
        Wx(grid)->GetEventHandler()->ProcessEvent(event);
        Pump();
    }
    // The middle of a row's value cell.
    wxPoint ValuePoint(qxtpPropertyGrid& grid, const char* path)
    {
        qxtpPropertyGridItem* row = grid.FindRow(path);
        const qxtpRect rect = grid.GetRowRect(row);
        return wxPoint(static_cast<int>(grid.GetClientRect().Width() * grid.GetDividerPos()) + 20,
                       (rect.m_Top + rect.m_Bottom) / 2);
    }

    static inline vhXvfbDesktop* s_Desktop = nullptr;
    static inline std::string s_Failure;
    vhGridSampleSet m_Set;
    std::unique_ptr<pfDesktopFrame> m_Frame;
    qxtpPropertyGrid m_Grid;
    qxtpPropertyGrid m_Other;
};

// The largest difference of one channel between two pictures of the same size.
int32_t LargestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    int32_t largest = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            largest = std::max(largest, std::abs(int32_t((a[i] >> shift) & 0xFF) - int32_t((b[i] >> shift) & 0xFF)));
    return a.size() == b.size() ? largest : 255;
}

// Categories, bold and italic values, a greyed read-only row, a merged row of disagreeing objects in the no-value
// colour and the help pane, within 2 per channel of the expected picture.
TEST_F(qxtpPropertyGridXvfbTest, TheSampleGridLooksAsExpected)
{
    vhGridSample a, b;
    b.m_S32 = 8;
    b.m_String = "other";
    qpIntersector merger;
    merger.AddIterator(m_Set.GetIterator(&a));
    merger.AddIterator(m_Set.GetIterator(&b));
    qpIterator merged;
    merger.GetIterator(merged);
    qpVariableIterator it(merged);
    it.Reset();
    m_Grid.GetExpandedCategories().push_back(qkString("Camera"));
    m_Grid.GetExpandedCategories().push_back(qkString("Params"));
    m_Grid.GetExpandedCategories().push_back(qkString("Flags"));
    ASSERT_TRUE(m_Grid.SetObject(it, false));
    m_Grid.Update(nullptr, true);
    m_Grid.Select(m_Grid.FindRow("Weather"));
    const std::string expectedPath = std::string(VH_FIXTURES_DIR) + "/xtp_windows/sample_grid.bmp";
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> capture;
    ASSERT_TRUE(PumpUntil([&]() { return pfDesktopCapture(*m_Grid.GetWindow(), width, height, capture); }));
    Pump();
    ASSERT_TRUE(pfDesktopCapture(*m_Grid.GetWindow(), width, height, capture));
    if (std::getenv("VH_WRITE_EXPECTED") != nullptr)
    {
        const auto bytes = vhMakeBmp24(uint32_t(width), uint32_t(height), [&](uint32_t x, uint32_t y) {
            const uint32_t bgr = capture[size_t(y) * size_t(width) + x];
            return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
        });
        ASSERT_TRUE(vhWriteBytes(expectedPath, bytes));
    }
    uint32_t expectedWidth = 0;
    uint32_t expectedHeight = 0;
    const std::vector<uint32_t> rgb = vhReadBmp24(expectedPath, expectedWidth, expectedHeight);
    ASSERT_EQ(int32_t(expectedWidth), width);
    ASSERT_EQ(int32_t(expectedHeight), height);
    std::vector<uint32_t> expected;
    for (uint32_t pixel : rgb)
        expected.push_back(((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF));
    int32_t difference = 255;
    const bool same = PumpUntil([&]() {
        if (!pfDesktopCapture(*m_Grid.GetWindow(), width, height, capture))
            return false;
        difference = LargestDifference(capture, expected);
        return difference <= 2;
    });
    EXPECT_TRUE(same) << "largest difference " << difference;
}

TEST_F(qxtpPropertyGridXvfbTest, AValueTypedIntoTheEditReachesTheObject)
{
    vhGridSample object;
    m_Grid.GetExpandedCategories().push_back(qkString("Numbers"));
    ASSERT_TRUE(Show(m_Grid, object));
    const wxPoint at = ValuePoint(m_Grid, "Numbers/S32");
    Mouse(m_Grid, wxEVT_LEFT_DOWN, at.x, at.y, true);
    Mouse(m_Grid, wxEVT_LEFT_UP, at.x, at.y, false);
    ASSERT_EQ(m_Grid.GetSelected(), m_Grid.FindRow("Numbers/S32"));
    wxTextCtrl* edit = nullptr;
    for (wxWindow* child : Wx(m_Grid)->GetChildren())
        if (auto* text = dynamic_cast<wxTextCtrl*>(child))
            edit = text;
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(PumpUntil([&]() { return edit->IsShown(); }));
    EXPECT_EQ(edit->GetValue().ToStdString(), "3");
    edit->SetValue("12abc");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, edit->GetId());
    enter.SetEventObject(edit);
    edit->GetEventHandler()->ProcessEvent(enter);
    Pump();
    EXPECT_EQ(object.m_S32, 12);
    EXPECT_STREQ(m_Grid.FindRow("Numbers/S32")->GetValue().c_str(), "12");
    EXPECT_EQ(edit->GetValue().ToStdString(), "12");

    // A merged selection of two objects: the typed value reaches both.
    vhGridSample second;
    second.m_S32 = 40;
    qpIntersector merger;
    merger.AddIterator(m_Set.GetIterator(&object));
    merger.AddIterator(m_Set.GetIterator(&second));
    qpIterator merged;
    merger.GetIterator(merged);
    qpVariableIterator it(merged);
    it.Reset();
    ASSERT_TRUE(m_Grid.SetObject(it, false));
    const wxPoint mergedAt = ValuePoint(m_Grid, "Numbers/S32");
    Mouse(m_Grid, wxEVT_LEFT_DOWN, mergedAt.x, mergedAt.y, true);
    Mouse(m_Grid, wxEVT_LEFT_UP, mergedAt.x, mergedAt.y, false);
    ASSERT_TRUE(PumpUntil([&]() { return edit->IsShown(); }));
    edit->SetValue("-7");
    edit->GetEventHandler()->ProcessEvent(enter);
    Pump();
    EXPECT_EQ(object.m_S32, -7);
    EXPECT_EQ(second.m_S32, -7);
}

// A click on a list row's value drops its list down over the rows; a click on an entry writes it.
TEST_F(qxtpPropertyGridXvfbTest, AChoiceInADroppedListReachesTheObject)
{
    vhGridSample object;
    ASSERT_TRUE(Show(m_Grid, object));
    const wxPoint at = ValuePoint(m_Grid, "Weather");
    Mouse(m_Grid, wxEVT_LEFT_DOWN, at.x, at.y, true);
    Mouse(m_Grid, wxEVT_LEFT_UP, at.x, at.y, false);
    pfDesktopTreeGridPopup popup;
    ASSERT_TRUE(m_Grid.GetWindow()->GetSource()->GetPopup(popup));
    ASSERT_EQ(popup.m_Entries.size(), 3u);
    EXPECT_EQ(popup.m_Selected, 1); // RAIN
    const int32_t y = popup.m_Rect.m_Y + 1 + 2 * popup.m_RowHeight + popup.m_RowHeight / 2;
    Mouse(m_Grid, wxEVT_LEFT_DOWN, popup.m_Rect.m_X + 10, y, true);
    Mouse(m_Grid, wxEVT_LEFT_UP, popup.m_Rect.m_X + 10, y, false);
    EXPECT_EQ(object.m_Weather, vhGridWeather_SNOW);
    EXPECT_FALSE(m_Grid.GetWindow()->GetSource()->GetPopup(popup));
}

TEST_F(qxtpPropertyGridXvfbTest, ARowDraggedOntoTheOtherGridOfTheSameObjectShowsItsLevel)
{
    vhGridSample camera;
    m_Grid.GetExpandedCategories().push_back(qkString("Camera"));
    m_Grid.GetExpandedCategories().push_back(qkString("Params"));
    ASSERT_TRUE(Show(m_Grid, camera));
    ASSERT_TRUE(Show(m_Other, camera));
    const wxPoint at = ValuePoint(m_Grid, "Camera/Params/Near");
    Mouse(m_Grid, wxEVT_LEFT_DOWN, at.x, at.y, true);
    Mouse(m_Grid, wxEVT_MOTION, at.x, at.y, true);
    // Into the other grid, far past the drag's threshold.
    const wxPoint other = Wx(m_Other)->GetScreenPosition() - Wx(m_Grid)->GetScreenPosition() + wxPoint(100, 100);
    Mouse(m_Grid, wxEVT_MOTION, other.x, other.y, true);
    EXPECT_TRUE(m_Grid.IsDragging());
    const wxPoint screen = Wx(m_Grid)->ClientToScreen(other);
    EXPECT_EQ(pfDesktopTreeGrid::FindAtScreen(screen.x, screen.y), m_Other.GetWindow());
    Mouse(m_Grid, wxEVT_LEFT_UP, other.x, other.y, false);
    ASSERT_EQ(m_Other.GetRowCount(), 2u);
    EXPECT_STREQ(m_Other.GetRow(0)->GetCaption().c_str(), "Near");
}

// "Colors/Back/View" red gives the window red to paint its background with and reads back the same red; the two
// weights exist with the view's window, a weight past what a font has is kept as written and built as 900.
TEST_F(qxtpPropertyGridXvfbTest, TheGridsSettingsChangeItsLook)
{
    qpVariable* view = m_Grid.GetSettingsVariable("Colors/Back/View");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->FromString(qkString("255,0,0,0")));
    qkString text;
    ASSERT_TRUE(view->ToString(text));
    EXPECT_STREQ(text.c_str(), "255,0,0,0");
    pfDesktopTreeGridLook look;
    m_Grid.GetWindow()->GetSource()->GetLook(look);
    EXPECT_EQ(look.m_ViewBack, 0x0000FFu);
    qpVariable* bold = m_Grid.GetSettingsVariable("Colors/Text/BoldWeight");
    ASSERT_NE(bold, nullptr);
    ASSERT_NE(m_Grid.GetSettingsVariable("Colors/Text/NormalWeight"), nullptr);
    const auto shown = [&] {
        qkString weight;
        bold->ToString(weight);
        return std::string(weight.c_str());
    };
    EXPECT_EQ(shown(), "700");
    // Typed in the grid the limit brings 1200 down to 1000; a settings file sets it as written.
    EXPECT_TRUE(bold->FromString(qkString("1200")));
    EXPECT_EQ(shown(), "1000");
    ASSERT_TRUE(m_Grid.GetKitView() != nullptr);
    m_Grid.GetKitView()->SetBoldWeight(1200);
    EXPECT_EQ(shown(), "1200");
    EXPECT_EQ(m_Grid.GetKitView()->GetFontWeight(1), 900);
    EXPECT_EQ(m_Grid.GetKitView()->GetFontWeight(3), 900);
    EXPECT_EQ(m_Grid.GetKitView()->GetFontWeight(0), 400);
}

} // namespace
