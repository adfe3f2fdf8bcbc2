// Tests that the sample overlay's screens load from the data folder with no report and give the tree of the
// dump in the fixtures (name, type, parent, rectangle, z priority, flags), that every widget with a text or a list
// has a font to draw it with, that every button's text fits its button, and that a saved section of them reads back
// equal.
#include "../qoOverlayDrawFixture.h"
#include "lcDataHandlerL.h"
#include "qgFontDx.h"
#include "qkErrorInfo.h"
#include "qkErrorManager.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qoDefinitionLineWriter.h"
#include "qoGraphicCtrl.h"
#include "qoWidget.h"
#include "qoWidgetCreators.h"
#include "qoWidgetFontBank.h"
#include "qoWidgetListBox.h"
#include "qoWidgetType.h"
#include "vhTestPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_Reports;

bool Keep(const qkErrorInfo& info)
{
    s_Reports.push_back(info.m_Message);
    return false;
}

void Dump(const qoWidget* widget, std::string& out)
{
    char line[512];
    std::snprintf(line, sizeof(line), "%s %s %s %g %g %g %g %g %06x\n", widget->GetName().c_str(),
                  qoWidgetTypeName(widget->GetType()),
                  widget->GetParent() != nullptr ? widget->GetParent()->GetName().c_str() : "-", double(widget->GetX()),
                  double(widget->GetY()), double(widget->GetWidth()), double(widget->GetHeight()),
                  double(widget->GetZPriority()), widget->GetStateFlags());
    out += line;
    for (const qoWidget* child : widget->GetChildren())
        Dump(child, out);
}

// The names of the widgets under this one that have a text key or lines to show and no loaded font.
void FindFontless(qoWidget* widget, const qoWidgetFontBank& fonts, std::vector<std::string>& out)
{
    const bool writes = !widget->GetTextKey().IsEmpty() || widget->GetType() == qoWidget::Type_List;
    const qoGraphicObject* normal = widget->GetTextureState(0);
    if (writes &&
        (normal == nullptr || !normal->HasFont() || fonts.GetFont(static_cast<int32_t>(normal->GetFont())) == nullptr))
        out.push_back(widget->GetName().c_str());
    for (qoWidget* child : widget->GetChildren())
        FindFontless(child, fonts, out);
}

// Widgets drawn with the button picture (dark blue) whose text colour is not light: each channel below 200.
void FindDarkOnButtons(qoWidget* widget, std::vector<std::string>& out)
{
    // The picture is the normal one or the button's behaviour (state 1); the text colour is the normal one's.
    const qoGraphicObject* normal = widget->GetTextureState(0);
    std::string file;
    for (int32_t state : {0, 1})
        if (const qoGraphicObject* object = widget->GetTextureState(state))
            file += object->GetFile().c_str();
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (!widget->GetTextKey().IsEmpty() && normal != nullptr && file.find("buttons.tga") != std::string::npos)
    {
        const uint32_t colour = normal->GetTextColor();
        if (((colour >> 16) & 0xFFu) < 200u || ((colour >> 8) & 0xFFu) < 200u || (colour & 0xFFu) < 200u)
            out.push_back(widget->GetName().c_str());
    }
    for (qoWidget* child : widget->GetChildren())
        FindDarkOnButtons(child, out);
}

