// gmoOptionsGraphicsTest: the options screen's graphics buttons, restart rule, revert and resolution lines,
// over the graphics options module's table.
#include "gmoOptionsGraphics.h"

#include "genModuleOptionGraph.h"
#include "gmoGraphicsOptionsHooks.h"
#include "pfRenderSystem.h"
#include "qgEngineDx.h"
#include "qgShadowMapCtrl.h"
#include "qpPropertyManager.h"
#include "vhKeptSetting.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The graphics options over a null device with two wide 32-bit modes, water and shadows supported, and enough
// memory for every level unless a test says otherwise.
class gmoOptionsGraphicsTest : public testing::Test
{
protected:
    // Builds from the bottom up: property manager, temporary folder, device, options module, then
    // the class under test. Each ASSERT leaves SetUp at once when it fails; the test body is then
    // skipped but TearDown still runs, so it can meet members that are still null.
    void SetUp() override
    {
        // This changes the environment of the whole process. m_Setting, constructed with the same
        // name, lives from before SetUp until after TearDown and so brackets the change.
        setenv("VH_BENCHMARK", "skip", 1);
        m_Manager = qpPropertyManager::Start(true);
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->RegisterValueTypes();
        ASSERT_TRUE(m_Folder.Make("gmoOptionsGraphicsTest"));
        // Save is expected to leave GraphicOption.xml in this folder, so the folder is made up
        // front.
        std::filesystem::create_directories(m_Folder.Path() / "Data" / "Config");
        // Kept in a member because SetProgramFolder takes a bare pointer: the text has to outlive
        // this function, and TearDown passes nullptr before the string is destroyed.
        m_FolderText = m_Folder.Path().string();
        genModuleOptionGraph::SetProgramFolder(m_FolderText.c_str());
        pfNullMachine machine = pfDefaultNullMachine();
        machine.m_Adapters[0].m_TextureFormats.push_back(pfD3DFMT_A16B16G16R16F);
        machine.m_Adapters[0].m_Modes = {{1024, 768, 60, pfD3DFMT_X8R8G8B8}, {1280, 1024, 60, pfD3DFMT_X8R8G8B8}};
        m_Engine = qgEngineDx::Create();
        m_Engine->UseNullMachine(machine);
        // The && keeps Begin3D from running when InitDirect3D has failed.
        ASSERT_TRUE(m_Engine->InitDirect3D() && m_Engine->Begin3D(nullptr));
        m_Engine->GetShadowMapCtrl().SetRenderingPath(qgEShadowMapRenderingPath_FLOAT_SURFACE);
        m_Options = std::make_unique<genModuleOptionGraph>(nullptr);
        // System memory first, then video memory. The memory test lowers one of the two at a time
        // from these values.
        m_Options->SetMemory(2048, 256);
        m_Options->Ignite("");
        m_Graphics = std::make_unique<gmoOptionsGraphics>();
    }
    void TearDown() override
    {
        // The reverse of SetUp: the graphics object goes before the module whose table it calls,
        // and the engine and the property manager go last.
        m_Graphics.reset();
        m_Options.reset();
        // Null when SetUp stopped before creating the engine, or when a test destroyed the engine
        // itself and cleared the pointer; either way Destroy is not called here.
        if (m_Engine != nullptr)
            qgEngineDx::Destroy();
        genModuleOptionGraph::SetProgramFolder(nullptr);
        qpPropertyManager::Stop();
    }
    // Looks a button up by name. An unknown name is recorded as a failure and answered with a
    // static placeholder, so the caller's reference stays valid and the test goes on. ASSERT_NE
    // cannot serve here because it returns no value.
    const gmoOptionsGraphics::Button& Button(const char* name) const
    {
        const gmoOptionsGraphics::Button* button = gmoOptionsGraphics::FindButton(name);
        EXPECT_NE(button, nullptr) << name;
        static const gmoOptionsGraphics::Button s_None = {"", gmoOptionsGraphics::OPTION_LOD, 0};
        return button != nullptr ? *button : s_None;
    }

    vhKeptSetting m_Setting{"VH_BENCHMARK"};
    qpPropertyManager* m_Manager = nullptr;
    qgEngineDx* m_Engine = nullptr;
    vhTempFolder m_Folder;
    std::string m_FolderText;
    // Held by pointer so that a test can end the module early, as the resolution test does; the
    // reset in TearDown then finds nothing left to delete.
    std::unique_ptr<genModuleOptionGraph> m_Options;
    std::unique_ptr<gmoOptionsGraphics> m_Graphics;
};

} // namespace

