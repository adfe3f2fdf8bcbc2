// Tests of the widget script functions, called from compiled scripts on real widgets.
#include "qoOverlayScript.h"
#include "lcDataHandlerL.h"
#include "qgScreenMessages.h"
#include "qkClock.h"
#include "qkMem.h"
#include "qoDelayedScriptCalls.h"
#include "qoGraphicCtrl.h"
#include "qoInterpolationManager.h"
#include "qoInterpolationRotation.h"
#include "qoInterpolationTextureAnim.h"
#include "qoWidget.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetButton.h"
#include "qoWidgetListBox.h"
#include "qoWidgetListBoxLine.h"
#include "qoWidgetManager.h"
#include "qoWidgetProgressBar.h"
#include "qscRuntime.h"
#include "qscScriptTestSupport.h"
#include "qvMovieTexture.h"
#include "qvVideoEngine.h"
#include "vhTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Compiles short scripts, runs them as event functions on a small tree of widgets and checks what
// the OVL_ functions did to it. The fixture's constructor registers the functions and builds the
// widgets; Run compiles and starts a script, Frame lets time pass for animations and delayed
// calls. Results are read from the widgets themselves or, through Global, from the script's global
// variables. The delayed calls live in a shared instance outside the fixture, which the destructor
// removes.
class StillClock : public qkClock
{
public:
    // With the time fixed at 0, the expiry of a message equals its display time, the 1800 checked
    // in the PrintConsole case.
    uint64_t GetTime() override { return 0; }
};

// Copies by the stored length instead of looking for a terminator, and gives a type that compares
// with u"" literals.
std::u16string Wide(const qkUniString& text)
{
    return std::u16string(text.c_str(), text.GetLength());
}

class qoOverlayScriptTest : public testing::Test
{
protected:
    // Panel stands at (100, 50) and Label at (10, 20) inside it, so Label's absolute position is
    // (110, 70); several expected values below start from these numbers. Button, Bar, List and
    // Video get no parent from the fixture.
    qoOverlayScriptTest()
    {
        qoOverlayScript::RegisterFunctions(m_Runtime.m_Functions);
        m_Panel = Add<qoWidget>("Panel");
        m_Panel->SetPositionAndUpdate(100, 50);
        m_Label = Add<qoWidget>("Label", m_Panel);
        m_Label->SetRelativePosition(10, 20);
        m_Label->SetSizeAndUpdate(64, 32);
        m_Button = Add<qoWidgetButton>("Button");
        m_Bar = Add<qoWidgetProgressBar>("Bar");
        m_Bar->SetMinMax(0.0f, 0.0f, 100.0f);
        m_List = Add<qoWidgetListBox>("List");
        m_Video = Add<qoWidgetAnimation>("Video");
        // The name must be set here, since OVL_PlayVideo passes only the widget and a loop flag.
        m_Video->SetVideoFile("intro");
    }
    // Runs before the members are destroyed, so the delayed calls go while m_Runtime and m_Manager
    // still exist, and no entry is carried into the next test.
    ~qoOverlayScriptTest() override { qoDelayedScriptCalls::Destroy(); }

    // The widget is handed to m_Manager and the fixture keeps a plain pointer that it never
    // deletes. The name is set first, because scripts find widgets by it.
    template <class T> T* Add(const char* name, qoWidget* parent = nullptr)
    {
        T* widget = qkNEW(qoInterpolationManager::s_MemCategory, T);
        widget->SetName(name);
        m_Manager.AddWidget(widget, parent);
        return widget;
    }

    // Compiles the globals and a function f of the body; runs it once as the event function of the widget.
    void Run(const std::string& body, const std::string& globals = "", qoWidget* eventWidget = nullptr)
    {
        const std::string text = globals + "void f()\n{\n" + body + "\n}\n";
        // The order is reset, compile, run: the runner is cleared before the function table gets a
        // new f.
        m_Runtime.m_Runner.Reset();
        // A failed ASSERT leaves only this helper, not the test that called it, so after a compile
        // error the checks that follow still run and fail as well.
        ASSERT_TRUE(m_Runtime.m_Compiler.CompileText("c:\\scripts\\widgets.scp", text.c_str(),
                                                     static_cast<uint32_t>(text.size())));
        // The empty type list picks the f without parameters. A null eventWidget means that
        // scripts must name their widgets.
        m_Manager.RunEventFunction(eventWidget, m_Runtime.m_Functions.FindFunctionByTypeNames("f", qkVString()));
    }