// Buttons whose text, measured with the font and height it is drawn with, is wider or taller than the button:
// "name: text width x height in button width x height".
void FindOverflowing(qoWidget* widget, const qoWidgetFontBank& fonts, std::vector<std::string>& out)
{
    const qoGraphicObject* normal = widget->GetTextureState(0);
    qgFontDx* font =
        normal != nullptr && normal->HasFont() ? fonts.GetFont(static_cast<int32_t>(normal->GetFont())) : nullptr;
    if (widget->GetType() == qoWidget::Type_Button && font != nullptr && !widget->GetText().IsEmpty())
    {
        const uint32_t height = normal->HasTextHeight() ? normal->GetTextHeight() : 0;
        uint32_t extent[2] = {0, 0};
        font->GetTextExtent(widget->GetText(), extent, height, 0, 0);
        // The extent's height counts unscaled cells; the drawn lines are the font's character height at the size.
        uint32_t lines = 1;
        for (uint32_t i = 0; i < widget->GetText().GetLength(); ++i)
            lines += widget->GetText()[i] == u'\n' ? 1 : 0;
        const uint32_t drawnHeight = lines * font->GetCharHeight(height);
        if (float(extent[0]) > widget->GetWidth() || float(drawnHeight) > widget->GetHeight())
        {
            char line[512];
            std::snprintf(line, sizeof(line), "%s: \"%s\" %ux%u at height %u in %gx%g", widget->GetName().c_str(),
                          qkToNarrow(widget->GetText()).c_str(), extent[0], drawnHeight, height,
                          double(widget->GetWidth()), double(widget->GetHeight()));
            out.push_back(line);
        }
    }
    for (qoWidget* child : widget->GetChildren())
        FindOverflowing(child, fonts, out);
}

class qoSampleOverlayTest : public qoOverlayDrawFixture
{
protected:
    void SetUp() override
    {
        qoOverlayDrawFixture::SetUp();
        qoRegisterWidgetCreators();
        // The files name each other from the program folder ("..\Data\Overlay\..."): run from a "bin" beside
        // the data folder.
        std::filesystem::create_directories(m_Temp.Path() / "bin");
        std::filesystem::create_directory_symlink(VH_DATA_DIR, m_Temp.Path() / "Data");
        m_Kept = std::filesystem::current_path();
        std::filesystem::current_path(m_Temp.Path() / "bin");
    }
    void TearDown() override
    {
        std::filesystem::current_path(m_Kept);
        qoOverlayDrawFixture::TearDown();
    }
    // The sample screens loaded (graphics, the uk texts, the definitions) with every report kept in s_Reports.
    struct Loaded
    {
        bool m_Graphics;
        uint32_t m_Texts;
        bool m_Definitions;
    };
    Loaded LoadSampleScreens()
    {
        s_Reports.clear();
        const uint32_t codes[] = {qkERR_WARNING_ZERO, qkERR_WARNING, qkERR_FAILED,
                                  qkERR_ASSERT,       qkERR_TRACE,   qkERR_CORRUPT_DATA};
        std::vector<qkErrorEntry> before(std::size(codes));
        for (size_t i = 0; i < std::size(codes); ++i)
        {
            qkErrorManager::Get()->GetError(codes[i], before[i]);
            qkErrorManager::Get()->SetHandler({codes[i], before[i].m_Name, &Keep});
        }
        const qkErrorHandler defaultBefore = qkErrorManager::Get()->SetDefaultHandler(&Keep);
        Loaded loaded{};
        loaded.m_Graphics = m_Widgets->LoadGraphicFile("..\\Data\\Overlay\\overlay_graphics.ini");
        loaded.m_Texts = m_Widgets->GetTextTable().LoadLanguage("..\\Data\\Overlay\\texts", "uk");
        loaded.m_Definitions = m_Widgets->LoadDefinitionFile("..\\Data\\Overlay\\overlay.ini");
        qkErrorManager::Get()->SetDefaultHandler(defaultBefore);
        for (const qkErrorEntry& entry : before)
            qkErrorManager::Get()->SetHandler(entry);
        return loaded;
    }
    std::filesystem::path m_Kept;
};

} // namespace