TEST_F(gmoOptionsGraphicsTest, AButtonSetsItsOptionAndOnlyTheDetailLevelsAndResolutionNeedARestart)
{
    const struct
    {
        const char* m_Button;
        gmoOptionsGraphics::Option m_Option;
        // Levels count downwards in quality: 0 is HIGH, 1 MEDIUM, 2 LOW. Water and shadows have
        // two buttons, and their off button stands for 2.
        int32_t m_Value;
        bool m_Restart;
    } rows[] = {
        {"BUT_OPTIONSSCREEN_DETAIL_WATER_OFF", gmoOptionsGraphics::OPTION_WATER, 2, false},
        {"BUT_OPTIONSSCREEN_DETAIL_SHDW_OFF", gmoOptionsGraphics::OPTION_SHADOW, 2, false},
        {"BUT_OPTIONSSCREEN_DETAIL_TXTUR_LOW", gmoOptionsGraphics::OPTION_TEXTURE, 2, true},
        {"BUT_OPTIONSSCREEN_DETAIL_GEOM_MEDIUM", gmoOptionsGraphics::OPTION_GEOMETRY, 1, true},
        {"BUT_OPTIONSSCREEN_DETAIL_LOD_LOW", gmoOptionsGraphics::OPTION_LOD, 2, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_Button);
        // Sets the baseline that IsChanged, NeedsRestart and Revert work against. The Revert
        // ending the previous row has put the level back to 0, so each row starts from the same
        // place.
        m_Graphics->Record();
        ASSERT_EQ(m_Graphics->GetCurrent(row.m_Option), 0) << "every level starts HIGH";
        EXPECT_TRUE(m_Graphics->Click(Button(row.m_Button)));
        EXPECT_EQ(m_Graphics->GetCurrent(row.m_Option), row.m_Value);
        EXPECT_TRUE(m_Graphics->IsChanged());
        // Click tells whether it changed something: for LOD_LOW the first click goes from 0 to 2
        // and gives true, the second finds 2 and gives false.
        EXPECT_FALSE(m_Graphics->Click(Button(row.m_Button))) << "the option holds the value already";
        EXPECT_EQ(m_Graphics->NeedsRestart(), row.m_Restart);
        // Back puts the recorded value back.
        m_Graphics->Revert();
        EXPECT_EQ(m_Graphics->GetCurrent(row.m_Option), 0);
        EXPECT_FALSE(m_Graphics->NeedsRestart());
    }
    // The switches set LOW when turned off and HIGH when turned on again.
    m_Graphics->Click(Button("BUT_OPTIONSSCREEN_DETAIL_WATER_OFF"));
    // Read from the module itself rather than through GetCurrent, which proves that the click went
    // through the table.
    EXPECT_EQ(m_Options->GetWaterLevel(), genEQuality_LOW);
    m_Graphics->Click(Button("BUT_OPTIONSSCREEN_DETAIL_WATER_ON"));
    EXPECT_EQ(m_Options->GetWaterLevel(), genEQuality_HIGH);
    EXPECT_EQ(gmoOptionsGraphics::FindButton("BUT_OPTIONSSCREEN_DETAIL_BACK"), nullptr);
    size_t count = 0;
    gmoOptionsGraphics::GetButtons(count);
    // Two buttons each for water and shadows, three each for texture, geometry and LOD: 2 * 2 + 3
    // * 3 = 13.
    EXPECT_EQ(count, 13u);
}