    // The cast is unchecked, so T must match the script's type: int32_t for s32, float for f32. An
    // unknown name fails the test and gives T() instead of reading through a bad index.
    template <class T> T Global(const char* name)
    {
        const int32_t index = m_Runtime.m_Globals.FindGlobal(name);
        EXPECT_GE(index, 0) << name;
        return index >= 0 ? *static_cast<T*>(m_Runtime.m_Globals.GetStorage(index)) : T();
    }

    // Gives the text table a language file of its own.
    void LoadTexts(const std::u16string& body)
    {
        ASSERT_TRUE(m_Temp.Make("overlayscript"));
        const std::u16string text = u"#FILE_VERSION 3\r\n" + body;
        // Binary mode keeps the line ends as they are in the text, which already holds both \r and
        // \n.
        const std::string path = (m_Temp.Path() / "Game_uk.loc").string();
        std::ofstream file(path, std::ios::binary);
        // The byte order mark of UTF-16 little endian. The loop then writes the low byte of each
        // unit first, whatever the host's own order: 'V' becomes 56 00.
        file << "\xFF\xFE";
        for (char16_t c : text)
            file << static_cast<char>(c & 0xFF) << static_cast<char>(c >> 8);
        // The stream buffers its output, so the file must be closed before the text table opens
        // it.
        file.close();
        ASSERT_TRUE(m_Manager.GetTextTable().LoadFile(path.c_str()));
    }

    // One step serves both time arguments. Besides the interpolations it drives the calls queued
    // by OVL_RunScript.
    void Frame(float seconds) { m_Manager.UpdateAnimations(seconds, seconds); }
    // Registers a graphic of the name (upper case) whose first frame has the size.
    void Graphic(const char* name, int32_t width, int32_t height)
    {
        qoGraphicCtrl& graphics = m_Manager.GetGraphicCtrl();
        // The size is written straight into the entry, so a test can set the size a zoom leads to
        // without supplying a picture.
        qoGraphicEntry* entry = graphics.GetGraphic(graphics.AddGraphicFromFile(name, nullptr));
        entry->m_Width = width;
        entry->m_Height = height;
    }

    // Members are destroyed in reverse order, so m_Manager goes before m_Runtime, whose functions
    // it runs.
    qscRuntime m_Runtime;
    qoWidgetManager m_Manager;
    qvVideoEngine m_VideoEngine;
    vhTempFolder m_Temp;
    qoWidget* m_Panel;
    qoWidget* m_Label;
    qoWidgetButton* m_Button;
    qoWidgetProgressBar* m_Bar;
    qoWidgetListBox* m_List;
    qoWidgetAnimation* m_Video;
};

} // namespace

TEST_F(qoOverlayScriptTest, DeclaresTheThirtySixFunctionsInOrder)
{
    // OVL_SetText stands here twice, at 24 and 28, because it has two overloads; the order tells
    // them apart, as the return type check on index 28 shows.
    const char* names[] = {"PrintConsole",
                           "OVL_RunScript",
                           "OVL_VisibleAndEnable",
                           "OVL_SetVisible",
                           "OVL_SetEnable",
                           "OVL_IsVisible",
                           "OVL_IsEnable",
                           "OVL_SetPosition",
                           "OVL_GetPosition",
                           "OVL_GetSize",
                           "OVL_SetTransparency",
                           "OVL_GetButtonState",
                           "OVL_SetButtonState",
                           "OVL_MoveTo",
                           "OVL_ZoomEffect",
                           "OVL_Fade",
                           "OVL_AnimatedTexture",
                           "OVL_Rotation",
                           "OVL_SetTexture",
                           "OVL_SetTextureFrame",
                           "OVL_PlayVideo",
                           "OVL_StopVideo",
                           "OVL_PauseVideo",
                           "OVL_RewindVideo",
                           "OVL_SetText",
                           "OVL_SetTextF32",
                           "OVL_SetTextS32",
                           "OVL_SetTextOffset",
                           "OVL_SetText",
                           "OVL_GetText",
                           "OVL_SetPbCurrentProgress",
                           "OVL_SetPbMinMax",
                           "OVL_ListInsert",
                           "OVL_ListSetTexture",
                           "OVL_ListGetNbLines",
                           "OVL_ListReset"};
    const qscFunctionCtrl& functions = m_Runtime.m_Functions;
    // Counted back from the end, since the runtime may hold functions registered earlier. A new
    // script function has to change both this 36 and the list.
    const int32_t first = functions.GetFunctionCount() - 36;
    ASSERT_GE(first, 0);
    for (int32_t i = 0; i < 36; ++i)
    {
        EXPECT_STREQ(functions.GetName(first + i).c_str(), names[i]);
        EXPECT_NE(const_cast<qscFunctionCtrl&>(functions).GetNative(first + i), nullptr);
    }
    EXPECT_EQ(functions.GetReturnType(first + 29), m_Runtime.m_Types.FindType("qkUniString"));
    EXPECT_EQ(functions.GetReturnType(first + 28), m_Runtime.m_Types.FindType("s32"));
    EXPECT_NE(qoDelayedScriptCalls::Get(), nullptr);
}

