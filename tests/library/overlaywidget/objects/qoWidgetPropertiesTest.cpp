// Tests of the widgets' published properties: the base set every class answers, the controls' own entries, the
// registration order, the editor's setters (names, localisation keys with their question box, sounds) and the
// event entries of "TemplateEvents.ini".
#include "lcDataHandlerL.h"
#include "pfMessageBox.h"
#include "qgColor.h"
#include "qkBoost.h"
#include "qkString.h"
#include "qoCommonWidget.h"
#include "qoGraphicObject.h"
#include "qoWidget.h"
#include "qoWidgetAnimation.h"
#include "qoWidgetButton.h"
#include "qoWidgetClasses.h"
#include "qoWidgetComboBox.h"
#include "qoWidgetEditText.h"
#include "qoWidgetGroup.h"
#include "qoWidgetHScrollBar.h"
#include "qoWidgetListBox.h"
#include "qoWidgetManager.h"
#include "qoWidgetProgressBar.h"
#include "qoWidgetRenderView.h"
#include "qoWidgetVScrollBar.h"
#include "qpIterator.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "qpRestriction.h"
#include "qpVariable.h"
#include "vhTempFolder.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// The paths of the base set that every class answers.
const char* const s_BasePaths[] = {
    "Name",
    "x",
    "y",
    "Width",
    "Height",
    "z",
    "Type",
    "INI filename",
    "Back color",
    "Border color",
    "Texture/File",
    "Texture_Behavior/Frame",
    "TextureZoom/x",
    "TextureZoom_Behavior/Exclude",
    "Text/Text",
    "Text/Color",
    "Text/Font name",
    "Text/Justification",
    "Text/Height",
    "Text/Stroke",
    "Text/Loc key",
    "Text/Loc file",
    "Hint/Text",
    "Hint/Loc key",
    "Hint/Loc file",
    "Sound/On_Down",
    "Sound/On_Focus",
    "Flags/Enable",
    "Flags/VisibleInEditor",
    "Flags/HasBackground",
    "Flags/AlignCenterRelativeY",
};

// Runs the test from a "bin" folder of its own, with or without a "TemplateEvents.ini" there, and starts the
// property system and the widget classes' registration.
class qoWidgetPropertiesTest : public testing::Test
{
protected:
    // Each test starts without template events; a test that wants them calls Stop and then Start
    // again with its own text.
    void SetUp() override { Start(""); }
    void TearDown() override { Stop(); }

    // Builds the whole environment in a fixed order: folder and file, working directory, property
    // system, widget manager, class registration. A failed ASSERT leaves only this function, so
    // the steps after it are skipped and Stop has to cope with a half-finished start.
    void Start(const std::string& templateEvents)
    {
        ASSERT_TRUE(m_Temp.Make("qoWidgetProperties"));
        std::filesystem::create_directories(m_Temp.Path() / "bin");
        // The file is written before the classes register, since event entries exist only for
        // labels known by then. An empty text writes no file at all, which is a different case
        // from an empty file.
        if (!templateEvents.empty())
            std::ofstream(m_Temp.Path() / "bin" / "TemplateEvents.ini", std::ios::binary) << templateEvents;
        // Remembered before the change, so that Stop can return to it. Relative paths in the
        // tests, such as "..\\Data", start from the new "bin" folder.
        m_Kept = std::filesystem::current_path();
        std::filesystem::current_path(m_Temp.Path() / "bin");
        qpPropertyManager* manager = qpPropertyManager::Start(true);
        ASSERT_NE(manager, nullptr);
        manager->RegisterValueTypes();
        m_Manager = std::make_unique<qoWidgetManager>();
        qoRegisterWidgetClasses();
    }
    // Undoes Start, with the widget manager going before the property system it was created after.
    // It may run twice, as when a test calls it and TearDown follows.
    void Stop()
    {
        m_Manager.reset();
        qpPropertyManager::Stop();
        // Event labels and the preset message box answer belong to the process, not to the
        // fixture, so without these two resets they would carry over into the next test.
        qoWidget::LoadTemplateEvents(nullptr);
        pfSetMessageBoxAnswer(pfMessageBoxAnswer::None);
        // The path is empty when Start failed before storing it, and changing to an empty path
        // would throw. Leaving the folder here also means the process no longer stands inside it
        // when m_Temp is destroyed.
        if (!m_Kept.empty())
            std::filesystem::current_path(m_Kept);
        m_Kept.clear();
    }

