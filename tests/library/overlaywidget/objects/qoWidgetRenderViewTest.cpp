// Tests of the render view: its keys and their writing, the template copy, the change reported on resize, and the
// viewport its draw callbacks run in.
#include "qoWidgetRenderView.h"
#include "../qoOverlayDrawFixture.h"
#include "dispDev.h"
#include "qgViewPort.h"
#include "qoDefinitionLineWriter.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetCreators.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Draw and notify callbacks are plain functions with no captures, so what they observe reaches the
// tests through these file-level variables. They outlive a single test, so a test sets the counter
// it uses back to 0 first.
qgViewPort s_Seen;
int32_t s_Draws = 0;
int32_t s_Changes = 0;

// Asks the device for its viewport while the draw is still running. The widget's viewport cannot
// be read once Draw returns, because the one set before is back by then.
void SeeViewPort(qoWidget*)
{
    ++s_Draws;
    qgEngineDx::Get()->GetDispDev().GetViewPort(s_Seen);
}

// Only Notify_Changed is counted; a notification of another kind leaves the counter alone.
void CountChange(qoWidget*, int32_t kind, int32_t)
{
    if (kind == qoWidget::Notify_Changed)
        ++s_Changes;
}

class qoWidgetRenderViewTest : public qoOverlayDrawFixture
{
protected:
    void SetUp() override
    {
        qoOverlayDrawFixture::SetUp();
        qoRegisterWidgetCreators();
    }
    // Loads one render view from a definition whose fixed keys come first and the case's keys
    // last. The fractions in SIZE matter to the viewport test. The result is null if the name is
    // not found or the widget is of another type, so callers that loop over cases assert on it.
    qoWidgetRenderView* Load(const std::string& keys, const char* name = "R")
    {
        const std::string text = std::string("[") + name +
                                 "]\nTYPE = RENDER\nPARENT = ROOT\nSIZE = 10.7 20.2 300.9 200.5\nVISIBLE = 1\n"
                                 "ENABLE = 1\n" +
                                 keys;
        EXPECT_TRUE(m_Widgets->LoadDefinitionFile(Ini("r.ini", text).c_str()));
        return dynamic_cast<qoWidgetRenderView*>(m_Widgets->FindWidget(name));
    }
};

} // namespace

TEST_F(qoWidgetRenderViewTest, KeysAreReadAndWrittenBack)
{
    const struct
    {
        const char* m_Keys;
        float m_ZMin, m_ZMax;
        const char* m_SceneGraph;
        const char* m_Written;
    } cases[] = {
        {"", 0.0f, 1.0f, "", "RV_ZMIN = 0\nRV_ZMAX = 1\n"},
        {"RV_ZMIN = 0.25\nRV_ZMAX = 0.5\nRV_SCENEGRAPH = city\n", 0.25f, 0.5f, "city",
         "RV_ZMIN = 0.25\nRV_ZMAX = 0.5\nRV_SCENEGRAPH = city\n"},
        {"RV_ZMIN = NaN\n", 0.0f, 1.0f, "", "RV_ZMIN = 0\nRV_ZMAX = 1\n"},
    };
    for (const auto& c : cases)
    {
        // Each case declares a widget with the same name, R, so the manager is initialised again
        // before each load.
        m_Widgets->Init(1024, 768);
        qoWidgetRenderView* view = Load(c.m_Keys);
        ASSERT_NE(view, nullptr) << c.m_Keys;
        // A depth that is not a number counts as absent: RV_ZMIN = NaN reads as 0, the same as
        // with no key, and is written back as 0.
        EXPECT_FLOAT_EQ(view->GetZMin(), c.m_ZMin) << c.m_Keys;
        EXPECT_FLOAT_EQ(view->GetZMax(), c.m_ZMax) << c.m_Keys;
        EXPECT_STREQ(view->GetSceneGraphName().c_str(), c.m_SceneGraph) << c.m_Keys;
        qoDefinitionLineWriter writer;
        view->SaveDefinition(writer);
        // rfind with position 0 can match only at the start, so this is a "begins with" check: the
        // render view's keys must come first, and whatever follows them is not compared.
        EXPECT_EQ(std::string(writer.GetText().c_str()).rfind(c.m_Written, 0), 0u) << writer.GetText().c_str();
    }
    // This is the view left by the last case of the loop.
    qoWidgetRenderView* view = dynamic_cast<qoWidgetRenderView*>(m_Widgets->FindWidget("R"));
    view->SetNotSaved(true);
    qoDefinitionLineWriter writer;
    view->SaveDefinition(writer);
    // A view marked as not saved writes no text at all, not even its depth keys.
    EXPECT_TRUE(writer.GetText().IsEmpty());
}

TEST_F(qoWidgetRenderViewTest, TemplateCopyAndResize)
{
    qoWidgetRenderView* source = Load("RV_ZMIN = 0.1\nRV_ZMAX = 0.9\nRV_SCENEGRAPH = city\n", "SOURCE");
    qoWidgetRenderView copy;
    // The copy was never added to the manager. It takes over the depth range, but not the scene
    // graph name, which stays empty although the source has "city".
    copy.CopyFromTemplate(*source);
    EXPECT_FLOAT_EQ(copy.GetZMin(), 0.1f);
    EXPECT_FLOAT_EQ(copy.GetZMax(), 0.9f);
    EXPECT_TRUE(copy.GetSceneGraphName().IsEmpty());
    // Reset after the load and just before the callback is attached, so that the count covers
    // SetSize alone.
    s_Changes = 0;
    source->CreateCallbackTable()->m_OnNotify = &CountChange;
    source->SetSize(50.0f, 40.0f);
    // Width and height both change in the one call, yet a single change is reported.
    EXPECT_EQ(s_Changes, 1);
}

TEST_F(qoWidgetRenderViewTest, CallbacksDrawInsideTheWidgetsViewport)
{
    qoWidgetRenderView* view = Load("RV_ZMIN = 0.2\nRV_ZMAX = 0.8\n");
    dispDev& device = m_Engine->GetDispDev();
    qgViewPort before;
    // A viewport that differs from the widget's in place, size and depth range, so a restored one
    // can be told from one left behind.
    before.Set(0.0f, 0.0f, 640.0f, 480.0f, 0.0f, 1.0f);
    device.SetViewPort(before);
    // Without callbacks only the widget itself draws; the viewport stays.
    view->Draw();
    qgViewPort after;
    device.GetViewPort(after);
    EXPECT_EQ(after.m_Width, 640u);
    EXPECT_EQ(after.m_Height, 480u);
    s_Draws = 0;
    view->CreateCallbackTable()->m_OnDraw = &SeeViewPort;
    view->Draw();
    EXPECT_EQ(s_Draws, 1);
    // The viewport holds whole pixels and the fractions are dropped, not rounded: 10.7 gives 10
    // and 300.9 gives 300, where rounding would give 11 and 301.
    EXPECT_EQ(s_Seen.m_X, 10u);
    EXPECT_EQ(s_Seen.m_Y, 20u);
    EXPECT_EQ(s_Seen.m_Width, 300u);
    EXPECT_EQ(s_Seen.m_Height, 200u);
    EXPECT_FLOAT_EQ(s_Seen.m_MinZ, 0.2f);
    EXPECT_FLOAT_EQ(s_Seen.m_MaxZ, 0.8f);
    device.GetViewPort(after);
    // After the draw the earlier viewport is back, its depth range included.
    EXPECT_EQ(after.m_X, 0u);
    EXPECT_EQ(after.m_Width, 640u);
    EXPECT_FLOAT_EQ(after.m_MaxZ, 1.0f);
}
