// Tests of the light messages on a small overlay loaded by the controller's own manager, with the clock in the
// test's hand: the three rows and the fourth message that waits, the slide and the fade, the two lines of a long
// text, the heads and keys dropped, the hidden game interface, the arrow's camera, the colours' file.
#include "ovwLightmessageModule.h"
#include "ovwOverlayWidgetController.h"
#include "ovwOverlayWidgetManager.h"
#include "qgEngineDx.h"
#include "qoGraphicObject.h"
#include "qoWidget.h"
#include "qoWidgetCallbacks.h"
#include "qoWidgetCreators.h"
#include "vhKeptHooks.h"
#include "vhTempFolder.h"
#include "wdGameModeHooks.h"

#include "genModuleChrono.h"
#include "qkClock.h"
#include "qkINI.h"
#include "qkUniString.h"
#include "simRuleHooks.h"
#include "simSimulationController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

class HandClock : public qkClock
{
public:
    explicit HandClock(uint64_t* now) : m_Now(now) {}
    uint64_t GetTime() override { return *m_Now; }

private:
    uint64_t* m_Now;
};

// A localisation file of one text: UTF-16 with its byte-order mark.
void WriteTexts(const std::filesystem::path& path, const std::u16string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << '\xFF' << '\xFE';
    for (const char16_t c : text)
        out << char(c & 0xFF) << char(c >> 8);
}

class ovwLightmessageModuleTest : public vhHooksTest
{
protected:
    ovwLightmessageModuleTest()
    {
        EXPECT_TRUE(m_Folder.Make("ovwLightmessage"));
        std::ofstream(m_Folder.Path() / "overlay.ini")
            << "[VIEWPORT]\nTYPE = RENDER\nPARENT = ROOT\nSIZE = 0 0 1024 768\nVISIBLE = 1\nENABLE = 1\n"
               "[_TEMPL_TEMPLATES]\nTYPE = WIDGET\nPARENT = ROOT\nSIZE = 0 0 0 0\nVISIBLE = 0\n"
               "[BOX_LIGHTMESSAGE]\nTYPE = WIDGET\nPARENT = _TEMPL_TEMPLATES\nSIZE = 300 40 420 50\n"
               "[PICTURE_ADVISERHEAD]\nTYPE = WIDGET\nPARENT = BOX_LIGHTMESSAGE\nSIZE = 5 5 40 40\n"
               "[PICTURE_ADVISERHEAD_BORDER1]\nTYPE = WIDGET\nPARENT = BOX_LIGHTMESSAGE\nSIZE = 4 4 42 42\n"
               "[PICTURE_ADVISERHEAD_BORDER2]\nTYPE = WIDGET\nPARENT = BOX_LIGHTMESSAGE\nSIZE = 3 3 44 44\n"
               "[FLECHE_GOTO]\nTYPE = BUTTON\nPARENT = BOX_LIGHTMESSAGE\nSIZE = 390 10 24 24\n"
               "[LIGHTMESSAGE_ADVISER_TEXT]\nTYPE = WIDGET\nPARENT = BOX_LIGHTMESSAGE\nSIZE = 50 15 330 20\n"
               "[LIGHTMESSAGE_ADVISER_TEXT1]\nTYPE = WIDGET\nPARENT = BOX_LIGHTMESSAGE\nSIZE = 50 5 330 20\n"
               "[LIGHTMESSAGE_ADVISER_TEXT2]\nTYPE = WIDGET\nPARENT = BOX_LIGHTMESSAGE\nSIZE = 50 25 330 20\n"
               "[LIGHTMESSAGE_ADVISER_LISTBOX_TEST]\nTYPE = LIST\nPARENT = _TEMPL_TEMPLATES\n"
               "SIZE = 350 45 330 100\nLB_LINE_HEIGHT = 20\nLB_NB_COLUMNS = 1\n";
        // The advisor's head, a graphic of a one-pixel picture.
        const std::filesystem::path head = m_Folder.Path() / "head.tga";
        {
            std::ofstream tga(head, std::ios::binary);
            const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 8};
            tga.write(reinterpret_cast<const char*>(header), sizeof(header));
            tga.write("\x40\x80\xC0\xFF", 4);
        }
        std::ofstream(m_Folder.Path() / "overlay_graphics.ini")
            << "[GFX_ADVISOR_POP_UP_SELECTION]\nFILENAME = " << head.string() << "\nSIZE = 0 0 1 1\n";
        std::filesystem::create_directories(m_Folder.Path() / "texts");
        WriteTexts(m_Folder.Path() / "texts" / "advice_uk.loc",
                   u"#FILE_VERSION 3\r\n#FIELD_ID TUTO_NEEDHOUSE\r\nYour citizens need houses.\r\n");
        ovwOverlayWidgetController::SetOverlayFolder((m_Folder.Path().string() + "/").c_str());
        qoRegisterWidgetCreators();
        m_Clock.SetClock(std::make_unique<HandClock>(&m_Now));
        m_Controller = std::make_unique<ovwOverlayWidgetController>();
        m_Controller->Ignite("");
        wdGetGameModeHooks().m_GetGameState = [] { return 13; };
        m_Module = m_Controller->GetLightMessages();
    }
    ~ovwLightmessageModuleTest() override
    {
        simSimulationController::ShowGameInterface();
        m_Controller->Shutdown();
        m_Controller.reset();
        ovwOverlayWidgetController::SetOverlayFolder(ovwOverlayWidgetController::s_OverlayFolder);
        qgEngineDx::Destroy();
    }
    // The frame at the time.
    void At(uint64_t now)
    {
        m_Now = now;
        m_Controller->Process();
    }
    void Post(const char16_t* text, int64_t display = 5000, int64_t wait = 5000)
    {
        m_Module->AddMessage(qkUniString(text), qkString(), display, wait);
    }
    // The y of a slot's box on the screen.
    float BoxY(int32_t slot) const { return m_Module->GetSlot(slot).m_Box->GetY(); }

    vhTempFolder m_Folder;
    uint64_t m_Now = 1000;
    genModuleChrono m_Clock{nullptr};
    std::unique_ptr<ovwOverlayWidgetController> m_Controller;
    ovwLightmessageModule* m_Module = nullptr;
};

} // namespace