    static std::string Text(qoWidget& widget, const char* path)
    {
        qpVariable* variable = widget.FindPropertyInstance(path);
        qkString text;
        if (variable == nullptr || !variable->ToString(text))
            return "<none>";
        return text.c_str();
    }
    // Writes a property from text, as if typed in the editor. False means that the path is missing
    // or that the variable refused the text, which is how the read-only entries are recognised.
    // True says only that the text was accepted, so the tests read the widget afterwards.
    static bool Set(qoWidget& widget, const char* path, const char* text)
    {
        qpVariable* variable = widget.FindPropertyInstance(path);
        return variable != nullptr && variable->FromString(qkString(text));
    }

    vhTempFolder m_Temp;
    std::filesystem::path m_Kept;
    // Empty outside the span from Start to Stop. Tests may use it freely in their bodies, because
    // a failed ASSERT in SetUp keeps the body from running.
    std::unique_ptr<qoWidgetManager> m_Manager;
};

} // namespace

TEST_F(qoWidgetPropertiesTest, EveryClassAnswersTheBasePathsAndItsOwn)
{
    // Each row makes a fresh object of one class and names the paths that class adds to the base
    // set. A new control with published properties needs a row here and a place in the
    // registration order test below.
    const struct
    {
        const char* m_Class;
        std::function<std::unique_ptr<qoWidget>()> m_Make;
        std::vector<const char*> m_Own;
    } classes[] = {
        {"widget", [] { return std::make_unique<qoWidget>(); }, {}},
        {"button",
         [] { return std::make_unique<qoWidgetButton>(); },
         {"Specific/Type", "Specific/StartState", "Specific/CurrentState"}},
        {"edit box", [] { return std::make_unique<qoWidgetEditText>(); }, {"Specific/EditMaxLength"}},
        {"progress bar",
         [] { return std::make_unique<qoWidgetProgressBar>(); },
         {"Specific/Min Progress", "Specific/Max Progress", "Specific/Current Progress", "Specific/Vertical",
          "Specific/Zero Center", "Specific/Texture Frame"}},
        {"group", [] { return std::make_unique<qoWidgetGroup>(); }, {"Specific/NO empty selection"}},
        {"horizontal scroll bar",
         [] { return std::make_unique<qoWidgetHScrollBar>(); },
         {"Specific/Position", "Specific/Range"}},
        {"vertical scroll bar",
         [] { return std::make_unique<qoWidgetVScrollBar>(); },
         {"Specific/Position", "Specific/Range"}},
        {"list box",
         [] { return std::make_unique<qoWidgetListBox>(); },
         {"Specific/VScrollBar width", "Specific/Line Height", "Specific/Number Of Columns", "Specific/Columns width",
          "Specific/First Line Separator", "Specific/Line Separator", "Specific/Color/Separator",
          "Specific/Color/SelectedLine", "Specific/Color/LineHighlight", "Specific/Color/CellHighlight"}},
        {"combo box",
         [] { return std::make_unique<qoWidgetComboBox>(); },
         {"Specific/Reduced Combo Height In Pixels", "Specific/Scroll width", "Specific/Listbox line height"}},
        {"render view",
         [] { return std::make_unique<qoWidgetRenderView>(); },
         {"Specific/Z Min", "Specific/Z Max", "Specific/Scenegraph"}},
        {"video widget", [] { return std::make_unique<qoWidgetAnimation>(); }, {"Video/File", "Video/Loop"}},
    };
    for (const auto& entry : classes)
    {
        // Adds the class name to the failure messages, as the same base paths are looked up for
        // every row.
        SCOPED_TRACE(entry.m_Class);
        std::unique_ptr<qoWidget> widget = entry.m_Make();
        for (const char* path : s_BasePaths)
            EXPECT_NE(widget->FindPropertyInstance(path), nullptr) << path;
        for (const char* path : entry.m_Own)
            EXPECT_NE(widget->FindPropertyInstance(path), nullptr) << path;
        // An unknown path and a null path both answer null rather than failing, which Text and Set
        // rely on.
        EXPECT_EQ(widget->FindPropertyInstance("Specific/Nothing"), nullptr);
        EXPECT_EQ(widget->FindPropertyInstance(nullptr), nullptr);
        EXPECT_TRUE(widget->GetIterator().IsValid());
    }
    // An entry of a derived class must not show up on the base class, even after objects of the
    // derived class have been asked for it.
    qoWidget plain;
    EXPECT_EQ(plain.FindPropertyInstance("Specific/EditMaxLength"), nullptr);
    // A base path reads the control's own value.
    qoWidgetButton button;
    button.SetName(qkString("OK_BUTTON"));
    EXPECT_EQ(Text(button, "Name"), "OK_BUTTON");
    EXPECT_EQ(Text(button, "Type"), "E_QO_WIDGET_BUTTON");
}

