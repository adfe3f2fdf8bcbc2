// Tests of the button: its keys, its states under the mouse and the highlight, the SWITCH's graphic swap and
// the frame it shows.
#include "qoWidgetButton.h"
#include "../qoOverlayDrawFixture.h"
#include "qkEnum.h"
#include "qkINI.h"
#include "qoDefinitionLineWriter.h"
#include "qoWidgetCreators.h"
#include "qoWidgetEnums.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads one button named B from INI text over the drawing fixture. The pictures and graphics are
// made once in SetUp and stay usable after a test calls Init on the widget manager, so the tests
// reload just the button.
class qoWidgetButtonTest : public qoOverlayDrawFixture
{
protected:
    void SetUp() override
    {
        qoOverlayDrawFixture::SetUp();
        qoRegisterWidgetCreators();
        // The strip is 160 x 10, room for eight frames of 20 x 10.
        Picture("strip.tga", 8 * 20, 10);
        Picture("tall.tga", 20, 40);
        // FULL and STRIP cut the same eight frames, but STRIP lists frame 5 as skipped. SMALL and
        // FULL are both 10 high while TALL is 40, the difference that the swap test depends on.
        ASSERT_TRUE(m_Widgets->LoadGraphicFile(Ini("g.ini", "[STRIP]\nFILENAME = strip.tga\nSIZE = 0 0 20 10\n"
                                                            "NB_OBJECTS = 8\nSKIP_LIST = 5\n"
                                                            "[FULL]\nFILENAME = strip.tga\nSIZE = 0 0 20 10\n"
                                                            "NB_OBJECTS = 8\n"
                                                            "[SMALL]\nFILENAME = strip.tga\nSIZE = 0 0 20 10\n"
                                                            "[TALL]\nFILENAME = tall.tga\nSIZE = 0 0 20 40\n")
                                                   .c_str()));
    }
    // Rewrites b.ini at each call, with the given keys after the common ones. It returns null when
    // no B is found or B is no button. The check is an EXPECT because an ASSERT cannot stand in a
    // function that returns a value.
    qoWidgetButton* Load(const std::string& keys)
    {
        const std::string path = Ini("b.ini", "[B]\nTYPE = BUTTON\nPARENT = ROOT\nSIZE = 100 100 20 10\n"
                                              "VISIBLE = 1\nENABLE = 1\n" +
                                                  keys);
        EXPECT_TRUE(m_Widgets->LoadDefinitionFile(path.c_str()));
        return dynamic_cast<qoWidgetButton*>(m_Widgets->FindWidget("B"));
    }
    qoMouseState m_Mouse;
};

} // namespace

TEST_F(qoWidgetButtonTest, KeysGiveSubTypeAndStartState)
{
    // A sub-type key without a value gives SWITCH, while a missing key gives NORMAL. The unknown
    // start state UPWARDS falls back to UP. NORMAL is not written back, so for those cases the
    // text opens with BTN_START_STATE.
    const struct
    {
        const char* m_Keys;
        int32_t m_SubType, m_Start;
        const char* m_Written;
    } cases[] = {
        {"", 0, 1, "BTN_START_STATE = UP\n"},
        {"BTN_SUB_TYPE =\n", 1, 1, "BTN_SUB_TYPE = SWITCH\nBTN_START_STATE = UP\n"},
        {"BTN_SUB_TYPE = normal\nBTN_START_STATE = down\n", 0, 2, "BTN_START_STATE = DOWN\n"},
        {"BTN_SUB_TYPE = SWITCH\nBTN_START_STATE = UPWARDS\n", 1, 1, "BTN_SUB_TYPE = SWITCH\nBTN_START_STATE = UP\n"},
    };
    for (const auto& c : cases)
    {
        // Starts each case from an emptied manager, so that B is the button of this case.
        m_Widgets->Init(1024, 768);
        qoWidgetButton* button = Load(c.m_Keys);
        ASSERT_NE(button, nullptr) << c.m_Keys;
        EXPECT_EQ(button->GetSubType(), c.m_SubType) << c.m_Keys;
        EXPECT_EQ(button->GetStartState(), c.m_Start) << c.m_Keys;
        // Loading also puts the button into its start state, without any mouse event.
        EXPECT_EQ(button->GetButtonState(), c.m_Start) << c.m_Keys;
        qoDefinitionLineWriter writer;
        button->SaveDefinition(writer);
        // Compared as a prefix, since the keys common to widgets follow the button's own.
        EXPECT_EQ(std::string(writer.GetText().c_str()).rfind(c.m_Written, 0), 0u) << c.m_Keys;
    }
    // A CHECK_BOX saves no sub-type and so loads back as NORMAL.
    qoWidgetButton* button = Load("");
    button->SetSubType(E_QO_BUTTON_TYPE_CHECK_BOX);
    qoDefinitionLineWriter writer;
    button->SaveDefinition(writer);
    EXPECT_EQ(std::string(writer.GetText().c_str()).find("BTN_SUB_TYPE"), std::string::npos);
}