TEST_F(qoOverlayScriptTest, EmptyNameInsideAnEventFunctionIsTheEventWidget)
{
    // Label reports itself visible although its parent Panel stays hidden: the state read is the
    // widget's own, not combined with the parent's.
    Run("OVL_SetVisible(\"\", 1);\nOVL_SetEnable(\"\", 1);\nv = OVL_IsVisible(\"\");", "s32 v;\n", m_Label);
    EXPECT_TRUE(m_Label->IsVisible());
    EXPECT_TRUE(m_Label->IsEnabled());
    EXPECT_FALSE(m_Panel->IsVisible());
    EXPECT_EQ(Global<int32_t>("v"), 1);
}

TEST_F(qoOverlayScriptTest, VisibilityAndEnableStateWithAndWithoutWidget)
{
    // The 5 shows that a flag other than 0 counts as set and is read back as 1. Label's calls come
    // after Panel's, so they decide its final state.
    Run("OVL_VisibleAndEnable(\"Panel\", 5, 0.0);\nOVL_SetEnable(\"Label\", 1);\nOVL_SetVisible(\"Label\", 0);\n"
        "a = OVL_IsVisible(\"Panel\");\nb = OVL_IsEnable(\"Panel\");\nc = OVL_IsVisible(\"Label\");\n"
        "d = OVL_IsEnable(\"Label\");\ne = OVL_IsVisible(\"missing\") + OVL_IsEnable(\"missing\");",
        "s32 a;\ns32 b;\ns32 c;\ns32 d;\ns32 e;\n");
    EXPECT_EQ(Global<int32_t>("a"), 1);
    EXPECT_EQ(Global<int32_t>("b"), 1);
    EXPECT_EQ(Global<int32_t>("c"), 0);
    EXPECT_EQ(Global<int32_t>("d"), 1);
    EXPECT_EQ(Global<int32_t>("e"), 0);
}

TEST_F(qoOverlayScriptTest, PositionsAbsoluteAndRelativeToTheParent)
{
    // The last argument chooses the frame of reference: 1 is relative to the parent, 0 absolute.
    // The positions are read before Panel moves, so px stays 100 while Label ends at 200 + 10 =
    // 210.
    Run("OVL_GetPosition(\"Panel\", px, py, 1);\nOVL_GetPosition(\"Label\", rx, ry, 1);\n"
        "OVL_GetPosition(\"Label\", ax, ay, 0);\nOVL_GetSize(\"Label\", w, h);\n"
        "OVL_SetPosition(\"Panel\", 200.0, 100.0, 0);\nOVL_SetPosition(\"Button\", 5.0, 6.0, 1);",
        "f32 px;\nf32 py;\nf32 rx;\nf32 ry;\nf32 ax;\nf32 ay;\nf32 w;\nf32 h;\n");
    EXPECT_EQ(Global<float>("px"), 100.0f); // no parent but the root at (0, 0)
    EXPECT_EQ(Global<float>("py"), 50.0f);
    EXPECT_EQ(Global<float>("rx"), 10.0f);
    EXPECT_EQ(Global<float>("ry"), 20.0f);
    EXPECT_EQ(Global<float>("ax"), 110.0f);
    EXPECT_EQ(Global<float>("ay"), 70.0f);
    EXPECT_EQ(Global<float>("w"), 64.0f);
    EXPECT_EQ(Global<float>("h"), 32.0f);
    EXPECT_EQ(m_Label->GetX(), 210.0f); // the child moves with its parent
    EXPECT_EQ(m_Button->GetX(), 5.0f);
}