TEST_F(ovwLightmessageModuleTest, TheSlotsAreMadeFromTheTemplatesUnderTheView)
{
    ASSERT_NE(m_Module, nullptr);
    EXPECT_EQ(ovwLightmessageModule::Get(), m_Module);
    EXPECT_FLOAT_EQ(m_Module->GetTop(), 40.0f);
    EXPECT_FLOAT_EQ(m_Module->GetRowStep(), 60.0f);
    for (int32_t i = 0; i < ovwLightmessageModule::s_Slots; ++i)
    {
        SCOPED_TRACE(i);
        const ovwLightmessageModule::Slot& slot = m_Module->GetSlot(i);
        ASSERT_NE(slot.m_Box, nullptr);
        EXPECT_EQ(slot.m_Box->GetParent(), m_Controller->GetManager()->FindWidget(qkString("VIEWPORT")));
        for (const qoWidget* part : {slot.m_Head, slot.m_Arrow, slot.m_Text, slot.m_Text1, slot.m_Text2,
                                     slot.m_HeadBorder1, slot.m_HeadBorder2})
        {
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->GetParent(), slot.m_Box);
            EXPECT_FALSE(part->IsVisible());
        }
        EXPECT_FALSE(slot.m_Box->IsVisible());
    }
}

// Four messages at once: three rows, the fourth waits and is dropped when its wait passes before a row frees.
// A shown box slides up from the row below in 700 ms, stays its time and fades out in 700 ms.
TEST_F(ovwLightmessageModuleTest, ThreeRowsAreShownAndTheFourthWaitsUntilItsWaitPasses)
{
    for (const char16_t* text : {u"One", u"Two", u"Three"})
        Post(text, 3000, 5000);
    Post(u"Four", 3000, 2000);
    At(1000);
    ASSERT_EQ(m_Module->GetQueue().size(), 4u);
    for (int32_t row = 0; row < 3; ++row)
    {
        SCOPED_TRACE(row);
        const ovwLightmessageModule::Slot& slot = m_Module->GetSlot(row);
        ASSERT_NE(slot.m_Message, nullptr);
        EXPECT_EQ(slot.m_Message->m_Row, row);
        EXPECT_TRUE(slot.m_Box->IsVisible());
        EXPECT_FLOAT_EQ(BoxY(row), 40.0f + 60.0f * float(row + 1)) << "the box starts a row below its own";
        EXPECT_FALSE(slot.m_Arrow->IsVisible()) << "a message without a place has no arrow";
    }
    EXPECT_EQ(m_Module->GetSlot(3).m_Message, nullptr);
    EXPECT_EQ(m_Module->GetQueue().back()->m_Slot, -1);
    EXPECT_EQ(m_Module->GetSlot(0).m_Text->GetText(), qkUniString(u"One"));

    At(1350);
    EXPECT_FLOAT_EQ(BoxY(0), 40.0f + 30.0f);
    At(1701);
    EXPECT_FLOAT_EQ(BoxY(0), 40.0f);
    EXPECT_EQ(m_Module->GetSlot(0).m_Message->m_Moving, 0);

    // The fourth waited past its 2000 ms before a row freed: dropped unseen.
    At(3000);
    ASSERT_EQ(m_Module->GetQueue().size(), 4u);
    At(3001);
    ASSERT_EQ(m_Module->GetQueue().size(), 3u);

    // Shown for 3000 ms, then a fade of 700 ms at half its alpha half-way, then removed.
    At(4001);
    EXPECT_EQ(m_Module->GetSlot(0).m_Message->m_Fading, 1);
    At(4351);
    const uint32_t halfAlpha = uint32_t(int32_t(153.0f * 0.5f));
    EXPECT_EQ(m_Module->GetSlot(0).m_Box->GetTextureState(0)->GetBackColor() >> 24, halfAlpha);
    EXPECT_FALSE(m_Module->GetSlot(0).m_Head->IsVisible());
    At(4702);
    At(4703);
    EXPECT_TRUE(m_Module->GetQueue().empty());
    for (int32_t i = 0; i < ovwLightmessageModule::s_Slots; ++i)
        EXPECT_FALSE(m_Module->GetSlot(i).m_Box->IsVisible()) << i;
}