TEST_F(qoWidgetButtonTest, PressReleaseAndHighlight)
{
    qoWidgetButton fresh;
    fresh.OnMouseButtonDown(0, m_Mouse);
    EXPECT_EQ(fresh.GetButtonState(), -1); // never loaded: no toggle

    qoWidgetButton* normal = Load("");
    // From the UP start, state 1, the press gives the pushed state 2.
    normal->OnMouseButtonDown(0, m_Mouse);
    EXPECT_TRUE(normal->IsPushed());
    // Losing the highlight sends a normal button back to its start state even though no release
    // came.
    normal->SetHighlight(false); // leaves while pressed
    EXPECT_EQ(normal->GetButtonState(), 1);
    normal->OnMouseButtonDown(1, m_Mouse);
    EXPECT_EQ(normal->GetButtonState(), 1); // not the left button

    m_Widgets->Init(1024, 768);
    // For a normal button a press moves away from the start state and a release returns to it.
    // With a DOWN start that runs the other way round: 2, pressed 1, released 2.
    qoWidgetButton* downStart = Load("BTN_START_STATE = DOWN\n");
    downStart->OnMouseButtonDown(0, m_Mouse);
    EXPECT_EQ(downStart->GetButtonState(), 1);
    downStart->OnMouseButtonUp(0, m_Mouse);
    EXPECT_EQ(downStart->GetButtonState(), 2);

    m_Widgets->Init(1024, 768);
    // A SWITCH changes on the press and holds: 1 becomes 2, the release and the loss of the
    // highlight leave it at 2, and the second press brings back 1.
    qoWidgetButton* toggle = Load("BTN_SUB_TYPE = SWITCH\n");
    toggle->OnMouseButtonDown(0, m_Mouse);
    toggle->OnMouseButtonUp(0, m_Mouse);
    toggle->SetHighlight(false);
    EXPECT_TRUE(toggle->IsPushed());
    toggle->OnMouseButtonDown(0, m_Mouse);
    EXPECT_EQ(toggle->GetButtonState(), 1);
}

TEST_F(qoWidgetButtonTest, SwitchSwapsToTheTallerGraphicWhenPushedAwayFromTheMouse)
{
    qoWidgetButton* button = Load("BTN_SUB_TYPE = SWITCH\nTEXTURE = SMALL\nTEXTUREZOOM = TALL\n");
    // The swap changes the height about the middle, not from the top. The button lies at y 100
    // with height 10, so the middle is 105; at height 40 the top has to move up to 85.
    const float centreY = button->GetY() + button->GetHeight() / 2;
    button->SetButtonState(2);
    EXPECT_EQ(button->GetTextureState(0)->GetGraphic(), Graphics().FindGraphic("TALL"));
    EXPECT_FLOAT_EQ(button->GetHeight(), 40.0f);
    EXPECT_FLOAT_EQ(button->GetY() + button->GetHeight() / 2, centreY);
    // Going back to state 1 restores the small graphic and its height of 10.
    button->SetButtonState(1);
    EXPECT_EQ(button->GetTextureState(0)->GetGraphic(), Graphics().FindGraphic("SMALL"));
    EXPECT_FLOAT_EQ(button->GetHeight(), 10.0f);
    // With the mouse over it nothing is swapped.
    m_Widgets->OnMouseMove(105, 105);
    button->SetButtonState(2);
    EXPECT_EQ(button->GetTextureState(0)->GetGraphic(), Graphics().FindGraphic("SMALL"));
    // Graphics of one height never swap.
    m_Widgets->OnMouseMove(0, 0);
    m_Widgets->Init(1024, 768);
    qoWidgetButton* same = Load("BTN_SUB_TYPE = SWITCH\nTEXTURE = SMALL\nTEXTUREZOOM = FULL\n");
    same->SetButtonState(2);
    EXPECT_EQ(same->GetTextureState(0)->GetGraphic(), Graphics().FindGraphic("SMALL"));
}