TEST_F(qoOverlayScriptTest, TransparencyKeepsTheLowEightBitsOfTheTruncatedValue)
{
    struct Case
    {
        const char* m_Value;
        uint32_t m_Alpha;
    };
    // NaN comes from a float division assignment by zero; 1e24 (past every integer type) from products.
    const Case cases[] = {{"a = 300.0;", 44},
                          {"a = 127.9;", 127},
                          {"a = -1.0;", 255},
                          {"a = 0.0;\na /= 0.0;", 0},
                          {"a = 1000000.0;\na *= a;\na *= a;", 0}};
    for (const Case& c : cases)
    {
        // Set again for each case, so the low 24 bits must come through unchanged while the 0x80
        // on top is replaced.
        m_Panel->GetTextureState(0)->SetPictureColorValue(0x80123456);
        Run(std::string(c.m_Value) + "\nOVL_SetTransparency(\"Panel\", a);", "f32 a;\n");
        EXPECT_EQ(m_Panel->GetTextureState(0)->GetPictureColor(), c.m_Alpha << 24 | 0x123456u) << c.m_Value;
        // The alpha reaches the child as well, although the script names only Panel.
        EXPECT_EQ(m_Label->GetTextureState(0)->GetPictureColor() >> 24, c.m_Alpha) << c.m_Value;
    }
}

TEST_F(qoOverlayScriptTest, ButtonStateOfButtonsOnly)
{
    Run("a = OVL_GetButtonState(\"Button\");\nOVL_SetButtonState(\"Button\", 2);\nOVL_SetButtonState(\"Label\", 2);\n"
        "b = OVL_GetButtonState(\"Button\");\nc = OVL_GetButtonState(\"Label\");\nd = OVL_GetButtonState(\"none\");",
        "s32 a;\ns32 b;\ns32 c;\ns32 d;\n");
    // -1 is also the state of a button that was never set, so a script cannot tell it from a
    // missing widget or one that is no button.
    EXPECT_EQ(Global<int32_t>("a"), -1);
    EXPECT_EQ(Global<int32_t>("b"), 2);
    EXPECT_EQ(Global<int32_t>("c"), -1);
    EXPECT_EQ(Global<int32_t>("d"), -1);
    EXPECT_TRUE(m_Button->IsPushed());
}

TEST_F(qoOverlayScriptTest, MoveToAnAbsoluteTargetUnderAMovedParent)
{
    // Label starts at x 110, so half the time gives 110 + (300 - 110) / 2 = 205. The target is
    // absolute although the widget is placed relative to Panel.
    Run("OVL_MoveTo(\"Label\", 300.0, 250.0, 0, 1.0);");
    ASSERT_EQ(m_Manager.GetInterpolationManager().GetCount(), 1u);
    Frame(0.5f);
    EXPECT_EQ(m_Label->GetX(), 205.0f);
    Frame(0.5f);
    EXPECT_EQ(m_Label->GetX(), 300.0f);
    EXPECT_EQ(m_Label->GetY(), 250.0f);
    Frame(0.5f);
    Frame(0.5f);
    EXPECT_EQ(m_Manager.GetInterpolationManager().GetCount(), 0u); // ended and deleted
}

TEST_F(qoOverlayScriptTest, ZoomAgainRemovesTheRunningZoomFirst)
{
    Graphic("BIG.DDS", 128, 64);
    Graphic("SMALL.DDS", 64, 32);
    // A disabled widget is refused a zoom. State 2 holds the texture to grow to, state 0 the
    // normal one.
    m_Label->SetEnable(true);
    m_Label->SetTexture("big.dds", 2);
    m_Label->SetTexture("small.dds", 0);
    Run("OVL_ZoomEffect(\"Label\", 1.0);");
    Frame(0.5f);
    // Halfway from 64 to 128.
    EXPECT_EQ(m_Label->GetWidth(), 96.0f);
    Run("OVL_ZoomEffect(\"Label\", 1.0);");
    // The first zoom's exchange has happened: the new one leads back to the small texture's size.
    EXPECT_STREQ(m_Label->GetTextureState(0)->GetFile().c_str(), "BIG.DDS");
    // Still 1, not 2: a second zoom left beside the first would have both setting the same size.
    EXPECT_EQ(m_Manager.GetInterpolationManager().GetCount(), 1u);
    Frame(1.0f);
    EXPECT_EQ(m_Label->GetWidth(), 64.0f);
    EXPECT_EQ(m_Label->GetHeight(), 32.0f);
}