// When the first message goes, the next ones move up a row and slide again.
TEST_F(ovwLightmessageModuleTest, TheMessagesBehindMoveUpWhenOneGoes)
{
    Post(u"Short", 500, 5000);
    Post(u"Long", 9000, 9000);
    At(1000);
    At(1501);
    At(2202);
    At(2203);
    ASSERT_EQ(m_Module->GetQueue().size(), 1u);
    const ovwLightmessageModule::Message* left = m_Module->GetQueue().front();
    EXPECT_EQ(left->m_Row, 0);
    EXPECT_EQ(left->m_Moving, 1);
    EXPECT_FLOAT_EQ(BoxY(1), 40.0f + 60.0f) << "it slides from the row below its new one";
    At(2904);
    EXPECT_FLOAT_EQ(BoxY(1), 40.0f);
}

// The test list breaks a text into its lines: one line uses the single text, two or more the two lines (a
// third is dropped).
TEST_F(ovwLightmessageModuleTest, ALongTextShowsItsFirstTwoLines)
{
    const struct
    {
        const char16_t* m_Text;
        bool m_TwoLines;
        const char16_t* m_First;
        const char16_t* m_Second;
    } cases[] = {
        {u"One line", false, u"", u""},
        {u"First\nSecond", true, u"First", u"Second"},
        {u"First\nSecond\nThird", true, u"First", u"Second"},
    };
    uint64_t now = 1000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.m_TwoLines ? "two: " : "one: ") + std::to_string(now));
        m_Controller->Reset();
        m_Module->Reset();
        Post(c.m_Text);
        At(now);
        now += 10;
        const ovwLightmessageModule::Slot& slot = m_Module->GetSlot(0);
        ASSERT_NE(slot.m_Message, nullptr);
        EXPECT_EQ(slot.m_Text->IsVisible(), !c.m_TwoLines);
        EXPECT_EQ(slot.m_Text1->IsVisible(), c.m_TwoLines);
        EXPECT_EQ(slot.m_Text2->IsVisible(), c.m_TwoLines);
        if (c.m_TwoLines)
        {
            EXPECT_TRUE(slot.m_Text->GetText().IsEmpty());
            EXPECT_EQ(slot.m_Text1->GetText(), qkUniString(c.m_First));
            EXPECT_EQ(slot.m_Text2->GetText(), qkUniString(c.m_Second));
        }
        else
        {
            EXPECT_EQ(slot.m_Text->GetText(), qkUniString(c.m_Text));
        }
    }
}