TEST_F(qoWidgetPropertiesTest, TheClassesRegisterInTheirOrderOnce)
{
    // This is a reference to the manager's own list, so the size read at the end of the test would
    // show entries added by the second registration.
    const qkVector<qpBasePropertySet*>& classes = qpPropertyManager::Get()->GetClasses();
    // The three base sets come first and the controls after them. Calling RegisterProperties again
    // here has to return the set that is already registered, because the loop compares pointers; a
    // call that built a new set would break both the comparison and the count.
    const qpBasePropertySet* expected[] = {
        qoCommonWidget::RegisterProperties(),     qoGraphicObject::GetPropertySet(),
        qoWidget::RegisterProperties(),           qoWidgetButton::RegisterProperties(),
        qoWidgetEditText::RegisterProperties(),   qoWidgetComboBox::RegisterProperties(),
        qoWidgetGroup::RegisterProperties(),      qoWidgetHScrollBar::RegisterProperties(),
        qoWidgetListBox::RegisterProperties(),    qoWidgetProgressBar::RegisterProperties(),
        qoWidgetRenderView::RegisterProperties(), qoWidgetVScrollBar::RegisterProperties(),
        qoWidgetAnimation::RegisterProperties(),
    };
    // Stops the test on a different count, since the loop below would otherwise index past the end
    // of a shorter list.
    ASSERT_EQ(classes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(classes[i], expected[i]) << i;
    qoRegisterWidgetClasses();
    EXPECT_EQ(classes.size(), std::size(expected));
}

TEST_F(qoWidgetPropertiesTest, RenamingKeepsTheTemplatePrefix)
{
    // A template keeps its prefix when the typed name lacks it, so "BIG" becomes "_TEMPL_BIG", and
    // a prefix typed in full is not doubled. A plain widget takes the typed name as it is, which
    // also lets it gain the prefix.
    const struct
    {
        const char* m_Old;
        const char* m_Typed;
        const char* m_Name;
    } cases[] = {{"_TEMPL_BUTTON", "BIG", "_TEMPL_BIG"},
                 {"_TEMPL_BUTTON", "_TEMPL_SMALL", "_TEMPL_SMALL"},
                 {"PLAIN", "Other", "Other"},
                 {"PLAIN", "_TEMPL_X", "_TEMPL_X"}};
    for (const auto& c : cases)
    {
        qoWidget widget;
        widget.SetName(qkString(c.m_Old));
        // Cleared after SetName and for each row, so that the flag seen below can come only from
        // the write through the property.
        m_Manager->SetNamesChanged(false);
        EXPECT_TRUE(Set(widget, "Name", c.m_Typed));
        EXPECT_STREQ(widget.GetName().c_str(), c.m_Name) << c.m_Old << " " << c.m_Typed;
        // The widget was never handed to m_Manager, yet renaming it has to mark that manager.
        EXPECT_TRUE(m_Manager->AreNamesChanged());
    }
}

TEST_F(qoWidgetPropertiesTest, GeometryMovesTheChildrenWithoutClampAndTypeIsReadOnly)
{
    qoWidget parent;
    qoWidget child;
    parent.AddChild(&child);
    parent.SetPosition(10.0f, 10.0f, false, false);
    parent.SetSize(100.0f, 100.0f);
    child.SetPosition(20.0f, 30.0f, false, false);
    child.SetSize(10.0f, 10.0f);
    child.SetFlag(qoWidget::Flag_Visible, true);
    // Far outside its parent: kept where it was put.
    EXPECT_TRUE(Set(child, "x", "500"));
    EXPECT_FLOAT_EQ(child.GetX(), 500.0f);
    // Moving the parent from y = 10 to 50 shifts the child by the same 40, from 30 to 70. The
    // child's position is therefore in the same coordinates as the parent's and not relative to
    // it.
    EXPECT_TRUE(Set(parent, "y", "50"));
    EXPECT_FLOAT_EQ(parent.GetY(), 50.0f);
    EXPECT_FLOAT_EQ(child.GetY(), 70.0f);
    EXPECT_TRUE(Set(parent, "Width", "40"));
    EXPECT_TRUE(Set(parent, "z", "0.25"));
    EXPECT_FLOAT_EQ(parent.GetWidth(), 40.0f);
    EXPECT_FLOAT_EQ(parent.GetZPriority(), 0.25f);
    // A refused write has to return false and also leave the value alone, so both are checked.
    EXPECT_FALSE(Set(parent, "Type", "E_QO_WIDGET_BUTTON"));
    EXPECT_EQ(parent.GetType(), qoWidget::Type_Widget);
    EXPECT_FALSE(Set(parent, "INI filename", "other.ini"));
    // Both widgets live on the stack and the child, declared last, is destroyed first. Detaching
    // it keeps the parent from holding a pointer to a dead object.
    parent.RemoveChild(&child);
}

TEST_F(qoWidgetPropertiesTest, ColoursAndFlagsThroughTheirGroups)
{
    qoWidget widget;
    // The back colour changes, the background stays off until HasBackground is set.
    EXPECT_TRUE(Set(widget, "Back color", "10,20,30,255"));
    // The text lists the components in the order of the qgColor arguments, and the plain "Back
    // color" entry writes to state 0.
    EXPECT_EQ(widget.GetTextureState(0)->GetBackColor(), qgColor(10, 20, 30, 255).m_Value);
    EXPECT_FALSE(widget.HasFlag(qoWidget::Flag_HasBackground));
    EXPECT_TRUE(Set(widget, "Flags/HasBackground", "1"));
    EXPECT_TRUE(widget.HasFlag(qoWidget::Flag_HasBackground));
    // Pairs each path with the flag it should drive, so an entry wired to a neighbour's flag fails
    // on its own row. Each flag goes on, is read back as text and goes off again, which also
    // covers flags that were already set at the start.
    const struct
    {
        const char* m_Path;
        uint32_t m_Flag;
    } flags[] = {{"Flags/VisibleInEditor", qoWidget::Flag_VisibleInEditor},
                 {"Flags/Visible", qoWidget::Flag_Visible},
                 {"Flags/Movable", qoWidget::Flag_Movable},
                 {"Flags/Draggable", qoWidget::Flag_Draggable},
                 {"Flags/HasBorder", qoWidget::Flag_HasBorder},
                 {"Flags/AlignLeft", qoWidget::Flag_AlignLeft},
                 {"Flags/AlignRight", qoWidget::Flag_AlignRight},
                 {"Flags/AlignTop", qoWidget::Flag_AlignTop},
                 {"Flags/AlignBottom", qoWidget::Flag_AlignBottom},
                 {"Flags/AlignCenter", qoWidget::Flag_AlignCenter},
                 {"Flags/AlignCenterX", qoWidget::Flag_AlignCenterX},
                 {"Flags/AlignCenterY", qoWidget::Flag_AlignCenterY},
                 {"Flags/AlignCenterRelativeX", qoWidget::Flag_AlignCenterRelativeX},
                 {"Flags/AlignCenterRelativeY", qoWidget::Flag_AlignCenterRelativeY},
                 {"Flags/Enable", qoWidget::Flag_Enabled}};
    for (const auto& f : flags)
    {
        EXPECT_TRUE(Set(widget, f.m_Path, "1")) << f.m_Path;
        EXPECT_TRUE(widget.HasFlag(f.m_Flag)) << f.m_Path;
        EXPECT_EQ(Text(widget, f.m_Path), "1") << f.m_Path;
        EXPECT_TRUE(Set(widget, f.m_Path, "0")) << f.m_Path;
        EXPECT_FALSE(widget.HasFlag(f.m_Flag)) << f.m_Path;
    }
    // The state pictures' groups reach the objects of their states.
    widget.GetTextureState(2)->SetFrame(3);
    EXPECT_EQ(Text(widget, "TextureZoom/Frame"), "3");
    // The value is typed by its name and stored as a number, here 15.
    EXPECT_TRUE(Set(widget, "Text/Justification", "E_QO_FONT_CENTER"));
    EXPECT_EQ(widget.GetTextureState(0)->GetJustification(), 15u);
    EXPECT_TRUE(Set(widget, "Text/Stroke", "1"));
    EXPECT_TRUE(widget.GetTextureState(0)->HasStroke());
    EXPECT_TRUE(Set(widget, "Text/Height", "18"));
    EXPECT_EQ(widget.GetTextureState(0)->GetTextHeight(), 18u);
}

TEST_F(qoWidgetPropertiesTest, LocalisationKeysAskBeforeStoringAnUnknownKey)
{
    // The working directory is the "bin" folder inside m_Temp, so a link named "Data" beside it
    // lets the relative path on the next line reach the real test data.
    std::filesystem::create_directory_symlink(VH_DATA_DIR, m_Temp.Path() / "Data");
    // The rest of the test depends on known keys such as BOX_PAUSE, so it ends here if no texts
    // were loaded.
    ASSERT_GT(m_Manager->GetTextTable().LoadLanguage(qkString("..\\Data\\Overlay\\texts"), qkString("uk")), 0u);
    qoWidget widget;
    widget.SetName(qkString("BOX_PAUSE"));
    // A key the texts hold shows its text; its file is read-only.
    EXPECT_TRUE(Set(widget, "Text/Loc key", "BOX_PAUSE"));
    EXPECT_STREQ(widget.GetTextKey().c_str(), "BOX_PAUSE");
    EXPECT_FALSE(widget.GetText().IsEmpty());
    EXPECT_NE(Text(widget, "Text/Loc file"), "");
    EXPECT_FALSE(Set(widget, "Text/Loc file", "other.loc"));
    EXPECT_TRUE(Set(widget, "Hint/Loc key", "BOX_PAUSE_HINT"));
    EXPECT_FALSE(widget.GetHint().IsEmpty());

    // An unknown key: No keeps everything; Yes stores the key with "Empty TEXT".
    const uint32_t boxes = pfMessageBoxGetLast(nullptr);
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::No);
    // The write succeeds although the answer is No, because the text itself was acceptable. Only
    // the unchanged key shows that the new one was turned down.
    EXPECT_TRUE(Set(widget, "Text/Loc key", "NO_SUCH_KEY"));
    EXPECT_STREQ(widget.GetTextKey().c_str(), "BOX_PAUSE");
    pfMessageBoxRecord record;
    // Exactly one more box proves that the question was asked once, and that the known keys set
    // before the count was taken are not part of it.
    EXPECT_EQ(pfMessageBoxGetLast(&record), boxes + 1);
    EXPECT_STREQ(record.m_Text, "Can't find this key!\nDo you want to store it in the default localization file?\n");
    EXPECT_EQ(record.m_Buttons, pfMessageBoxButtons::YesNo);
    // The preset answer stays in force until it is changed, so it also serves the hint key below.
    // Text and hint get different placeholders, "Empty TEXT" and "Empty HINT".
    pfSetMessageBoxAnswer(pfMessageBoxAnswer::Yes);
    EXPECT_TRUE(Set(widget, "Text/Loc key", "NO_SUCH_KEY"));
    EXPECT_STREQ(widget.GetTextKey().c_str(), "NO_SUCH_KEY");
    EXPECT_EQ(widget.GetText(), qkToWideString(qkString("Empty TEXT")));
    EXPECT_TRUE(Set(widget, "Hint/Loc key", "NO_SUCH_HINT"));
    EXPECT_STREQ(widget.GetHintKey().c_str(), "NO_SUCH_HINT");
    EXPECT_EQ(widget.GetHint(), qkToWideString(qkString("Empty HINT")));

    // An empty key frees the key and the text.
    EXPECT_TRUE(Set(widget, "Text/Loc key", ""));
    EXPECT_TRUE(widget.GetTextKey().IsEmpty());
    EXPECT_TRUE(widget.GetText().IsEmpty());
    EXPECT_TRUE(Set(widget, "Hint/Loc key", ""));
    EXPECT_TRUE(widget.GetHintKey().IsEmpty());
    EXPECT_TRUE(widget.GetHint().IsEmpty());
}