TEST_F(gmoOptionsGraphicsTest, TheResolutionListLinesAndAChoiceMadeAndUndone)
{
    m_Graphics->Record();
    ASSERT_EQ(m_Graphics->GetResolutionCount(), 2u);
    EXPECT_EQ(m_Graphics->GetResolutionLine(0), " 1024 x 768 ");
    EXPECT_EQ(m_Graphics->GetResolutionLine(1), " 1280 x 1024 ");
    EXPECT_EQ(m_Graphics->GetResolutionLine(2), "");
    EXPECT_EQ(m_Graphics->GetRecordedResolution(), 0);
    EXPECT_FALSE(m_Graphics->ChooseResolution(2)) << "a line outside the list is ignored";
    EXPECT_FALSE(m_Graphics->ChooseResolution(-1));
    EXPECT_FALSE(m_Graphics->IsChanged());
    EXPECT_TRUE(m_Graphics->ChooseResolution(1));
    EXPECT_EQ(m_Options->GetResolution(), std::make_pair(1280u, 1024u));
    EXPECT_TRUE(m_Graphics->NeedsRestart());
    // Another resolution and then the first again: no restart.
    EXPECT_TRUE(m_Graphics->ChooseResolution(0));
    // The rule compares the current resolution with the recorded one and ignores the path between
    // them: 0 to 1 to 0 ends where it began.
    EXPECT_FALSE(m_Graphics->NeedsRestart());
    m_Graphics->ChooseResolution(1);
    m_Graphics->Revert();
    EXPECT_EQ(m_Options->GetResolution(), std::make_pair(1024u, 768u));
    // Validation writes the settings file.
    EXPECT_TRUE(m_Graphics->Save());
    EXPECT_TRUE(std::filesystem::exists(m_Folder.Path() / "Data" / "Config" / "GraphicOption.xml"));
    // The module gone, its table is empty and the screen offers nothing.
    m_Options.reset();
    // The module empties its table when destroyed, while m_Graphics is still alive and has to cope
    // with hooks that are not filled.
    EXPECT_FALSE(gmoGetGraphicsOptionsHooks().m_SetResolution.IsFilled());
    EXPECT_EQ(m_Graphics->GetResolutionCount(), 0u);
    EXPECT_FALSE(m_Graphics->ChooseResolution(0));
}

TEST_F(gmoOptionsGraphicsTest, AShortMemoryLeavesOnlyLowAndAnUnsupportedDeviceNoWaterOrShadows)
{
    // Either shortage is enough alone: 448 with 256 fails on system memory, 2048 with 32 on
    // display memory.
    const struct
    {
        const char* m_What;
        uint32_t m_SystemMemory;
        uint32_t m_VideoMemory;
        bool m_MediumAllowed;
    } rows[] = {
        {"enough memory", 2048, 256, true}, {"448 MB", 448, 256, false}, {"32 MB of display memory", 2048, 32, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.m_What);
        // The same m_Graphics serves every row, so IsAllowed has to ask for the limits at each
        // call instead of keeping an earlier answer.
        m_Options->SetMemory(row.m_SystemMemory, row.m_VideoMemory);
        for (const char* name : {"BUT_OPTIONSSCREEN_DETAIL_GEOM_MEDIUM", "BUT_OPTIONSSCREEN_DETAIL_GEOM_HIGH",
                                 "BUT_OPTIONSSCREEN_DETAIL_TXTUR_MEDIUM", "BUT_OPTIONSSCREEN_DETAIL_TXTUR_HIGH"})
            EXPECT_EQ(m_Graphics->IsAllowed(Button(name)), row.m_MediumAllowed) << name;
        EXPECT_TRUE(m_Graphics->IsAllowed(Button("BUT_OPTIONSSCREEN_DETAIL_TXTUR_LOW")));
        EXPECT_TRUE(m_Graphics->IsAllowed(Button("BUT_OPTIONSSCREEN_DETAIL_LOD_HIGH"))) << "never limited";
        EXPECT_TRUE(m_Graphics->IsAllowed(Button("BUT_OPTIONSSCREEN_DETAIL_SHDW_ON")));
        EXPECT_TRUE(m_Graphics->IsAllowed(Button("BUT_OPTIONSSCREEN_DETAIL_WATER_ON")));
    }
    // The rated levels on the short machine: LOW textures whatever was chosen.
    m_Options->SetMemory(448, 256);
    m_Graphics->RestoreRatedLevels();
    EXPECT_EQ(m_Graphics->GetCurrent(gmoOptionsGraphics::OPTION_TEXTURE), 2);
    EXPECT_EQ(m_Graphics->GetCurrent(gmoOptionsGraphics::OPTION_WATER), 2) << "water DISABLED shows as off";
    // Without the engine the device draws neither water nor shadows.
    qgEngineDx::Destroy();
    // Cleared so that TearDown does not destroy the engine a second time.
    m_Engine = nullptr;
    // Lack of support blocks the off button too, not just the on button.
    EXPECT_FALSE(m_Graphics->IsAllowed(Button("BUT_OPTIONSSCREEN_DETAIL_SHDW_OFF")));
    EXPECT_FALSE(m_Graphics->IsAllowed(Button("BUT_OPTIONSSCREEN_DETAIL_WATER_ON")));
}