// A key without text and a head the graphics index does not know are dropped; the message is shown still.
// The simulation's pop-up reaches the module while it runs.
TEST_F(ovwLightmessageModuleTest, KeysWithoutTextAndUnknownHeadsAreDropped)
{
    m_Module->AddMessageByKey(qkString("TUTO_NEEDHOUSE"), qkString("GFX_ADVISOR_POP_UP_SELECTION"), 5000, 5000);
    m_Module->AddMessageByKey(qkString("NO_SUCH_KEY"), qkString("GFX_NO_SUCH_HEAD"), 5000, 5000);
    const auto& queue = m_Module->GetQueue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue.front()->m_TextKey, qkString("TUTO_NEEDHOUSE"));
    EXPECT_EQ(queue.front()->m_Head, qkString("GFX_ADVISOR_POP_UP_SELECTION"));
    EXPECT_TRUE(queue.back()->m_TextKey.IsEmpty());
    EXPECT_TRUE(queue.back()->m_Head.IsEmpty());
    At(1000);
    EXPECT_EQ(m_Module->GetSlot(0).m_Text->GetText(), qkUniString(u"Your citizens need houses."));
    EXPECT_TRUE(m_Module->GetSlot(1).m_Box->IsVisible());

    simGetRuleHooks().m_ShowAdvisorPopUp(qkString("TUTO_NEEDHOUSE"), "GFX_ADVISOR_POP_UP_SELECTION", 7000, 8000);
    EXPECT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue.back()->m_DisplayMs, 7000);
    EXPECT_EQ(queue.back()->m_MaxWaitMs, 8000);
    m_Module->ShowSelectionAdvice(qkString("TUTO_NEEDHOUSE"));
    EXPECT_EQ(queue.back()->m_DisplayMs, 5000);
}

// The entities' pop-up (a bridge that cannot be destroyed, a hut without resources) is the module's message by
// key with the head; without the module, or without a key, nothing is posted and nothing fails.
TEST_F(ovwLightmessageModuleTest, TheEntitiesPopupIsAMessageByKeyOnTheOneModule)
{
    ovwLightmessageModule::ShowAdvisorPopup("TUTO_NEEDHOUSE", "GFX_ADVISOR_POP_UP_SELECTION", 5000, 4000);
    ovwLightmessageModule::ShowAdvisorPopup("TUTO_NEEDHOUSE", nullptr, 6000, 6000);
    ovwLightmessageModule::ShowAdvisorPopup(nullptr, "GFX_ADVISOR_POP_UP_SELECTION", 6000, 6000);
    const auto& queue = m_Module->GetQueue();
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue.front()->m_TextKey, qkString("TUTO_NEEDHOUSE"));
    EXPECT_EQ(queue.front()->m_Head, qkString("GFX_ADVISOR_POP_UP_SELECTION"));
    EXPECT_EQ(queue.front()->m_DisplayMs, 5000);
    EXPECT_EQ(queue.front()->m_MaxWaitMs, 4000);
    EXPECT_TRUE(queue.back()->m_Head.IsEmpty());
    EXPECT_EQ(queue.back()->m_DisplayMs, 6000);

    m_Controller->Shutdown();
    m_Controller.reset();
    EXPECT_EQ(ovwLightmessageModule::Get(), nullptr);
    ovwLightmessageModule::ShowAdvisorPopup("TUTO_NEEDHOUSE", "GFX_ADVISOR_POP_UP_SELECTION", 5000, 5000);
    m_Controller = std::make_unique<ovwOverlayWidgetController>();
    m_Controller->Ignite("");
}

