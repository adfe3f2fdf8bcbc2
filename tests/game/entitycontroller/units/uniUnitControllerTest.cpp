// Tests of the unit controller and its information display: the modules' order and profiler channels, the actions
// it registers, the situation blocks it writes and what reading them clears, the fog reset, the tables it fills,
// the floating texts and the icon records on the null device.
#include "dispDev.h"
#include "entInterfaceHooks.h"
#include "genModuleEvent.h"
#include "qgDrawRecord.h"
#include "qgFog.h"
#include "qgTextureCtrl.h"
#include "qkFileZipDir.h"
#include "qkUniString.h"
#include "qmMatrix.h"
#include "qoGraphicCtrl.h"
#include "qoWidgetManager.h"
#include "simBuildingColorHooks.h"
#include "simCitizenHooks.h"
#include "uniFloatingText.h"
#include "uniIconRecord.h"
#include "uniModulePrototype.h"
#include "uniShowInfo.h"
#include "uniTestWorld.h"
#include "vhTempFolder.h"
#include "wdGeneralHooks.h"
#include "wdSituation.h"
#include "wdUnitHooks.h"

#include <string>
#include <vector>

namespace {

struct uniControllerSeen
{
    static inline std::vector<std::string> s_Channels;
    static inline float s_Speed = 1.0f;
};

class uniUnitControllerTest : public uniTestWorld
{
protected:
    void SetUp() override
    {
        uniControllerSeen::s_Channels.clear();
        uniControllerSeen::s_Speed = 1.0f;
        // Filled before the controller starts, which happens in the world's set-up.
        wdGetGeneralHooks().m_AddProfilerChannel = [](const char* name, int, int, int, int) {
            uniControllerSeen::s_Channels.push_back(name);
            return int(uniControllerSeen::s_Channels.size());
        };
        uniGetUnitHooks().m_GetSpeedValue = [] { return uniControllerSeen::s_Speed; };
        uniTestWorld::SetUp();
        m_Info = uniShowInfo::Get();
        ASSERT_NE(m_Info, nullptr);
        // Identity view and projection: a world point (x, y) in [-1, 1] is on the screen.
        m_Engine->SetCameraMatrices(qmMatrix(true), qmMatrix(true));
    }

    std::string FloatingText(size_t index) const
    {
        return qkToNarrow(m_Info->GetFloatingTexts()[index]->m_Text).c_str();
    }

