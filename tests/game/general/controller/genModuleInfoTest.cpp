// Tests of the info module and its page on the controllers window, driven through the desktop's headless
// windows: "Show info" and the controls it enables, the two switches and the selected object's prototype.
#include "genModuleInfo.h"
#include "entBase.h"
#include "entInterfaceHooks.h"
#include "fwkFrameWnd.h"
#include "fwkTestSupport.h"
#include "genInfoPage.h"
#include "pfDesktopApp.h"
#include "pfDesktopCheckBox.h"
#include "pfDesktopComboBox.h"
#include "pfDesktopPanel.h"
#include "proPrototype.h"
#include "qgEngineDx.h"
#include "tbmTabManager.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

entBase* s_Selected = nullptr;

class genModuleInfoTest : public fwkFolderTest
{
protected:
    void SetUp() override
    {
        fwkFolderTest::SetUp();
        const char* old = std::getenv("VH_DESKTOP");
        m_HadForm = old != nullptr;
        m_OldForm = old != nullptr ? old : "";
        setenv("VH_DESKTOP", "headless", 1);
        setenv("VH_RENDER", "null", 1);
        setenv("VH_WINDOW", "headless", 1);
        pfDesktopApp::Shutdown();
        ASSERT_TRUE(pfDesktopApp::Start());
        fwkFrameWnd::SetRequestedMode(1024, 768, 32, false);
        tbmTabManager::SetWorkArea(0, 0, 1600, 1000);
        tbmCreate();
        qgEngineDx::Create();
        s_Selected = nullptr;
        entGetInterfaceHooks().m_GetSelectedEntity = [] { return s_Selected; };
        m_Module.Ignite("");
        m_Page = m_Module.GetPage();
        ASSERT_NE(m_Page, nullptr);
    }
    void TearDown() override
    {
        m_Module.Shutdown();
        qgEngineDx::Destroy();
        tbmDestroy();
        pfDesktopApp::Shutdown();
        if (m_HadForm)
            setenv("VH_DESKTOP", m_OldForm.c_str(), 1);
        else
            unsetenv("VH_DESKTOP");
        fwkFolderTest::TearDown();
    }
    template <class T> T& Get(int32_t id)
    {
        auto* control = dynamic_cast<T*>(m_Page->FindChild(id));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }

    vhKeptHooks m_Kept;
    genModuleInfo m_Module{nullptr};
    pfDesktopPanel* m_Page = nullptr;

private:
    bool m_HadForm = false;
    std::string m_OldForm;
};

TEST_F(genModuleInfoTest, ShowInfoEnablesTheObjectsControlsAndTheSwitchesFollowTheirBoxes)
{
    ASSERT_NE(tbmTabManager::Get()->FindPage("General"), nullptr);
    EXPECT_FALSE(Get<pfDesktopCheckBox>(genINFO_SHOW).IsChecked());
    EXPECT_FALSE(m_Module.IsEnabled());
    const int32_t controls[] = {genINFO_DRAW_SELECTION, genINFO_WIREFRAME, genINFO_DISTANCE, genINFO_VALUES,
                                genINFO_MOTION,         genINFO_STATE,     genINFO_PROTOTYPE};
    for (int32_t id : controls)
        EXPECT_FALSE(m_Page->FindChild(id)->IsEnabled()) << id;

    // The boxes ticked while the display is off take effect when it comes on.
    Get<pfDesktopCheckBox>(genINFO_DRAW_SELECTION).SetChecked(true);
    Get<pfDesktopCheckBox>(genINFO_WIREFRAME).SetChecked(true);
    Get<pfDesktopCheckBox>(genINFO_SHOW).Click();
    EXPECT_TRUE(m_Module.IsEnabled());
    for (int32_t id : controls)
    {
        EXPECT_EQ(m_Page->FindChild(id)->IsEnabled(), id != genINFO_STATE) << id;
    }
    EXPECT_TRUE(m_Module.IsShowingBoxes());
    EXPECT_TRUE(genModuleInfo::IsWireframe());
    // Nothing selected: no prototype, nothing to give a state to.
    EXPECT_EQ(m_Module.GetSelectionIndex(), -1);
    EXPECT_EQ(Get<pfDesktopComboBox>(genINFO_PROTOTYPE).GetItemCount(), 0u);
    EXPECT_FALSE(Get<pfDesktopComboBox>(genINFO_STATE).IsEnabled());

    // Each switch by its own box; off, both are cleared.
    Get<pfDesktopCheckBox>(genINFO_WIREFRAME).Click();
    EXPECT_FALSE(genModuleInfo::IsWireframe());
    Get<pfDesktopCheckBox>(genINFO_WIREFRAME).Click();
    EXPECT_TRUE(genModuleInfo::IsWireframe());
    Get<pfDesktopCheckBox>(genINFO_SHOW).Click();
    EXPECT_FALSE(m_Module.IsShowingBoxes());
    EXPECT_FALSE(genModuleInfo::IsWireframe());
    EXPECT_FALSE(m_Page->FindChild(genINFO_PROTOTYPE)->IsEnabled());
}

TEST_F(genModuleInfoTest, TheSelectedObjectsPrototypeIsListedAndFollowsTheSelection)
{
    proPrototype prototype;
    prototype.SetName(qkString("hut"));
    entBase hut;
    hut.SetPrototype(&prototype, false);
    Get<pfDesktopCheckBox>(genINFO_SHOW).Click();
    EXPECT_EQ(Get<pfDesktopComboBox>(genINFO_PROTOTYPE).GetItemCount(), 0u);

    // A new selection is seen at the next frame.
    s_Selected = &hut;
    m_Module.Advance(0.1f);
    auto& prototypes = Get<pfDesktopComboBox>(genINFO_PROTOTYPE);
    ASSERT_EQ(prototypes.GetItemCount(), 1u);
    EXPECT_EQ(prototypes.GetItem(0), "hut");
    EXPECT_EQ(prototypes.GetSelection(), 0);
    EXPECT_EQ(m_Module.GetSelectionIndex(), 0);
    // An index outside the list selects none; the list is kept.
    m_Module.SelectPrototype(3);
    EXPECT_EQ(m_Module.GetSelectionIndex(), 0) << "the list's first again while it has one";

    s_Selected = nullptr;
    m_Module.Advance(0.1f);
    EXPECT_EQ(prototypes.GetItemCount(), 0u);
    EXPECT_EQ(m_Module.GetSelectionIndex(), -1);
    hut.StorePrototype(nullptr);
}

TEST_F(genModuleInfoTest, TheFrameRateIsShownOnceASecondHasGathered)
{
    auto* rate = m_Page->FindChild(genINFO_FRAME_RATE);
    ASSERT_NE(rate, nullptr);
    m_Module.Advance(0.6f);
    EXPECT_EQ(rate->GetText(), "");
    m_Module.Advance(0.6f);
    EXPECT_EQ(rate->GetText(), "0.0") << "the null engine counted no frame";
    EXPECT_EQ(m_Page->FindChild(genINFO_COUNTS)->GetText(), "0");
    rate->SetText("");
    // A time that is no number counts nothing.
    m_Module.Advance(std::nanf(""));
    EXPECT_EQ(rate->GetText(), "");
}

} // namespace
