// Tests of the bookmarks' name tags seen through a real camera of the camera module on the null device: a
// bookmarked citizen in view gets its tag centred on its projected place, one behind the camera or outside the view
// gets none, one near the screen's edge a tag moved fully inside the screen, and the open chooser hides every tag.
#include "genCameraTestWorld.h"
#include "ovwBookmarkCitizensModule.h"
#include "ovwOverlayWidgetController.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qoWidget.h"
#include "qoWidgetCreators.h"
#include "simBookmarkCitoyenManager.h"
#include "simCitizenTestSupport.h"
#include "simCitoyenSelection.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr float s_TagWidth = 96.0f;
constexpr float s_TagHeight = 24.0f;

std::string NameTagOverlay()
{
    std::ostringstream ini;
    auto widget = [&ini](const std::string& name, const char* type, const char* parent, float w, float h) {
        ini << "[" << name << "]\nTYPE = " << type << "\nPARENT = " << parent << "\nSIZE = 0 0 " << w << " " << h
            << "\n";
    };
    widget("WID_BOOKMARK_CITOYENS", "WIDGET", "ROOT", 20, 20);
    widget("WID_BOOKMARK_CHOOSE_CITOYENS", "WIDGET", "ROOT", 20, 20);
    for (int i = 0; i < 10; ++i)
    {
        char number[4];
        std::snprintf(number, sizeof(number), "%02d", i);
        widget(std::string("BUT_BOOKM_LIST_REGISTER_HEAD_") + number, "BUTTON", "WID_BOOKMARK_CITOYENS", 20, 20);
        widget(std::string("WID_BOOKM_HEAD_RENDERVIEW_") + number, "WIDGET", "ROOT", s_TagWidth, s_TagHeight);
    }
    return ini.str();
}

class ovwBookmarkNameTagTest : public simCitizenTest
{
protected:
    void SetUp() override
    {
        simCitizenTest::SetUp();
        m_Engine = qgEngineDx::Create();
        m_Machine = pfDefaultNullMachine();
        m_Engine->UseNullMachine(m_Machine);
        m_Engine->SetWindowRect(0, 0, 1024, 768);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        genCameraTestWorld::Fill();
        m_Properties = qpPropertyManager::Start(true);
        ASSERT_NE(m_Properties, nullptr);
        m_Properties->RegisterValueTypes();
        ASSERT_TRUE(m_Folder.Make("ovwBookmarkNameTag"));
        m_FolderText = m_Folder.Path().string() + "/";
        genCameraModule::SetParamsFolder(m_FolderText.c_str());
        m_Cameras.Ignite("genCameraModule");
        ASSERT_NE(m_Cameras.GetCurrentCamera(), nullptr);
        std::ofstream(m_Folder.Path() / "overlay.ini") << NameTagOverlay();
        qoRegisterWidgetCreators();
        ovwOverlayWidgetController::SetOverlayFolder(m_FolderText.c_str());
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        m_Module = m_Controller->GetBookmarks();
        ASSERT_NE(m_Module, nullptr);
        m_Bookmarks.SetBookmarkFolder((m_Folder.Path() / "Bookmark").string());
        m_Module->Reset();
    }
    void TearDown() override
    {
        if (m_Controller)
        {
            m_Controller->Shutdown();
            m_Controller.reset();
            ovwOverlayWidgetController::SetOverlayFolder(ovwOverlayWidgetController::s_OverlayFolder);
        }
        if (m_Properties != nullptr)
        {
            m_Cameras.Shutdown();
            genCameraModule::SetParamsFolder(nullptr);
            qpPropertyManager::Stop();
            genCameraTestWorld::Empty();
        }
        qgEngineDx::Destroy();
        simCitizenTest::TearDown();
    }
    // A bookmarked citizen living in a house at the place.
    void Bookmark(float x, float y, int32_t pedestrian)
    {
        simFakeBuilding& house = m_Town.AddHouse(1);
        house.m_X = x;
        house.m_Y = y;
        auto record = std::make_shared<simCitizenIdentity>();
        record->m_Citizen = Citizen(1, &house);
        record->m_PedestrianId = pedestrian;
        m_Bookmarks.AddBookmark(record);
    }
    // The camera looks north from the south of the town, its matrices taken as a frame takes them.
    void Look(const P3f& eye, const P3f& target)
    {
        genCameraEx* camera = m_Cameras.GetCurrentCamera();
        camera->SetPosition(eye, true);
        camera->SetTarget(target, true);
        ASSERT_TRUE(m_Cameras.ApplyCurrentCamera());
    }
    qoWidget* Tag(int32_t slot) const { return m_Module->GetNameTag(slot); }