TEST_F(qoSampleOverlayTest, ScreensLoadWithNoReportAsTheDump)
{
    const Loaded loaded = LoadSampleScreens();
    EXPECT_TRUE(loaded.m_Graphics);
    // The editor's, the main file, the overlay's and the prototype names.
    EXPECT_EQ(loaded.m_Texts, 4u);
    EXPECT_TRUE(loaded.m_Definitions);
    EXPECT_TRUE(s_Reports.empty()) << (s_Reports.empty() ? "" : s_Reports.front());
    std::string dump;
    Dump(m_Widgets->GetRoot(), dump);
    const std::filesystem::path goldenPath = std::filesystem::path(VH_FIXTURES_DIR) / "overlay" / "sample_tree.txt";
    std::ifstream golden(goldenPath);
    std::string expected;
    std::string header;
    for (std::string line; std::getline(golden, line);)
    {
        if (!line.empty() && line[0] != '#')
            expected += line + "\n";
        else
            header += line + "\n";
    }
    // VH_WRITE_SAMPLE_DATA=1 writes the tree of the bundled files under the stored header.
    if (std::getenv("VH_WRITE_SAMPLE_DATA") != nullptr)
    {
        golden.close();
        std::ofstream(goldenPath, std::ios::binary) << header << dump;
        expected = dump;
    }
    EXPECT_EQ(dump, expected);
    // The information panels' own pictures: the region panel's flux arrows and the budget panel's loan icon.
    qoGraphicCtrl& pictureCtrl = m_Widgets->GetGraphicCtrl();
    const struct
    {
        const char* m_Widget;
        const char* m_Graphic;
    } pictures[] = {{"WID_CITY_FLUX_DETAIL_ARRAY_SUIT_BACK", "FLUX_ARROW_BACK"},
                    {"WID_CITY_FLUX_DETAIL_ARRAY_BOBO_NORM", "FLUX_ARROW_NORM"},
                    {"WID_CITY_FLUX_DETAIL_ARRAY_FRINGE_BIG", "FLUX_ARROW_BIG"},
                    {"BUT_BUDGET_TRESO_EMPRUN_ICONE", "BUDGET_LOAN_ICON"}};
    for (const auto& picture : pictures)
    {
        qoWidget* widget = m_Widgets->FindWidget(picture.m_Widget);
        ASSERT_NE(widget, nullptr) << picture.m_Widget;
        ASSERT_GE(pictureCtrl.FindGraphic(picture.m_Graphic), 0) << picture.m_Graphic;
        EXPECT_EQ(int32_t(widget->GetTextureState(0)->GetGraphic()), pictureCtrl.FindGraphic(picture.m_Graphic))
            << picture.m_Widget;
    }
    qoWidget* pause = m_Widgets->FindWidget("BOX_PAUSE");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(qkToNarrow(pause->GetText()), qkString("Game paused"));
    EXPECT_EQ(qkToNarrow(pause->GetHint()), qkString("The city waits until you choose a speed"));
}

TEST_F(qoSampleOverlayTest, SavedSectionReadsBackEqual)
{
    ASSERT_TRUE(m_Widgets->LoadGraphicFile("..\\Data\\Overlay\\overlay_graphics.ini"));
    m_Widgets->GetTextTable().LoadLanguage("..\\Data\\Overlay\\texts", "uk");
    ASSERT_TRUE(m_Widgets->LoadDefinitionFile("..\\Data\\Overlay\\overlay.ini"));
    for (const char* name : {"BUT_TIME_PLAY", "BOX_PAUSE", "_TEMPL_BUTTON", "SAMPLER_BTN_OFF_DOWN", "SAMPLER_PB_ZERO",
                             "SAMPLER_PB_PICTURE", "SAMPLER_JUSTIFY_LEFT_UP", "SAMPLER_PANEL", "SAMPLER_EDIT",
                             "SAMPLER_GROUP", "SAMPLER_HSCROLL", "SAMPLER_VSCROLL", "SAMPLER_LIST", "SAMPLER_COMBO"})
    {
        qoWidget* widget = m_Widgets->FindWidget(name);
        ASSERT_NE(widget, nullptr) << name;
        qoDefinitionLineWriter first;
        widget->SaveDefinition(first);
        const std::string path = (m_Temp.Path() / "saved.ini").string();
        std::ofstream(path, std::ios::binary) << "[" << name << "_AGAIN]\n" << first.GetText().c_str();
        qkINI ini;
        ASSERT_TRUE(ini.Load(path.c_str(), true, true));
        ASSERT_TRUE(m_Widgets->CreateWidgetFromSection(ini, qkString(name) + "_AGAIN")) << name;
        std::string againName = std::string(name) + "_AGAIN";
        qoDefinitionLineWriter again;
        m_Widgets->FindWidget(againName.c_str())->SaveDefinition(again);
        EXPECT_STREQ(again.GetText().c_str(), first.GetText().c_str()) << name;
    }
}