TEST_F(qoOverlayScriptTest, ZoomNeedsAnEnabledWidgetWithAZoomTextureAndNoLatchedButton)
{
    Graphic("BIG.DDS", 128, 64);
    Graphic("DOWN.DDS", 64, 32);
    m_Label->SetTexture("big.dds", 2);
    Run("OVL_ZoomEffect(\"Label\", 1.0);\nOVL_ZoomEffect(\"Panel\", 1.0);"); // disabled; no state 2
    m_Panel->SetEnable(true);
    // Makes state 2 without naming a texture, so that the missing name is what refuses the zoom
    // this time.
    m_Panel->MakeTextureState(2);
    m_Button->SetEnable(true);
    m_Button->SetTexture("down.dds", 2);
    m_Button->SetSubType(1);
    m_Button->SetButtonState(2);
    Run("OVL_ZoomEffect(\"Panel\", 1.0);\nOVL_ZoomEffect(\"Button\", 1.0);"); // no texture name; latched
    EXPECT_EQ(m_Manager.GetInterpolationManager().GetCount(), 0u);
    // Nothing but the button state changes here, which shows that the latch alone held the zoom
    // back.
    m_Button->SetButtonState(1);
    Run("OVL_ZoomEffect(\"Button\", 1.0);");
    EXPECT_EQ(m_Manager.GetInterpolationManager().GetCount(), 1u);
}

TEST_F(qoOverlayScriptTest, FadeInShowsFromTransparentAndFadeOutHidesAtTheEnd)
{
    // Alpha drops to 0 at once, before a frame has passed, so the newly shown widget does not
    // flash up opaque.
    Run("OVL_Fade(\"Panel\", 1, 1, 1.0);");
    EXPECT_EQ(m_Panel->GetTextureState(0)->GetPictureColor() >> 24, 0u);
    EXPECT_TRUE(m_Panel->IsVisible());
    EXPECT_TRUE(m_Panel->IsEnabled());
    Frame(1.0f);
    EXPECT_EQ(m_Label->GetTextureState(0)->GetPictureColor() >> 24, 255u);
    Frame(0.1f);
    EXPECT_EQ(m_Manager.GetInterpolationManager().GetCount(), 0u);
    Run("OVL_Fade(\"Panel\", 0, 0, 0.5);");
    // Fading out takes the enabled state away at once, but the widget stays visible until a frame
    // after the 0.5 has run out.
    EXPECT_FALSE(m_Panel->IsEnabled());
    Frame(0.5f);
    EXPECT_TRUE(m_Panel->IsVisible());
    Frame(0.1f);
    EXPECT_FALSE(m_Panel->IsVisible());
}

TEST_F(qoOverlayScriptTest, AnimatedTextureTakesThePlaceOfTheOtherWidget)
{
    // Button moves to Label's absolute position, and its depth is set 0.001 below Label's so that
    // the two do not share one.
    Run("OVL_AnimatedTexture(\"Label\", \"Button\", 4, 0, 0, 1, 1.5);");
    EXPECT_EQ(m_Button->GetX(), 110.0f);
    EXPECT_EQ(m_Button->GetY(), 70.0f);
    EXPECT_FLOAT_EQ(m_Button->GetZPriority(), m_Label->GetZPriority() - 0.001f);
    // Find returns the base type; the kind asked for is what makes the static cast valid. The
    // animation is deleted when done, so the pointer must not be used after the frame below.
    auto* animation = static_cast<qoInterpolationTextureAnim*>(
        m_Manager.GetInterpolationManager().Find(m_Button, qoInterpolation::Kind_AnimatedTexture));
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->GetFrameCount(), 4u);
    EXPECT_TRUE(animation->IsDeleteWhenDone());
    EXPECT_TRUE(m_Button->IsVisible());
    Frame(1.5f);
    EXPECT_EQ(m_Manager.GetInterpolationManager().GetCount(), 0u);
    // Frames count from 0, so the last of 4 is 3.
    EXPECT_EQ(m_Button->GetTextureState(0)->GetFrame(), 3);
    EXPECT_FALSE(m_Button->IsVisible());
    EXPECT_TRUE(m_Button->IsEnabled());
}