    qgEngineDx* m_Engine = nullptr;
    pfNullMachine m_Machine;
    vhTempFolder m_Folder;
    std::string m_FolderText;
    qpPropertyManager* m_Properties = nullptr;
    genCameraModule m_Cameras{nullptr};
    simBookmarkCitoyenManager m_Bookmarks{nullptr};
    // The followed citizen's selection, which tells where a citizen is.
    simCitoyenSelection m_Selection;
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    ovwBookmarkCitizensModule* m_Module = nullptr;
};

} // namespace

TEST_F(ovwBookmarkNameTagTest, ATagFollowsItsCitizenOnTheScreenAndNoneIsDrawnBehindTheCamera)
{
    Bookmark(5000.0f, 5000.0f, -1);                       // straight ahead
    Bookmark(5000.0f, -4000.0f, -1);                      // behind the camera
    Bookmark(5000.0f + 30000.0f, 5000.0f + 20000.0f, -1); // far outside the view, to the right
    m_Module->ShowBookmarkList(true);
    Look(P3f(5000.0f, 0.0f, 3000.0f), P3f(5000.0f, 5000.0f, 0.0f));
    m_Module->PrepareRender();

    // The citizen ahead: its tag centred on the projection of the place raised by 220.
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(m_Cameras.ProjectToScreen(P3f(5000.0f, 5000.0f, 220.0f), 1024.0f, 768.0f, x, y));
    ASSERT_TRUE(Tag(0)->IsVisible());
    EXPECT_NEAR(Tag(0)->GetX(), x - s_TagWidth * 0.5f, 0.5f);
    EXPECT_NEAR(Tag(0)->GetY(), y - s_TagHeight * 0.5f, 0.5f);
    EXPECT_NEAR(x, 512.0f, 1.0f) << "straight ahead is the screen's middle column";
    // Behind the camera: no tag.
    EXPECT_FALSE(Tag(1)->IsVisible());
    // Far to the right, outside the view: no tag.
    EXPECT_FALSE(Tag(2)->IsVisible());
    // Slots without a bookmark have none.
    EXPECT_FALSE(Tag(3)->IsVisible());

    // With the chooser open every tag is hidden.
    m_Module->OpenChoosePanel(true);
    m_Module->PrepareRender();
    EXPECT_FALSE(Tag(0)->IsVisible());
    m_Module->OpenChoosePanel(false);
    m_Module->PrepareRender();
    EXPECT_TRUE(Tag(0)->IsVisible());
}

// A citizen just off the screen's left edge, still near the view, gets a tag moved to the edge.
TEST_F(ovwBookmarkNameTagTest, ATagNearTheEdgeIsKeptInsideTheScreen)
{
    Look(P3f(5000.0f, 0.0f, 3000.0f), P3f(5000.0f, 5000.0f, 0.0f));
    // Along the ground row of the screen's middle, walk left until the projection leaves the screen by less than
    // the tag's half width.
    float placeX = 5000.0f;
    float x = 512.0f, y = 0.0f;
    while (placeX > -20000.0f)
    {
        placeX -= 10.0f;
        ASSERT_TRUE(m_Cameras.ProjectToScreen(P3f(placeX, 5000.0f, 220.0f), 1024.0f, 768.0f, x, y));
        if (x < 20.0f)
            break;
    }
    ASSERT_LT(x, 20.0f);
    Bookmark(placeX, 5000.0f, -1);
    m_Module->ShowBookmarkList(true);
    m_Module->PrepareRender();
    ASSERT_TRUE(Tag(0)->IsVisible());
    EXPECT_FLOAT_EQ(Tag(0)->GetX(), 0.0f);
    EXPECT_NEAR(Tag(0)->GetY(), y - s_TagHeight * 0.5f, 0.5f);
}