TEST_F(qoWidgetPropertiesTest, HeadlessQuestionBoxStoresNoUnknownKey)
{
    qoWidget widget;
    // SetTextKey stores the key without a question, unlike SetTextKeyProperty below. No language
    // is loaded in this test.
    widget.SetTextKey(qkString("KEPT"));
    // Where nobody can answer, the box gives its default answer, No.
    setenv("VH_MESSAGEBOX", "headless", 1);
    widget.SetTextKeyProperty(qkString("NO_SUCH_KEY"));
    // Removed straight after the call, before the checks, so that later tests do not inherit it.
    unsetenv("VH_MESSAGEBOX");
    pfMessageBoxRecord record;
    pfMessageBoxGetLast(&record);
    EXPECT_EQ(record.m_Answer, pfMessageBoxAnswer::No);
    EXPECT_STREQ(widget.GetTextKey().c_str(), "KEPT");
}

TEST_F(qoWidgetPropertiesTest, SoundNamesBecomeWaveFilesOfTheDataFolder)
{
    // A bare name gains the folder and the extension and is stored in capitals: "click" becomes
    // DATA\CLICK.WAV. A value that already has both, as in the second row, gets neither twice.
    const struct
    {
        const char* m_Value;
        const char* m_Stored;
    } cases[] = {{"click", "DATA\\CLICK.WAV"},
                 {"data\\ui\\click.wav", "DATA\\UI\\CLICK.WAV"},
                 {"Data\\ui\\click", "DATA\\DATA\\UI\\CLICK.WAV"},
                 {"", ""}};
    // One widget serves all rows, so the last one also shows that an empty value clears the name
    // stored by the row before it, without turning into a bare folder or extension.
    qoWidget widget;
    for (const auto& c : cases)
    {
        widget.SetSoundProperty("Sound/On_Up", qkString(c.m_Value));
        EXPECT_STREQ(widget.GetSoundName(qoWidget::Sound_Up).c_str(), c.m_Stored) << c.m_Value;
    }
    // Each sound entry carries the file restriction of the data folder's wave files.
    for (const char* path : {"Sound/On_Down", "Sound/On_Up_Disable", "Sound/On_Focus"})
    {
        qpVariable* variable = widget.FindPropertyInstance(path);
        // Both pointers are checked with ASSERT, because the comparison of the restriction's name
        // goes through them.
        ASSERT_NE(variable, nullptr) << path;
        ASSERT_NE(variable->GetRestriction().get(), nullptr) << path;
        EXPECT_STREQ(variable->GetRestriction().get()->GetName(), "File") << path;
    }
    // An unknown entry name is ignored. The down sound was only looked up in this test, never
    // written, so it would give away a fallback to that slot.
    widget.SetSoundProperty("Sound/Unknown", qkString("x"));
    EXPECT_TRUE(widget.GetSoundName(qoWidget::Sound_Down).IsEmpty());
}