TEST_F(qoOverlayScriptTest, RotationIsAddedWithItsCentreAndAngles)
{
    // The angle runs from 0 to 3 in 1.0, which makes 1.5 at half time.
    Run("OVL_Rotation(\"Panel\", 16.0, 8.0, 0.0, 3.0, 1.0);");
    auto* rotation = static_cast<qoInterpolationRotation*>(
        m_Manager.GetInterpolationManager().Find(m_Panel, qoInterpolation::Kind_Rotation));
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->GetCentreX(), 16.0f);
    Frame(0.5f);
    EXPECT_EQ(rotation->GetCurrentAngle(), 1.5f);
}

TEST_F(qoOverlayScriptTest, TexturesFramesAndTextOffsetOfTheNormalState)
{
    Graphic("ICON.DDS", 16, 16);
    Run("OVL_SetTexture(\"Label\", \"icon.dds\");\nOVL_SetTextureFrame(\"Label\", 300);\n"
        "OVL_SetTextOffset(\"Label\", 3.0, -4.0);");
    const qoGraphicObject* normal = m_Label->GetTextureState(0);
    EXPECT_STREQ(normal->GetFile().c_str(), "ICON.DDS");
    // The frame number is kept in eight bits: 300 - 256 = 44.
    EXPECT_EQ(normal->GetFrame(), 44);
    EXPECT_EQ(normal->GetTextOffsetX(), 3);
    EXPECT_EQ(normal->GetTextOffsetY(), -4);
}

TEST_F(qoOverlayScriptTest, VideoWidgetPlaysPausesRewindsAndStops)
{
    // Label is no video widget, so its call makes no movie and the count stays at 1.
    Run("OVL_PlayVideo(\"Video\", 1);\nOVL_PlayVideo(\"Label\", 1);");
    qvMovieTexture* movie = m_Video->GetMovie();
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(m_VideoEngine.GetMovieCount(), 1u);
    EXPECT_EQ(movie->m_Loop, 1);
    EXPECT_TRUE(m_Video->IsVisible());
    Run("OVL_PauseVideo(\"Video\");");
    EXPECT_EQ(movie->m_Paused, 1);
    // Set by hand to stand for a movie that has played to its end.
    movie->m_Finished = 1;
    // Playing again keeps the same movie object, which is why the pointer taken above can still be
    // read. After OVL_StopVideo it must not be.
    Run("OVL_PlayVideo(\"Video\", 0);");
    EXPECT_EQ(movie->m_Finished, 0); // an ended movie starts over
    EXPECT_EQ(movie->m_Paused, 0);
    EXPECT_EQ(movie->m_Loop, 0);
    movie->m_Finished = 1;
    Run("OVL_RewindVideo(\"Video\");");
    EXPECT_EQ(movie->m_Finished, 0);
    Run("OVL_StopVideo(\"Video\");");
    EXPECT_EQ(m_Video->GetMovie(), nullptr);
    EXPECT_EQ(m_VideoEngine.GetMovieCount(), 0u);
    Run("OVL_PauseVideo(\"Video\");\nOVL_RewindVideo(\"Video\");"); // nothing without a movie
}

