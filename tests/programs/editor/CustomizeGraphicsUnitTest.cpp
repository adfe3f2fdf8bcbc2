// The customization editor's unit loading on the sample house: its design read into the prototype table, its
// plain model (no actor) built into the preview from the sample data, its ten "Dum" slots discovered in the model's
// own graph; without a ready tree controller the unit is refused with the warning.
#include "CustomizeGraphicsEditor.h"
#include "CustomizeRepro.h"
#include "SceneImportHooks.h"
#include "cVirtualTable.h"
#include "fwkGlobalSettings.h"
#include "pfDesktopHeadless.h"
#include "pfRenderSystem.h"
#include "pfWindowSystem.h"
#include "proPrototypeController.h"
#include "proTestEntityClasses.h"
#include "qgEngineDx.h"
#include "qkFileSystem.h"
#include "qkINI.h"
#include "qpPropertyManager.h"
#include "secGraphicVH.h"
#include "sgActor.h"
#include "sgGraphEngine.h"
#include "stCtrl.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A design folder holding the sample house, the sample data in the virtual file table, the engine on the null
// device and the customization editor opened.
class CustomizeGraphicsUnitTest : public pfDesktopHeadlessTest
{
protected:
    void SetUp() override
    {
        pfDesktopHeadlessTest::SetUp();
        setenv("VH_WINDOW", "headless", 1);
        pfWindowShutdown();
        ASSERT_TRUE(m_Temp.Make("customizeunit"));
        const std::filesystem::path root = m_Temp.Path();
        std::filesystem::create_directories(root / "bin");
        std::filesystem::create_directories(root / "DATA" / "DESIGN" / "houses");
        std::filesystem::create_directories(root / "DATA" / "Prototype");
        std::filesystem::copy_file(std::string(VH_DATA_DIR) + "/DESIGN/houses/house01.xml",
                                   root / "DATA" / "DESIGN" / "houses" / "house01.xml");
        std::ofstream(root / "DATA" / "Prototype" / "PuppetModels.ini") << "";
        m_OldFolder = std::filesystem::current_path();
        // The engine's shaders are found from the sample data folder's parent.
        qkGetSearchFolders().push_back(qkString(std::filesystem::path(VH_DATA_DIR).parent_path().string().c_str()));
        m_Searched = true;
        std::filesystem::current_path(root / "bin");
        ASSERT_NE(qpPropertyManager::Start(true), nullptr);
        qpPropertyManager::Get()->RegisterValueTypes();
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(m_Machine);
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        proTestEntityClasses::Register("entBuilding", 3);
        m_Settings.Parse(qkString("[PROTOTYPE_DAT]\nUse = 0\n"), false);
        fwkSetGlobalSettings(&m_Settings);
        m_Controller = std::make_unique<proPrototypeController>();
        ASSERT_TRUE(m_Controller->Ignite(""));
        m_Controller->LoadDesignFolder();
        cVirtualTable::Create()->AddFolder(qkString(VH_DATA_DIR));
        FillSceneImportHooks();
        m_Editor = std::make_unique<CustomizeGraphicsEditor>();
        m_Editor->SetUnitTemplateFile((root / "unitTemplate.cg").string());
        m_Editor->ShowWindow(true);
        m_Editor->OnActivate();
    }
    void TearDown() override
    {
        m_Editor.reset();
        sgActor::SetSkeletonReader(nullptr);
        secGraphicVH::SetHierarchyBuilder(nullptr);
        if (m_Controller != nullptr && m_Controller->IsIgnited() && !m_Controller->IsShutDown())
            m_Controller->Shutdown();
        m_Controller.reset();
        if (cVirtualTable::Get() != nullptr)
            cVirtualTable::Destroy();
        fwkSetGlobalSettings(nullptr);
        proTestEntityClasses::Clear();
        if (m_Engine != nullptr)
        {
            m_Engine->End3D();
            qgEngineDx::Destroy();
        }
        qpPropertyManager::Stop();
        if (m_Searched)
            qkGetSearchFolders().pop_back();
        std::error_code ignored;
        std::filesystem::current_path(m_OldFolder, ignored);
        m_Temp.Remove();
        pfWindowShutdown();
        unsetenv("VH_WINDOW");
        pfDesktopHeadlessTest::TearDown();
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_OldFolder;
    bool m_Searched = false;
    pfNullMachine m_Machine = pfDefaultNullMachine();
    qgEngineDx* m_Engine = nullptr;
    qkINI m_Settings;
    vhKeptHooks m_KeptHooks;
    std::unique_ptr<proPrototypeController> m_Controller;
    std::unique_ptr<CustomizeGraphicsEditor> m_Editor;
};

TEST_F(CustomizeGraphicsUnitTest, TheSampleHousesPlainModelGivesItsTenSlots)
{
    // No forest set: the tree controller is not ready and the unit is refused.
    m_Editor->LoadUnit("house01");
    EXPECT_TRUE(m_Editor->GetUnitName().empty());
    EXPECT_TRUE(m_Editor->GetSlotNames().empty());

    // A forest set's composite makes the tree controller ready.
    stCtrl* trees = m_Controller->GetTreeController();
    ASSERT_NE(trees, nullptr);
    const qkString* composite = cVirtualTable::Get()->Find(qkString("Composite_city_tree.tga"));
    ASSERT_NE(composite, nullptr);
    trees->SetCompositeTexture(qkString("..\\Data\\Trees"), *composite);
    m_Editor->LoadUnit("house01");
    EXPECT_EQ(m_Editor->GetUnitName(), "house01");
    const std::vector<std::string> expected = {"Dum_voit01",  "Dum_voit02",  "Dum_tree01",  "Dum_tree02", "Dum_plant01",
                                               "Dum_plant02", "Dum_fumee01", "Dum_fumee02", "Dum_deco01", "Dum_deco02"};
    std::vector<std::string> slots = m_Editor->GetSlotNames();
    std::sort(slots.begin(), slots.end());
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(slots, sorted);
    ASSERT_NE(m_Editor->GetTemplate(), nullptr);
    EXPECT_EQ(m_Editor->GetTemplate()->GetSlotCount(), 10u);
    EXPECT_EQ(m_Editor->GetLastPage(), 1);
    ASSERT_NE(m_Editor->GetGraphEngine(), nullptr);
    EXPECT_GT(m_Editor->GetGraphEngine()->GetRoot()->GetNbSons(), 0u);
}

// The editor closes after the world, as the program ends: the customizable graphics deleted the preview's
// instance with the other instances they held, and the editor lets it go without touching it.
TEST_F(CustomizeGraphicsUnitTest, AUnitsInstanceDeletedWithTheWorldIsNotDeletedAgain)
{
    const qkString* composite = cVirtualTable::Get()->Find(qkString("Composite_city_tree.tga"));
    ASSERT_NE(composite, nullptr);
    m_Controller->GetTreeController()->SetCompositeTexture(qkString("..\\Data\\Trees"), *composite);
    m_Editor->LoadUnit("house01");
    ASSERT_NE(m_Editor->GetInstance(), nullptr);
    m_Controller->Shutdown();
    m_Controller.reset();
    m_Editor.reset();
}

} // namespace