TEST_F(qoWidgetPropertiesTest, ListBoxColumnsSeparatorsAndColours)
{
    qoWidgetListBox list;
    list.SetColumnCount(2);
    list.SetColumnWidth(0, 40.0f);
    list.SetColumnWidth(1, 60.0f);
    // The widths are packed into one text: the count, a colon, then a semicolon before each width
    // and one at the end. Two columns of 40 and 60 give "2:;40;60;".
    EXPECT_EQ(Text(list, "Specific/Columns width"), "2:;40;60;");
    // Changing the number of columns drops the old widths, so 40 and 60 become three zeros instead
    // of being kept with a third one added. The count has to be written before the widths, or it
    // would wipe them.
    EXPECT_TRUE(Set(list, "Specific/Number Of Columns", "3"));
    EXPECT_EQ(list.GetColumnCount(), 3);
    EXPECT_EQ(Text(list, "Specific/Columns width"), "3:;0;0;0;");
    EXPECT_TRUE(Set(list, "Specific/Columns width", "3:;10;20;30;"));
    EXPECT_EQ(Text(list, "Specific/Columns width"), "3:;10;20;30;");

    // The two separator entries are opposite views of one setting: turning either on reads as off
    // in the other. Both directions are written, as each entry has its own setter.
    EXPECT_TRUE(Set(list, "Specific/First Line Separator", "1"));
    EXPECT_EQ(Text(list, "Specific/Line Separator"), "0");
    EXPECT_TRUE(Set(list, "Specific/First Line Separator", "0"));
    EXPECT_EQ(Text(list, "Specific/Line Separator"), "1");
    EXPECT_TRUE(Set(list, "Specific/Line Separator", "0"));
    EXPECT_EQ(Text(list, "Specific/First Line Separator"), "1");

    // The colours are written alone: the highlight flags stay as they were.
    const uint32_t flags = list.GetListFlags();
    EXPECT_TRUE(Set(list, "Specific/Color/LineHighlight", "1,2,3,4"));
    EXPECT_TRUE(Set(list, "Specific/Color/CellHighlight", "5,6,7,8"));
    EXPECT_EQ(list.GetListFlags(), flags);
    EXPECT_EQ(list.GetListColor(2), qgColor(1, 2, 3, 4).m_Value);
    EXPECT_EQ(list.GetListColor(3), qgColor(5, 6, 7, 8).m_Value);
    EXPECT_TRUE(Set(list, "Specific/Line Height", "22"));
    EXPECT_FLOAT_EQ(list.GetLineHeight(), 22.0f);
}