TEST_F(qoOverlayScriptTest, NumberTextsUseTheScriptFormatOnlyWhenItPrintsOneNumber)
{
    qscLogCatch log;
    struct Case
    {
        const char* m_Call;
        const char16_t* m_Text;
        bool m_Reported;
    };
    // The format is handed one number, so a conversion of another kind would misread it: %s would
    // take 7 for an address and %n would write through it. Refused formats are logged and the
    // plain number is shown. 2.25 is exact in binary, and the tie rounds to the even digit, giving
    // 2.2.
    const Case cases[] = {
        {"OVL_SetTextF32(\"Label\", 2.25, \"%.1f km\");", u"2.2 km", false},
        {"OVL_SetTextS32(\"Label\", 42, \"%d%% done\");", u"42% done", false},
        {"OVL_SetTextS32(\"Label\", 255, \"0x%04X\");", u"0x00FF", false},
        {"OVL_SetTextS32(\"Label\", 7, \"%s\");", u"7", true},
        {"OVL_SetTextS32(\"Label\", 7, \"%d and %d\");", u"7", true},
        {"OVL_SetTextS32(\"Label\", 7, \"%n\");", u"7", true},
        {"OVL_SetTextF32(\"Label\", 1.5, \"%d\");", u"1.5", true},
        {"OVL_SetTextF32(\"Label\", 1.5, \"no number\");", u"1.5", true},
        {"OVL_SetTextF32(\"Label\", 1.5, \"%99999f\");", u"1.5", true},
    };
    for (const Case& c : cases)
    {
        // The log keeps growing over the cases, so the test looks at its growth, not at its size.
        const size_t before = log.Lines().size();
        Run(c.m_Call);
        EXPECT_EQ(Wide(m_Label->GetText()), c.m_Text) << c.m_Call;
        EXPECT_EQ(log.Lines().size() > before, c.m_Reported) << c.m_Call;
    }
}