TEST_F(qoSampleOverlayTest, EveryWidgetWithATextOrAListHasAFontToDrawIt)
{
    ASSERT_TRUE(m_Widgets->LoadGraphicFile("..\\Data\\Overlay\\overlay_graphics.ini"));
    m_Widgets->GetTextTable().LoadLanguage("..\\Data\\Overlay\\texts", "uk");
    ASSERT_TRUE(m_Widgets->LoadDefinitionFile("..\\Data\\Overlay\\overlay.ini"));
    std::vector<std::string> fontless;
    FindFontless(m_Widgets->GetRoot(), m_Widgets->GetFontBank(), fontless);
    std::string names;
    for (const std::string& name : fontless)
        names += name + " ";
    EXPECT_TRUE(fontless.empty()) << fontless.size() << " without a font: " << names;
    // The navigation bar's small buttons and the media report's switch show a text too.
    for (const char* name : {"BUT_NP_ZOOMIN", "BUT_NP_NORD", "BUT_TIME_PLAY_3", "BUT_CACHE_MEDIA"})
    {
        const qoWidget* widget = m_Widgets->FindWidget(name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_FALSE(widget->GetText().IsEmpty()) << name;
        EXPECT_NE(qkToNarrow(widget->GetText()), qkString("Empty TEXT")) << name;
    }
    EXPECT_EQ(qkToNarrow(m_Widgets->FindWidget("BUT_TIME_PLAY_3")->GetText()), qkString(">>>"));
}

// A missing TEXT_COLOR leaves black text, which does not read on the dark blue buttons: every button picture with a
// text writes in a light colour (the files give white in their defaults).
TEST_F(qoSampleOverlayTest, EveryTextOnTheButtonPictureIsLight)
{
    ASSERT_TRUE(m_Widgets->LoadGraphicFile("..\\Data\\Overlay\\overlay_graphics.ini"));
    m_Widgets->GetTextTable().LoadLanguage("..\\Data\\Overlay\\texts", "uk");
    ASSERT_TRUE(m_Widgets->LoadDefinitionFile("..\\Data\\Overlay\\overlay.ini"));
    std::vector<std::string> dark;
    FindDarkOnButtons(m_Widgets->GetRoot(), dark);
    std::string names;
    for (const std::string& name : dark)
        names += name + " ";
    EXPECT_TRUE(dark.empty()) << dark.size() << " dark on a button: " << names;
    for (const char* name :
         {"MENUINGAME_CONTINUER", "BUT_MAINSCREEN_CREATE_PROFIL", "PANEL_SELECTION_MISSION_BUTTON_BACK"})
    {
        qoWidget* widget = m_Widgets->FindWidget(name);
        ASSERT_NE(widget, nullptr) << name;
        ASSERT_NE(widget->GetTextureState(0), nullptr) << name;
        EXPECT_EQ(widget->GetTextureState(0)->GetTextColor(), 0xFFFFFFFFu) << name;
    }
}

TEST_F(qoSampleOverlayTest, TheInGamePanelsShownTogetherDoNotCoverEachOther)
{
    ASSERT_TRUE(m_Widgets->LoadDefinitionFile("..\\Data\\Overlay\\overlay.ini"));
    // The media report stays shown beside the minimap, the followed citizen's panel and its history window, a
    // building's panel and the start box; a press on any of them must reach its own buttons.
    const std::pair<const char*, const char*> pairs[] = {
        {"MEDIAREPORT_BACK", "WID_CITOYEN_FOND"},    {"MEDIAREPORT_BACK", "WID_MINIMAP"},
        {"MEDIAREPORT_BACK", "WID_HISTORY_CITOYEN"}, {"MEDIAREPORT_BACK", "BOX_INTERFACE_HABITATION"},
        {"MEDIAREPORT_BACK", "BOX_START_GAME"},      {"MEDIAREPORT_BACK", "BUT_CACHE_MEDIA"},
        {"WID_HISTORY_CITOYEN", "WID_CITOYEN_FOND"}, {"WID_HISTORY_CITOYEN", "WID_MINIMAP"}};
    for (const auto& [first, second] : pairs)
    {
        const qoWidget* a = m_Widgets->FindWidget(first);
        const qoWidget* b = m_Widgets->FindWidget(second);
        ASSERT_NE(a, nullptr) << first;
        ASSERT_NE(b, nullptr) << second;
        const bool apart = a->GetX() + a->GetWidth() <= b->GetX() || b->GetX() + b->GetWidth() <= a->GetX() ||
                           a->GetY() + a->GetHeight() <= b->GetY() || b->GetY() + b->GetHeight() <= a->GetY();
        EXPECT_TRUE(apart) << first << " covers " << second;
    }
}

// Every button's text fits its button, measured with the font and text height it draws with, in both languages.
TEST_F(qoSampleOverlayTest, EveryButtonsTextFitsItsButton)
{
    for (const char* language : {"uk", "fr"})
    {
        m_Widgets = std::make_unique<qoWidgetManager>();
        Graphics().CreateVertexBuffer();
        ASSERT_TRUE(m_Widgets->LoadGraphicFile("..\\Data\\Overlay\\overlay_graphics.ini"));
        m_Widgets->GetTextTable().LoadLanguage("..\\Data\\Overlay\\texts", language);
        ASSERT_TRUE(m_Widgets->LoadDefinitionFile("..\\Data\\Overlay\\overlay.ini"));
        std::vector<std::string> overflowing;
        FindOverflowing(m_Widgets->GetRoot(), m_Widgets->GetFontBank(), overflowing);
        std::string lines;
        for (const std::string& line : overflowing)
            lines += "\n  " + line;
        EXPECT_TRUE(overflowing.empty()) << language << ": " << overflowing.size() << " do not fit:" << lines;
    }
}

// In editor mode every TEXT_FONT draws in the editor's font, which the data folder holds: the screens load with no
// report, every widget that writes has it, and each keeps the name its file gives for saving.
TEST_F(qoSampleOverlayTest, InEditorModeTheScreensWriteInTheEditorsFont)
{
    m_Widgets->SetEditorMode(true);
    const Loaded loaded = LoadSampleScreens();
    EXPECT_TRUE(loaded.m_Graphics);
    EXPECT_TRUE(loaded.m_Definitions);
    EXPECT_TRUE(s_Reports.empty()) << s_Reports.size()
                                   << " reports, the first: " << (s_Reports.empty() ? "" : s_Reports.front());
    std::vector<std::string> fontless;
    FindFontless(m_Widgets->GetRoot(), m_Widgets->GetFontBank(), fontless);
    EXPECT_TRUE(fontless.empty()) << fontless.size()
                                  << " without a font, the first: " << (fontless.empty() ? "" : fontless.front());
    qoWidget* play = m_Widgets->FindWidget("BUT_TIME_PLAY");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(play->GetTextureState(0)->HasFont());
    EXPECT_EQ(m_Widgets->GetFontBank().GetCount(), 1u) << "one font for every widget";
    qoDefinitionLineWriter written;
    play->SaveDefinition(written);
    EXPECT_NE(std::string(written.GetText().c_str()).find("TEXT_FONT = ..\\Data\\Fonte\\Arial_Bold_14.fnt"),
              std::string::npos)
        << written.GetText().c_str();
    m_Widgets->SetEditorMode(false);
}

// The lists whose lines can outgrow them (the campaign's texts, the saves, the profiles, the objectives, the
// resolutions) scroll by a click: their bars are 16 pixels wide, drawn in the scroll graphics, with up and down
// buttons as wide as the bar at its ends.
TEST_F(qoSampleOverlayTest, TheListsThatCanOutgrowThemselvesHaveAScrollBarToClick)
{
    ASSERT_TRUE(m_Widgets->LoadGraphicFile("..\\Data\\Overlay\\overlay_graphics.ini"));
    m_Widgets->GetTextTable().LoadLanguage("..\\Data\\Overlay\\texts", "uk");
    ASSERT_TRUE(m_Widgets->LoadDefinitionFile("..\\Data\\Overlay\\overlay.ini"));
    qoGraphicCtrl& graphics = m_Widgets->GetGraphicCtrl();
    const struct
    {
        const char* m_List;
        const char* m_Bar;
    } lists[] = {{"PANEL_SELECTION_MISSION_LIST_STORY", "PANEL_SELECTION_MISSION_STORY"},
                 {"PANEL_SELECTION_MISSION_LIST_TARGET", "PANEL_SELECTION_MISSION_TARGET"},
                 {"LISTBOX_MAPSCREEN_DETAIL_BRIEFING_TEXT", "MAPSCREEN_DETAIL_BRIEFING"},
                 {"LISTBOX_SANDBOXSCREEN_ACTUAL_MAP_TEXT", "SANDBOXSCREEN_MAP_TEXT"},
                 {"LIST_SAUVEGARDE", "SAUVEGARDE_LIST"},
                 {"LIST_SAUVEGARDE_FOR_DISPLAY", "SAUVEGARDE_FOR_DISPLAY_LIST"},
                 {"LISTBOX_LOAD_PROFIL_LIST", "LOAD_PROFIL_LIST"},
                 {"OBJECTIVES_LISTBOX1", "OBJECTIVES_LIST"},
                 {"OPTIONSSCREEN_DETAIL_RESOLUTION_LIST", "OPTIONSSCREEN_RESOLUTION_LIST"}};
    for (const auto& list : lists)
    {
        SCOPED_TRACE(list.m_List);
        const auto* widget = dynamic_cast<const qoWidgetListBox*>(m_Widgets->FindWidget(list.m_List));
        ASSERT_NE(widget, nullptr);
        const qoWidget* bar = widget->GetLinkedWidget();
        ASSERT_NE(bar, nullptr);
        EXPECT_STREQ(bar->GetName().c_str(), (std::string(list.m_Bar) + "_BAR").c_str());
        EXPECT_EQ(bar->GetWidth(), 16.0f);
        EXPECT_EQ(bar->GetX() + bar->GetWidth(), widget->GetX() + widget->GetWidth()) << "at the list's right edge";
        EXPECT_EQ(bar->GetHeight(), widget->GetHeight());
        const struct
        {
            const char* m_Part;
            const char* m_Graphic;
        } parts[] = {
            {"_BAR", "SCROLL_TRACK"}, {"_UP", "SCROLL_UP"}, {"_DOWN", "SCROLL_DOWN"}, {"_THUMB", "SCROLL_THUMB"}};
        for (const auto& part : parts)
        {
            const std::string name = std::string(list.m_Bar) + part.m_Part;
            qoWidget* piece = m_Widgets->FindWidget(name.c_str());
            ASSERT_NE(piece, nullptr) << name;
            EXPECT_EQ(piece->GetParent(), part.m_Part == std::string("_BAR") ? widget : bar) << name;
            EXPECT_EQ(piece->GetWidth(), 16.0f) << name;
            EXPECT_TRUE(piece->HasFlag(qoWidget::Flag_Visible)) << name;
            EXPECT_EQ(int32_t(piece->GetTextureState(0)->GetGraphic()), graphics.FindGraphic(part.m_Graphic)) << name;
        }
        EXPECT_EQ(m_Widgets->FindWidget((std::string(list.m_Bar) + "_UP").c_str())->GetHeight(), 16.0f);
    }
}