TEST_F(qoWidgetPropertiesTest, ButtonAndProgressBarFieldsAreStoredAsTyped)
{
    qoWidgetButton button;
    // A new button has no type until one is set, and the text form names that state instead of
    // failing.
    EXPECT_EQ(Text(button, "Specific/Type"), "TYPE_INVALID");
    EXPECT_TRUE(Set(button, "Specific/Type", "TYPE_CHECK_BOX"));
    EXPECT_EQ(button.GetSubType(), E_QO_BUTTON_TYPE_CHECK_BOX);
    EXPECT_TRUE(Set(button, "Specific/StartState", "CHECKED"));
    EXPECT_EQ(button.GetStartState(), E_QO_BUTTON_STATE_CHECKED);
    // The current state only shows.
    EXPECT_FALSE(Set(button, "Specific/CurrentState", "CHECKED"));
    // Still invalid after the start state became CHECKED and the direct write was refused, so the
    // start state does not reach the current state on its own.
    EXPECT_EQ(button.GetButtonState(), E_QO_BUTTON_STATE_INVALID);

    qoWidgetProgressBar bar;
    bar.SetMinMax(0.0f, 0.0f, 100.0f);
    // The property stores the number as typed, even past the maximum of 100. SetMinMax and the
    // definition file limit the same 150 to 100, so this path must not be routed through them.
    EXPECT_TRUE(Set(bar, "Specific/Current Progress", "150"));
    EXPECT_FLOAT_EQ(bar.GetCurrent(), 150.0f);
    EXPECT_TRUE(Set(bar, "Specific/Vertical", "1"));
    EXPECT_TRUE(bar.IsVertical());
    // The progress bar offers the frame of its state 0 picture under its own heading; the value
    // lives in that state and is read back from there.
    EXPECT_TRUE(Set(bar, "Specific/Texture Frame", "2"));
    EXPECT_EQ(bar.GetTextureState(0)->GetFrame(), 2);
    EXPECT_EQ(Text(bar, "Specific/Texture Frame"), "2");

    qoWidgetEditText edit;
    // The default of -1 is shown as it is and not hidden or turned into 0.
    EXPECT_EQ(Text(edit, "Specific/EditMaxLength"), "-1");
    EXPECT_TRUE(Set(edit, "Specific/EditMaxLength", "12"));
    EXPECT_EQ(edit.GetMaxLength(), 12);
}