// While the game interface is hidden nothing is placed; a message posted then is shown once it returns, unless
// its wait has passed.
TEST_F(ovwLightmessageModuleTest, AMessagePostedWhileTheInterfaceIsHiddenWaitsForIt)
{
    simSimulationController::HideGameInterface();
    Post(u"Patient", 5000, 3000);
    Post(u"Hasty", 5000, 500);
    At(1000);
    EXPECT_EQ(m_Module->GetSlot(0).m_Message, nullptr);
    At(2000);
    simSimulationController::ShowGameInterface();
    At(2001);
    ASSERT_EQ(m_Module->GetQueue().size(), 1u);
    ASSERT_NE(m_Module->GetSlot(0).m_Message, nullptr);
    EXPECT_EQ(m_Module->GetSlot(0).m_Text->GetText(), qkUniString(u"Patient"));
}

// A message about a place shows its arrow; the arrow's release takes the current camera over the place. A
// loaded situation removes every message.
TEST_F(ovwLightmessageModuleTest, TheArrowOfAPlaceShowsAndTheLoadRemovesEverything)
{
    const float place[3] = {1000.0f, 2000.0f, 30.0f};
    m_Module->AddMessageAt(qkUniString(u"Fire!"), qkString("GFX_NO_SUCH_HEAD"), place, 5000, 5000);
    At(1000);
    const ovwLightmessageModule::Slot& slot = m_Module->GetSlot(0);
    ASSERT_NE(slot.m_Message, nullptr);
    EXPECT_TRUE(slot.m_Arrow->IsVisible());
    EXPECT_EQ(slot.m_Arrow->GetUserPointer<ovwLightmessageModule::Message>(), slot.m_Message);
    const qoWidgetCallbacks* table = slot.m_Arrow->CreateCallbackTable();
    ASSERT_NE(table->m_OnButtonUp, nullptr);
    EXPECT_TRUE(table->m_OnButtonUp(slot.m_Arrow, 0, nullptr)) << "without a camera the release is still taken";

    m_Module->Reset();
    EXPECT_TRUE(m_Module->GetQueue().empty());
    EXPECT_FALSE(slot.m_Box->IsVisible());
    EXPECT_EQ(slot.m_Arrow->GetUserId(), 0) << "the arrow keeps no message that is gone";
}

// The colours' file: each of the five keys read as one to four values (a fifth makes the colour white, as the
// INI reader's colours do), a missing key keeping its default.
TEST(ovwLightmessageColors, TheFileSetsEachColourItsKeyHolds)
{
    const struct
    {
        const char* m_Value;
        uint32_t m_Color;
    } values[] = {
        {"10", 0xFF0AFFFFu},          {"10 20", 0xFF0A14FFu},          {"10 20 30", 0xFF0A141Eu},
        {"10 20 30 40", 0x280A141Eu}, {"10 20 30 40 50", 0xFFFFFFFFu},
    };
    const struct
    {
        const char* m_Section;
        const char* m_Key;
        uint32_t ovwLightmessageModule::Colors::*m_Field;
    } keys[] = {
        {"BOX_LIGHTMESSAGE", "BACK_COLOR", &ovwLightmessageModule::Colors::m_Back},
        {"BOX_LIGHTMESSAGE", "BORDER_COLOR", &ovwLightmessageModule::Colors::m_Border},
        {"PICTURE_ADVISERHEAD_BORDER1", "BORDER_COLOR", &ovwLightmessageModule::Colors::m_HeadBorder1},
        {"PICTURE_ADVISERHEAD_BORDER2", "BORDER_COLOR", &ovwLightmessageModule::Colors::m_HeadBorder2},
        {"LIGHTMESSAGE_ADVISER_TEXT", "TEXT_COLOR", &ovwLightmessageModule::Colors::m_Text},
    };
    const ovwLightmessageModule::Colors defaults;
    for (const auto& key : keys)
        for (const auto& value : values)
        {
            SCOPED_TRACE(std::string(key.m_Section) + " " + key.m_Key + " = " + value.m_Value);
            const std::string text =
                std::string("[") + key.m_Section + "]\n" + key.m_Key + " = " + value.m_Value + "\n";
            qkINI ini;
            ini.Parse(qkString(text.c_str()), false);
            ovwLightmessageModule::Colors colors;
            ovwLightmessageModule::ReadColors(ini, colors);
            EXPECT_EQ(colors.*key.m_Field, value.m_Color);
            for (const auto& other : keys)
            {
                if (other.m_Field != key.m_Field)
                {
                    EXPECT_EQ(colors.*other.m_Field, defaults.*other.m_Field) << other.m_Section;
                }
            }
        }
}