    uniShowInfo* m_Info = nullptr;
    // The input bindings, to which the controller declares the selection's actions when it starts.
    genModuleEvent m_Events{nullptr};
};

TEST_F(uniUnitControllerTest, TheModulesComeInTheirOrderEachWithAChannelPerPhase)
{
    const char* names[] = {"uniModulePrototype", "uniSelectionModule", "uniShowInfo"};
    for (uint32_t slot = 0; slot < uniUnitController::MODULE_COUNT; ++slot)
    {
        ASSERT_NE(m_Units.GetModule(slot), nullptr);
        EXPECT_STREQ(m_Units.GetModule(slot)->GetName(), names[slot]);
    }
    EXPECT_EQ(m_Units.GetModule(3), nullptr);
    EXPECT_EQ(static_cast<wdModuleBase*>(m_Units.GetModulePrototype()), m_Units.GetModule(0));
    EXPECT_EQ(uniModulePrototype::GetIgnited(), m_Units.GetModulePrototype());
    EXPECT_EQ(static_cast<wdModuleBase*>(m_Selection), m_Units.GetModule(1));
    ASSERT_EQ(uniControllerSeen::s_Channels.size(), 9u);
    EXPECT_EQ(uniControllerSeen::s_Channels[0], "Process : uniModulePrototype");
    EXPECT_EQ(uniControllerSeen::s_Channels[1], "Render : uniModulePrototype");
    EXPECT_EQ(uniControllerSeen::s_Channels[2], "Draw : uniModulePrototype");
    EXPECT_EQ(uniControllerSeen::s_Channels[8], "Draw : uniShowInfo");
    EXPECT_EQ(m_Units.GetChannel(1, 2), 8);
    EXPECT_STREQ(m_Units.GetChannelName(0, 1).c_str(), "Process : uniSelectionModule");
    EXPECT_GE(m_Events.FindAction("UnitSelection"), 0);
    EXPECT_GE(m_Events.FindAction("UnitSelectionCtrl"), 0);
}

TEST_F(uniUnitControllerTest, TheSituationHoldsTheTwoTaggedBlocksAndNoneOfTheDisplayAndReadingItClearsTheDisplay)
{
    vhTempFolder folder;
    ASSERT_TRUE(folder.Make("uniUnitController"));
    const std::string path = (folder.Path() / "city.vhs").string();
    entBase* building = Building("villa", 5000.0f, 5000.0f);
    {
        qkFileZipDir archive(path.c_str(), "wb");
        EXPECT_TRUE(m_Units.m_bSaveSituation(archive));
        ASSERT_TRUE(archive.Close());
    }
    qkFileZipDir archive(path.c_str(), "rb");
    for (const char* name : {"uniModulePrototype", "uniSelectionModule", "uniShowInfo"})
    {
        qkString block;
        wdGetSituationBlockName(block, name);
        qkStreamBin stream;
        EXPECT_EQ(archive.OpenEntry(block.c_str(), stream), std::string(name) != "uniShowInfo") << name;
    }

    m_Selection->Select(building);
    m_Info->SetSubject(building);
    m_Info->AddFloatingValue(P3f(0.0f, 0.0f, 0.0f), 12.0f, 0xFFFFFFFFu);
    ASSERT_EQ(m_Info->GetFloatingTexts().size(), 1u);
    EXPECT_TRUE(m_Units.m_bLoadSituation(archive));
    EXPECT_EQ(m_Info->GetSubject(), nullptr);
    EXPECT_TRUE(m_Info->GetFloatingTexts().empty());
    EXPECT_EQ(uniSelectionModule::GetSelectedEntity(), nullptr);
}

TEST_F(uniUnitControllerTest, TheFogIsTheDefaultOneWhenTheModulesDraw)
{
    qgFog fog;
    fog.m_Enable = true;
    fog.m_Color = 0xFF336699u;
    fog.SetStart(10.0f);
    m_Engine->GetDispDev().SetFog(fog);
    ASSERT_TRUE(m_Engine->GetDispDev().GetFog().m_Enable);
    m_Units.Render();
    const qgFog& now = m_Engine->GetDispDev().GetFog();
    const qgFog standard;
    EXPECT_EQ(now.m_Enable, standard.m_Enable);
    EXPECT_EQ(now.m_Color, standard.m_Color);
    EXPECT_FLOAT_EQ(now.GetStart(), standard.GetStart());
    EXPECT_FLOAT_EQ(now.GetEnd(), standard.GetEnd());
}

TEST_F(uniUnitControllerTest, TheEntitiesReachTheSelectionAndTheDisplayThroughTheirTable)
{
    entBase* building = Building("villa", 5000.0f, 5000.0f);
    entInterfaceHooks& hooks = entGetInterfaceHooks();
    EXPECT_EQ(hooks.m_GetSelectedEntity(), nullptr);
    hooks.m_Select(building);
    EXPECT_TRUE(hooks.m_IsSelected(building));
    EXPECT_EQ(hooks.m_GetSelectedEntity(), building);
    hooks.m_AddFloatingValueAt(P3f(1.0f, 2.0f, 3.0f), -7.0f, 0xFFFF0000u);
    ASSERT_EQ(m_Info->GetFloatingTexts().size(), 1u);
    EXPECT_EQ(FloatingText(0), "-7");
    // The entity shows its information through the table: it becomes the subject, and is shown again only
    // while it is the subject.
    entBase* other = Building("school", 9000.0f, 5000.0f);
    EXPECT_EQ(hooks.m_GetInfoSubject(), nullptr);
    building->ShowInfo();
    EXPECT_EQ(m_Info->GetSubject(), building);
    EXPECT_EQ(hooks.m_GetInfoSubject(), building);
    other->RefreshInfoIfShown();
    EXPECT_EQ(m_Info->GetSubject(), building);
    building->RefreshInfoIfShown();
    EXPECT_EQ(m_Info->GetSubject(), building);
    hooks.m_ShowInfo(other);
    EXPECT_EQ(m_Info->GetSubject(), other);
    m_Info->SetSubject(building);
    hooks.m_ForgetEntity(building);
    EXPECT_EQ(m_Info->GetSubject(), nullptr);
    hooks.m_Unselect(building);
    EXPECT_FALSE(hooks.m_IsSelected(building));
    EXPECT_EQ(hooks.m_GetSelectedEntity(), nullptr);
    wdGetUnitHooks().m_ResetFloatingInfo();
    EXPECT_TRUE(m_Info->GetFloatingTexts().empty());
    // The citizens' floating texts take their colour bytes red, green, blue, alpha; their traces show while
    // the trace display is on and remember the building.
    simCitizenHooks& citizens = simGetCitizenHooks();
    const uint8_t colour[4] = {0x11, 0x22, 0x33, 0x80};
    citizens.m_ShowFloatingText(building, "+5", colour);
    ASSERT_EQ(m_Info->GetFloatingTexts().size(), 1u);
    EXPECT_EQ(FloatingText(0), "+5");
    EXPECT_EQ(m_Info->GetFloatingTexts()[0]->m_Colour, 0x80112233u);
    m_Info->SetTraceDisplay(true);
    citizens.m_ShowTrace(building, "going home");
    EXPECT_EQ(m_Info->GetFloatingTexts().size(), 2u);
    EXPECT_EQ(m_Info->GetLastTraceData(), building);
    hooks.m_Select(building);
    EXPECT_TRUE(citizens.m_IsSelectedHousing(building));
    hooks.m_Unselect(building);
    // Stopped, the controller empties the table.
    m_Units.Shutdown();
    EXPECT_FALSE(hooks.m_IsSelected.IsFilled());
    EXPECT_FALSE(hooks.m_GetSelectedEntity.IsFilled());
    EXPECT_FALSE(hooks.m_ShowInfo.IsFilled());
    EXPECT_FALSE(hooks.m_GetInfoSubject.IsFilled());
    EXPECT_FALSE(citizens.m_ShowTrace.IsFilled());
    ASSERT_TRUE(m_Units.Ignite(""));
    m_Selection = uniSelectionModule::Get();
}

// The building colouring overlay places its icons and labels in the display and clears them through its table;
// an entry that a test filled before the controller started is kept, and the controller empties only its own.
TEST_F(uniUnitControllerTest, TheBuildingColouringPlacesAndClearsTheDisplaysIconsThroughItsTable)
{
    simBuildingColorHooks& colours = simGetBuildingColorHooks();
    ASSERT_TRUE(colours.m_AddIcon.IsFilled());
    colours.m_AddIcon(P3f(1.0f, 2.0f, 3.0f), 1, 2, 3, 4, 2);
    const float offsets[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    colours.m_AddLabel(qkUniString(u"12"), P3f(4.0f, 5.0f, 6.0f), 0xFF00FF00u, 5, 6, 1, offsets);
    colours.m_AddLabel(qkUniString(u"7"), P3f(7.0f, 8.0f, 9.0f), 0xFFFF0000u, 7, 8, 1, nullptr);
    const qkVector<uniIconRecord>& icons = m_Info->GetIcons();
    ASSERT_EQ(icons.size(), 3u);
    // The pair: its four textures, far first and second, near first and second.
    EXPECT_FLOAT_EQ(icons[0].m_Position.x, 1.0f);
    EXPECT_EQ(icons[0].m_Textures[uniIconRecord::FAR_FIRST], 1);
    EXPECT_EQ(icons[0].m_Textures[uniIconRecord::FAR_SECOND], 2);
    EXPECT_EQ(icons[0].m_Textures[uniIconRecord::NEAR_FIRST], 3);
    EXPECT_EQ(icons[0].m_Textures[uniIconRecord::NEAR_SECOND], 4);
    EXPECT_EQ(icons[0].m_Kind, 2);
    // The labels: their text, colour and textures, with the offsets given or the default ones.
    EXPECT_STREQ(qkToNarrow(icons[1].m_Text).c_str(), "12");
    EXPECT_FLOAT_EQ(icons[1].m_Position.y, 5.0f);
    EXPECT_EQ(icons[1].m_Colour, 0xFF00FF00u);
    EXPECT_EQ(icons[1].m_Textures[uniIconRecord::FAR_FIRST], 5);
    EXPECT_EQ(icons[1].m_Textures[uniIconRecord::NEAR_FIRST], 6);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(icons[1].m_Offsets[i], offsets[i]) << i;
    EXPECT_STREQ(qkToNarrow(icons[2].m_Text).c_str(), "7");
    EXPECT_EQ(icons[2].m_Colour, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(icons[2].m_Offsets[1], uniIconRecord().m_Offsets[1]);
    // Clearing the display takes its icons and its floating texts.
    m_Info->AddFloatingValue(P3f(0.1f, 0.2f, 0.5f), 3.0f, 0xFFFFFFFFu);
    ASSERT_EQ(m_Info->GetFloatingTexts().size(), 1u);
    colours.m_ClearDisplay();
    EXPECT_TRUE(m_Info->GetIcons().empty());
    EXPECT_TRUE(m_Info->GetFloatingTexts().empty());

    m_Units.Shutdown();
    EXPECT_FALSE(colours.m_AddIcon.IsFilled());
    EXPECT_FALSE(colours.m_AddLabel.IsFilled());
    EXPECT_FALSE(colours.m_ClearDisplay.IsFilled());
    static int s_Cleared = 0;
    colours.m_ClearDisplay = [] { ++s_Cleared; };
    ASSERT_TRUE(m_Units.Ignite(""));
    m_Selection = uniSelectionModule::Get();
    m_Info = uniShowInfo::Get();
    colours.m_ClearDisplay();
    EXPECT_EQ(s_Cleared, 1);
    EXPECT_TRUE(colours.m_AddIcon.IsFilled());
    m_Units.Shutdown();
    EXPECT_TRUE(colours.m_ClearDisplay.IsFilled());
    colours.m_ClearDisplay = nullptr;
    ASSERT_TRUE(m_Units.Ignite(""));
    m_Selection = uniSelectionModule::Get();
    m_Info = uniShowInfo::Get();
}

TEST_F(uniUnitControllerTest, AFloatingValueIsItsRoundedTextRisesWithTheGameSpeedAndLeavesPast400)
{
    m_Info->AddFloatingValue(P3f(0.1f, 0.2f, 0.5f), 12.6f, 0xFFFFFFFFu);
    m_Info->AddFloatingValue(P3f(0.1f, 0.2f, 0.5f), 0.0f, 0xFFFFFFFFu);
    ASSERT_EQ(m_Info->GetFloatingTexts().size(), 1u);
    EXPECT_EQ(FloatingText(0), "13");
    // 99 seconds of a frame at speed 1 is a rise of 99 pixels.
    m_Info->SetFrameTime(99000.0f);
    for (int frame = 1; frame <= 4; ++frame)
    {
        m_Info->Render();
        ASSERT_EQ(m_Info->GetFloatingTexts().size(), 1u) << frame;
        EXPECT_FLOAT_EQ(m_Info->GetFloatingTexts()[0]->m_Rise, -99.0f * float(frame));
    }
    m_Info->Render();
    EXPECT_TRUE(m_Info->GetFloatingTexts().empty());

    // At speed 0 a text stays where it is.
    uniControllerSeen::s_Speed = 0.0f;
    m_Info->AddFloatingValue(P3f(0.1f, 0.2f, 0.5f), 5.0f, 0xFFFFFFFFu);
    for (int frame = 0; frame < 20; ++frame)
        m_Info->Render();
    ASSERT_EQ(m_Info->GetFloatingTexts().size(), 1u);
    EXPECT_FLOAT_EQ(m_Info->GetFloatingTexts()[0]->m_Rise, 0.0f);
}

TEST_F(uniUnitControllerTest, AnIconPairOfTheGameCameraDrawsItsNearTexturesCentredAndStacked)
{
    // The icons are graphics 0 to 4 of the overlay's graphic bank, each with a 20 x 10 picture.
    qoWidgetManager widgets;
    qoGraphicCtrl& graphics = widgets.GetGraphicCtrl();
    for (int32_t i = 0; i < 5; ++i)
    {
        qoGraphicEntry* entry =
            graphics.GetGraphic(graphics.AddGraphicFromFile(qkString(("ICON" + std::to_string(i)).c_str()), nullptr));
        m_Engine->GetTextureCtrl().CreateDynamicTexture(entry->m_Texture, 20, 10, 10, 1, false);
        ASSERT_TRUE(entry->m_Texture);
    }
    m_Info->AddIconPair(P3f(0.0f, 0.0f, 0.5f), 1, 2, 3, 4, 2);
    m_Engine->ClearDrawList();
    m_Info->Render();
    std::vector<const qgDrawRecord*> quads;
    for (const qgDrawRecord& record : m_Engine->GetDrawList())
        if (record.m_Kind == qgDrawRecord::Kind_TexturedQuad)
            quads.push_back(&record);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0]->m_Flags, 3u);
    EXPECT_EQ(quads[1]->m_Flags, 4u);
    // The first centred on the point, the second above it with a pixel between.
    EXPECT_FLOAT_EQ(quads[0]->m_Y + 5.0f, quads[1]->m_Y + 10.0f + 1.0f + 5.0f);
    EXPECT_FLOAT_EQ(quads[0]->m_X, quads[1]->m_X);
    m_Info->ClearAll();
    m_Engine->ClearDrawList();
    m_Info->Render();
    EXPECT_TRUE(m_Engine->GetDrawList().empty());
}

} // namespace