TEST_F(qoWidgetPropertiesTest, WithoutTemplateEventsThereAreNoEventEntriesYetTheKeysWork)
{
    qoWidget widget;
    // No label means no entry in the property set, while the key used in definition files does not
    // depend on the label and falls back to "EVENT_" plus the event's name.
    EXPECT_EQ(widget.FindPropertyInstance("Events/On_LButtonUp"), nullptr);
    for (int32_t event = 0; event < qoEVENT_COUNT; ++event)
        EXPECT_TRUE(qoWidget::GetEventLabel(event).IsEmpty());
    EXPECT_STREQ(qoWidget::GetEventKeyName(qoEVENT_LBUTTONUP).c_str(), "EVENT_LBUTTONUP");
}

TEST_F(qoWidgetPropertiesTest, TemplateEventsLabelTheEventsAndNameTheirKeys)
{
    // SetUp has already registered the classes without any event entries, so that run is ended
    // first and a new one started with the file in place.
    Stop();
    // The reader takes a value's outer quotes away, so a quoted label is quoted once more.
    Start("[EVENTS]\nEVENT_1 = \"\"Events/Left up\" EVENT_UP_KEY\"\nEVENT_15 = Events/Shown\nEVENT_17 =\n");
    qoWidget widget;
    EXPECT_STREQ(qoWidget::GetEventLabel(qoEVENT_LBUTTONUP).c_str(), "Events/Left up");
    EXPECT_STREQ(qoWidget::GetEventKeyName(qoEVENT_LBUTTONUP).c_str(), "EVENT_UP_KEY");
    // A label without a key keeps the usual key; an empty value gives no entry.
    EXPECT_STREQ(qoWidget::GetEventKeyName(qoEVENT_VISIBLE).c_str(), "EVENT_VISIBLE");
    EXPECT_STREQ(qoWidget::GetEventKeyName(qoEVENT_UPDATE).c_str(), "EVENT_UPDATE");
    // The label itself is the property's path. Its text is a list of script names separated by
    // spaces, stored as two separate scripts and joined again with a space when read.
    EXPECT_TRUE(Set(widget, "Events/Left up", "OnPause OnResume"));
    EXPECT_EQ(widget.GetEventRecord(qoEVENT_LBUTTONUP)->m_Scripts.size(), 2u);
    EXPECT_EQ(Text(widget, "Events/Left up"), "OnPause OnResume");
    EXPECT_NE(widget.FindPropertyInstance("Events/Shown"), nullptr);
    // The empty value of EVENT_17 yields no entry, and none appears under another name either.
    EXPECT_EQ(widget.FindPropertyInstance("Events/On_Update"), nullptr);
}

TEST_F(qoWidgetPropertiesTest, TheSampleTemplateEventsKeepTheUsualKeys)
{
    // Loads the sample directly over the running fixture, without registering the classes again,
    // so this test looks only at labels and keys and not at property paths. Stop discards the
    // labels afterwards.
    ASSERT_TRUE(qoWidget::LoadTemplateEvents((std::string(VH_DATA_DIR) + "/overlay/TemplateEvents.ini").c_str()));
    // Runs over every event up to qoEVENT_COUNT, so a new event also needs a label in the sample
    // file, with a key that is left out or equal to the usual one.
    for (int32_t event = 0; event < qoEVENT_COUNT; ++event)
    {
        EXPECT_FALSE(qoWidget::GetEventLabel(event).IsEmpty()) << event;
        EXPECT_EQ(std::string(qoWidget::GetEventKeyName(event).c_str()),
                  std::string("EVENT_") + qoWidgetEventRecord::GetEventName(event));
    }
}