TEST(qoOverlayScriptFormat, AcceptsLiteralTextPercentAndOneConversionOfTheKind)
{
    struct Case
    {
        const char* m_Format;
        bool m_Integer;
        bool m_Accepted;
    };
    // %% counts as literal text, so it neither uses up the one conversion nor stands in for it.
    // Refused are length modifiers such as %ld, a * that would take a second argument, widths and
    // precisions of four digits, and a lone % at the end.
    const Case cases[] = {
        {"%d", true, true},        {"%+05i", true, true},     {"%%%u%%", true, true}, {"%x", true, true},
        {"%g", false, true},       {"%-8.3f m", false, true}, {"%e", false, true},    {"", true, false},
        {"%%", true, false},       {"%d%d", true, false},     {"%ld", true, false},   {"%*d", true, false},
        {"%s", true, false},       {"%f", true, false},       {"%d", false, false},   {"%1000d", true, false},
        {"%.1000f", false, false}, {"abc%", true, false},     {"%c", true, false},    {"%p", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qoOverlayScript::IsNumberFormat(c.m_Format, c.m_Integer), c.m_Accepted) << c.m_Format;
}

TEST_F(qoOverlayScriptTest, LocalisedTextsGoToWidgetsListsAndResults)
{
    LoadTexts(u"#FIELD_ID TITLE\r\nVarnholm\r\n#FIELD_ID ROW\r\nligne\r\n");
    // StrAddReturn ends the first line and + 2 appends the number as text, so t holds two lines,
    // "ligne" and "2", and the list box makes one line of each. An unknown id gives an empty text.
    Run("OVL_SetText(\"Label\", \"TITLE\");\nt = OVL_GetText(\"ROW\");\nu = OVL_GetText(\"nothing\");\n"
        "StrAddReturn(t);\nt = t + 2;\nOVL_SetText(\"List\", t);",
        "qkUniString t;\nqkUniString u;\n");
    EXPECT_EQ(Wide(m_Label->GetText()), u"Varnholm");
    EXPECT_TRUE(Global<qkUniString>("u").IsEmpty());
    ASSERT_EQ(m_List->GetNbLines(), 2);
    EXPECT_EQ(Wide(m_List->GetLine(0)->GetCell(0)->GetText()), u"ligne");
    EXPECT_EQ(Wide(m_List->GetLine(1)->GetCell(0)->GetText()), u"2");
    EXPECT_EQ(m_List->GetLine(0)->GetCell(0)->GetTextureState(0)->GetJustification(), 15u);
    EXPECT_EQ(m_List->GetLine(0)->GetCell(0)->GetTextureState(0)->GetPictureColor(), 0xFFFFFFFFu);
    EXPECT_EQ(m_List->GetLine(1)->GetCell(0)->GetTextureState(0)->GetPictureColor(), 0xFFFFFF00u);
    // Setting a text replaces the lines of the list: the two from before give way to one.
    Run("OVL_SetText(\"List\", \"TITLE\");");
    ASSERT_EQ(m_List->GetNbLines(), 1);
    EXPECT_EQ(Wide(m_List->GetLine(0)->GetCell(0)->GetText()), u"Varnholm");
}

TEST_F(qoOverlayScriptTest, ProgressBarClampsTheValueButNotAgainOnANewRange)
{
    Run("OVL_SetPbCurrentProgress(\"Bar\", 150.0);\nOVL_SetPbMinMax(\"Bar\", 0.0, 50.0);\n"
        "OVL_SetPbCurrentProgress(\"Label\", 5.0);");
    // 150 was clamped to the maximum of that moment, 100. Lowering the maximum to 50 leaves it
    // there until the next value is set.
    EXPECT_EQ(m_Bar->GetCurrent(), 100.0f);
    EXPECT_EQ(m_Bar->GetMaximum(), 50.0f);
    Run("OVL_SetPbCurrentProgress(\"Bar\", -3.0);");
    EXPECT_EQ(m_Bar->GetCurrent(), 0.0f);
}

TEST_F(qoOverlayScriptTest, ListLinesCellsAndTextures)
{
    LoadTexts(u"#FIELD_ID NAME\r\nBob\r\n");
    Graphic("X.DDS", 8, 8);
    Graphic("ROW.DDS", 8, 8);
    Run("OVL_ListSetTexture(\"List\", \"x.dds\", -1, 0);\nOVL_ListInsert(\"List\", \"NAME\", -1, 0);\n"
        "OVL_ListInsert(\"List\", \"NAME\", -1, 0);\nOVL_ListInsert(\"List\", \"NAME\", 7, 0);\n"
        "OVL_ListInsert(\"List\", \"NAME\", 0, 3);\nOVL_ListSetTexture(\"List\", \"row.dds\", -1, 0);\n"
        "n = OVL_ListGetNbLines(\"List\");\nm = OVL_ListGetNbLines(\"Label\");",
        "s32 n;\ns32 m;\n");
    EXPECT_EQ(Global<int32_t>("n"), 2);
    EXPECT_EQ(Global<int32_t>("m"), 0);
    EXPECT_EQ(Wide(m_List->GetLine(1)->GetCell(0)->GetText()), u"Bob");
    EXPECT_STREQ(m_List->GetLine(1)->GetCell(0)->GetTextureState(0)->GetFile().c_str(), "ROW.DDS");
    EXPECT_FALSE(m_List->GetLine(0)->GetCell(0)->GetTextureState(0)->HasGraphic());
    Run("OVL_ListReset(\"List\");");
    EXPECT_EQ(m_List->GetNbLines(), 0);
}

TEST_F(qoOverlayScriptTest, PrintConsoleShowsTheLineForTheMessageTime)
{
    // Must exist before Run: the script function is not given the object and finds it by itself.
    qgScreenMessages messages(std::make_unique<StillClock>());
    Run("PrintConsole(\"\");\nPrintConsole(\"hello\");");
    EXPECT_EQ(messages.GetWriteIndex(), 1u);
    EXPECT_STREQ(messages.GetLine(0).c_str(), "hello");
    EXPECT_EQ(messages.GetExpiry(0), 1800);
}

TEST_F(qoOverlayScriptTest, RunScriptStartsTheFunctionOnceItsDelayHasPassed)
{
    Run("OVL_RunScript(\"g\", 0.5);\nOVL_RunScript(\"g\", -1.0);\nOVL_RunScript(\"missing\", 0.1);",
        "s32 calls;\nvoid g() { calls = calls + 1; }\n");
    // Names are not checked when a call is queued: "missing" takes an entry too.
    EXPECT_EQ(qoDelayedScriptCalls::Get()->GetEntries().size(), 3u);
    Frame(0.25f);
    // The delays of -1.0 and 0.1 are over after 0.25; the 0.5 needs the second frame.
    EXPECT_EQ(qoDelayedScriptCalls::Get()->GetEntries().size(), 1u);
    Frame(0.25f);
    EXPECT_EQ(qoDelayedScriptCalls::Get()->GetEntries().size(), 0u);
    // An entry that leaves the queue has only started its function; the runner must still execute
    // it. The count ends at 1 although g was queued twice.
    m_Runtime.m_Runner.RunLatents(1);
    EXPECT_EQ(Global<int32_t>("calls"), 1);
}