TEST_F(qoWidgetButtonTest, TheEightFrames)
{
    // The frame is 4 for enabled, plus 2 for down, plus 1 for highlighted: enabled and highlighted
    // give 4 + 1 = 5. STRIP skips frame 5, so there the same state falls back to 4, while frame 7
    // is not skipped and stays.
    const struct
    {
        bool m_Enabled, m_Down, m_Highlighted;
        const char* m_Graphic;
        uint32_t m_Frame;
    } cases[] = {
        {false, false, false, "FULL", 0}, {false, false, true, "FULL", 1}, {false, true, false, "FULL", 2},
        {false, true, true, "FULL", 3},   {true, false, false, "FULL", 4}, {true, false, true, "FULL", 5},
        {true, true, false, "FULL", 6},   {true, true, true, "FULL", 7},   {true, false, true, "STRIP", 4},
        {true, true, true, "STRIP", 7},
    };
    for (const auto& c : cases)
    {
        m_Widgets->Init(1024, 768);
        qoWidgetButton* button = Load(std::string("TEXTURE_BEHAVIOR = ") + c.m_Graphic + "\nTEXTURE = SMALL\n");
        button->SetEnable(c.m_Enabled);
        button->SetButtonState(c.m_Down ? 2 : 1);
        // The flag is set directly because SetHighlight(false) would also return a pressed normal
        // button to its start state and undo the line above.
        button->SetFlag(qoWidget::Flag_Highlighted, c.m_Highlighted);
        EXPECT_EQ(button->ChooseFrame(), c.m_Frame) << c.m_Graphic << c.m_Enabled << c.m_Down << c.m_Highlighted;
        Graphics().BeginFrame();
        button->Draw();
        Graphics().EndFrame();
        // Texture state 1 carries TEXTURE_BEHAVIOR and follows the button's state; state 0 carries
        // the plain TEXTURE and stays on frame 0.
        EXPECT_EQ(button->GetTextureState(1)->GetFrame(), c.m_Frame);
        EXPECT_EQ(button->GetTextureState(0)->GetFrame(), 0u);
    }
}

TEST_F(qoWidgetButtonTest, PushedButtonDrawsAnInnerBorder)
{
    qoWidgetButton* button = Load("BORDER_COLOR = 255 0 0 255\n");
    // The list is emptied before each draw, so the two sizes count one drawing each. Both have the
    // same border colour, and the extra entries come from the pushed state.
    m_Engine->ClearDrawList();
    button->Draw();
    const size_t up = m_Engine->GetDrawList().size();
    button->SetButtonState(2);
    m_Engine->ClearDrawList();
    button->Draw();
    EXPECT_GT(m_Engine->GetDrawList().size(), up);
}

TEST(qoWidgetButtonEnums, NamesWithoutPrefix)
{
    // The two enums drop prefixes of different length: E_QO_BUTTON_TYPE_SWITCH keeps its TYPE_
    // part, while E_QO_BUTTON_STATE_CHECKED is cut down to CHECKED.
    EXPECT_STREQ(qkEnumOf<qoButtonSubType>()->GetName(1)->c_str(), "TYPE_SWITCH");
    EXPECT_STREQ(qkEnumOf<qoButtonState>()->GetName(2)->c_str(), "CHECKED");
    EXPECT_STREQ(qkEnumOf<qoButtonState>()->GetName(1)->c_str(), "UNCHECKED");
}

TEST(qoWidgetEnums, TypeAndJustificationNames)
{
    // These two enums keep the full prefix in their names. The font values are sums of bits, so 3
    // and 12 are the two axis pairs and 15 is both together.
    const struct
    {
        qkEnum* m_Enum;
        uint32_t m_Value;
        const char* m_Name;
    } cases[] = {
        {qkEnumOf<E_QO_WIDGET>(), 0, "E_QO_WIDGET"},
        {qkEnumOf<E_QO_WIDGET>(), 9, "E_QO_WIDGET_GRAPHIC_CURVE"},
        {qkEnumOf<E_QO_WIDGET>(), 11, "E_QO_WIDGET_ANIMATION"},
        {qkEnumOf<E_QO_FONT_>(), 3, "E_QO_FONT_CENTER_X"},
        {qkEnumOf<E_QO_FONT_>(), 15, "E_QO_FONT_CENTER"},
        {qkEnumOf<E_QO_FONT_>(), 12, "E_QO_FONT_CENTER_Y_LEFT"},
    };
    for (const auto& c : cases)
    {
        // Checked first, because the next line dereferences the name.
        ASSERT_NE(c.m_Enum->GetName(c.m_Value), nullptr) << c.m_Name;
        EXPECT_STREQ(c.m_Enum->GetName(c.m_Value)->c_str(), c.m_Name);
    }
}
